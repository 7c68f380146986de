/*
 * Implements the frame's path from submitted commands to GL draw calls. Commands go into the queue
 * on top of the group stack: plain ones as pointers, and quad commands added in world space with
 * their quads already transformed into _worldQuads. render() walks queue 0 part by part and
 * reaches other queues through group commands. Quads gather in one pending batch, held either in
 * _quads or as a run of _worldQuads, and drawBatchedQuads() uploads it and draws one call per
 * material run. _numQuads, _batchWorldStart, _batchedQuadCommands and _lastMaterialID describe
 * that batch, and clean() resets them for the next frame.
 */
#include "engine/rendering/Renderer.h"

#include "engine/director/Director.h"
#include "engine/foundation/Log.h"
#include "engine/rendering/BatchCommand.h"
#include "engine/rendering/CustomCommand.h"
#include "engine/rendering/GroupCommand.h"
#include "engine/rendering/GroupCommandManager.h"
#include "engine/rendering/QuadBuffers.h"
#include "engine/rendering/QuadCommand.h"
#include "platform/HeapPolicy.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace engine {

namespace {

using quadbuffers::bufferOffset;
using quadbuffers::INDICES_PER_QUAD;

// Byte size of one quad, used for every memcpy and upload length below.
constexpr size_t QUAD_BYTES = sizeof(V3F_C4B_T2F_Quad);
constexpr size_t INITIAL_BATCHED_COMMANDS = 64;
// Smallest world-quad capacity on first growth: queuing one quad into an empty array gives max(1,
// 0, 256) = 256.
constexpr int MIN_WORLD_QUADS = 256;

// A point with w = 1, written out for the hot loop.
inline Vec3 transformedPoint(const float* m, const Vec3& v)
{
    // Reads the matrix column-major: m[12], m[13] and m[14] are the translation added to each
    // coordinate.
    return Vec3(m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12], m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13],
        m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14]);
}

// The vertex with its position moved by the matrix; colour and texture
// coordinates are copied.
inline void copyTransformed(const float* m, const V3F_C4B_T2F& source, V3F_C4B_T2F& destination)
{
    destination.vertices = transformedPoint(m, source.vertices);
    destination.colors = source.colors;
    destination.texCoords = source.texCoords;
}

// The quads with their positions moved by the model-view matrix; knownPlanar
// skips testing whether it is planar affine.
void transformQuads(
    const Mat4& modelView, bool knownPlanar, const V3F_C4B_T2F_Quad* from, V3F_C4B_T2F_Quad* to, int count)
{
    if (knownPlanar || modelView.isPlanarAffine()) {
        // The planar form is taken once per call, not once per quad.
        const PlanarAffine planar = PlanarAffine::of(modelView);
        for (int i = 0; i < count; ++i) {
            Renderer::transformPlanarQuad(planar, from[i], to[i]);
        }
        return;
    }
    // General path: each of the four corners goes through the full 3x4 part of the matrix.
    const float* m = modelView.m;
    for (int i = 0; i < count; ++i) {
        copyTransformed(m, from[i].tl, to[i].tl);
        copyTransformed(m, from[i].bl, to[i].bl);
        copyTransformed(m, from[i].tr, to[i].tr);
        copyTransformed(m, from[i].br, to[i].br);
    }
}

} // namespace

// The CPU batch and the index array exist before any GL context; only the GL buffers wait for
// initGLView().
Renderer::Renderer()
    : _quads(std::make_unique<V3F_C4B_T2F_Quad[]>(VBO_SIZE))
    , _indices(std::make_unique<GLushort[]>(INDEX_VBO_SIZE))
{
    // Queue 0 sits at the bottom of the group stack, and popGroup() refuses to remove it.
    _commandGroupStack.push(0);
    _renderGroups.emplace_back();
    _currentQueue = &_renderGroups[0];
    // One visiting flag per queue, kept the same length as _renderGroups.
    _queuesBeingVisited.push_back(false);
    _batchedQuadCommands.reserve(INITIAL_BATCHED_COMMANDS);
    _groupCommandManager = new GroupCommandManager(this);
}

Renderer::~Renderer()
{
    _renderGroups.clear();
    if (_groupCommandManager) {
        _groupCommandManager->release();
    }
    // The buffer names exist only once initGLView() has run setupBuffer().
    if (_glViewAssigned) {
        glDeleteBuffers(2, _buffersVBO);
    }
}

void Renderer::initGLView()
{
    if (_glViewAssigned) {
        return;
    }
    // A refusal is only logged; initialisation goes on either way.
    if (!platform::keepFreedHeapMemory()) {
        logMessage("Renderer: the heap keeps its default trim and mmap thresholds");
    }
    // Indices must be filled before setupBuffer() uploads them.
    setupIndices();
    setupBuffer();
    _glViewAssigned = true;
}

void Renderer::setupIndices()
{
    quadbuffers::fillIndices(_indices.get(), VBO_SIZE);
}

void Renderer::setupBuffer()
{
    glGenBuffers(2, _buffersVBO);
    // Buffer 0 takes the vertices and buffer 1 the indices, both sized for a full batch of
    // VBO_SIZE quads.
    quadbuffers::uploadQuadsAndIndices(_buffersVBO, _quads.get(), _indices.get(), VBO_SIZE);
}

void Renderer::clear()
{
    if (_glViewAssigned) {
        glClear(_clearsDepth ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT);
    }
}

void Renderer::pushGroup(int renderQueueID)
{
    if (renderQueueID < 0 || renderQueueID >= static_cast<int>(_renderGroups.size())) {
        logMessage(
            "Renderer::pushGroup: no render queue %d (%zu queues)", renderQueueID, _renderGroups.size());
        return;
    }
    // _currentQueue is cached so that addCommand need not look up the stack top.
    _commandGroupStack.push(renderQueueID);
    _currentQueue = &_renderGroups[static_cast<size_t>(renderQueueID)];
}

void Renderer::popGroup()
{
    // A size of 1 means only the default queue remains.
    if (_commandGroupStack.size() <= 1) {
        logMessage("Renderer::popGroup: only the default queue is on the group stack");
        return;
    }
    _commandGroupStack.pop();
    _currentQueue = &_renderGroups[static_cast<size_t>(_commandGroupStack.top())];
}

int Renderer::createRenderQueue()
{
    _renderGroups.emplace_back();
    _queuesBeingVisited.push_back(false);
    // The queues may have moved.
    _currentQueue = &_renderGroups[static_cast<size_t>(_commandGroupStack.top())];
    // The id is the new index, so the first queue created after construction gets 1.
    return static_cast<int>(_renderGroups.size()) - 1;
}

void Renderer::render()
{
    if (_glViewAssigned) {
        _drawnBatches = 0;
        _drawnVertices = 0;
        // Other queues are drawn only when a group command in queue 0, directly or nested, names
        // them.
        visitRenderQueue(0);
        // Draws whatever the traversal left pending.
        flush();
    }
    // Runs even without a GL view, so commands submitted before initGLView() are discarded.
    clean();
}

void Renderer::clean()
{
    for (RenderQueue& queue : _renderGroups) {
        queue.clear();
    }
    _batchedQuadCommands.clear();
    _numQuads = 0;
    _batchWorldStart = -1;
    // Capacity is kept; the next frame writes world quads from index 0 again.
    _worldQuadCount = 0;
    _lastMaterialID = 0;
}

size_t Renderer::getQueuedCommandCount(int renderQueueID) const
{
    if (renderQueueID < 0 || renderQueueID >= static_cast<int>(_renderGroups.size())) {
        return 0;
    }
    return _renderGroups[static_cast<size_t>(renderQueueID)].size();
}

void Renderer::flush()
{
    drawBatchedQuads();
    // The next run drawn calls useMaterial even when its id matches, whatever GL state the code in
    // between left.
    _lastMaterialID = 0;
}

void Renderer::visitRenderQueue(int renderQueueID)
{
    if (renderQueueID < 0 || renderQueueID >= static_cast<int>(_renderGroups.size())) {
        logMessage("Renderer: group command names render queue %d, which does not exist", renderQueueID);
        return;
    }
    const auto index = static_cast<size_t>(renderQueueID);
    // A group submitted into its own queue (or one of its descendants) would
    // recurse forever.
    if (_queuesBeingVisited[index]) {
        logMessage("Renderer: render queue %d contains itself; skipped", renderQueueID);
        return;
    }
    _queuesBeingVisited[index] = true;
    const RenderQueue& queue = _renderGroups[index];
    for (const auto* part :
        { &queue.getNegativeCommands(), &queue.getZeroCommands(), &queue.getPositiveCommands() }) {
        // i is advanced inside the loop, because one world-quad step may consume several entries.
        for (size_t i = 0; i < part->size();) {
            // Only entries queued with world quads have a non-negative first index.
            if ((*part)[i].firstWorldQuad >= 0) {
                i = processWorldQuads(*part, i);
                continue;
            }
            RenderCommand* command = (*part)[i++].command;
            switch (command->getType()) {
            case RenderCommand::Type::QUAD_COMMAND:
                processQuadCommand(static_cast<QuadCommand*>(command));
                break;
            case RenderCommand::Type::CUSTOM_COMMAND:
                // Flushing first keeps the quads queued before this command drawn before it.
                flush();
                static_cast<CustomCommand*>(command)->execute();
                break;
            case RenderCommand::Type::BATCH_COMMAND:
                flush();
                static_cast<BatchCommand*>(command)->execute();
                break;
            case RenderCommand::Type::GROUP_COMMAND:
                flush();
                visitRenderQueue(static_cast<GroupCommand*>(command)->getRenderQueueID());
                // The group's quads are drawn on their own, apart from what follows.
                flush();
                break;
            // Other command types are skipped.
            default:
                break;
            }
        }
    }
    _queuesBeingVisited[index] = false;
}

void Renderer::addQuadCommandInWorldSpace(QuadCommand* command, bool knownPlanar)
{
    if (!command) {
        return;
    }
    const int quadCount = command->getQuadCount();
    const V3F_C4B_T2F_Quad* source = command->getQuads();
    // Commands larger than a batch are split when drawn, from their own quads.
    if (quadCount < 1 || quadCount > VBO_SIZE || !source) {
        // These go the ordinary way, and processQuadCommand transforms them when drawn.
        addCommand(command);
        return;
    }
    if (_worldQuadCount + quadCount > _worldQuadCapacity) {
        growWorldQuads(quadCount);
    }
    const int first = _worldQuadCount;
    transformQuads(command->getModelView(), knownPlanar, source, &_worldQuads[first], quadCount);
    _worldQuadCount += quadCount;
    // The entry keeps an index into _worldQuads rather than a pointer, so later growth does not
    // invalidate it.
    _currentQueue->push_back(command, command->getMaterialID(), first, quadCount);
}

void Renderer::growWorldQuads(int more)
{
    const int needed = _worldQuadCount + more;
    // From a capacity of 256 holding 250 quads, asking for 10 more gives max(260, 512, 256) = 512.
    const int capacity = std::max({ needed, _worldQuadCapacity * 2, MIN_WORLD_QUADS });
    auto grown = std::make_unique<V3F_C4B_T2F_Quad[]>(static_cast<size_t>(capacity));
    if (_worldQuadCount > 0) {
        std::memcpy(grown.get(), _worldQuads.get(), QUAD_BYTES * static_cast<size_t>(_worldQuadCount));
    }
    // The old array is freed, and only indices into it are held elsewhere.
    _worldQuads = std::move(grown);
    _worldQuadCapacity = capacity;
}

void Renderer::processQuadCommand(QuadCommand* command)
{
    const int quadCount = command->getQuadCount();
    const V3F_C4B_T2F_Quad* source = command->getQuads();
    if (quadCount < 1 || !source) {
        return;
    }
    // Drawing first when the whole command does not fit means a command that fits a batch is never
    // split across two.
    if (_numQuads + quadCount > VBO_SIZE) {
        drawBatchedQuads();
    }
    if (_batchWorldStart >= 0) {
        // New quads are written into _quads, so a batch still viewing world quads must be copied
        // there first.
        moveBatchToQuads();
    }
    // A command larger than the batch is copied and drawn in batch-sized runs.
    const Mat4& modelView = command->getModelView();
    const uint32_t materialID = command->getMaterialID();
    int copied = 0;
    while (copied < quadCount) {
        if (_numQuads == VBO_SIZE) {
            drawBatchedQuads();
        }
        // With 25000 quads and an empty batch, the runs are 10922, 10922 and 3156; the first two
        // are drawn here and the last is left pending.
        const int run = std::min(quadCount - copied, VBO_SIZE - _numQuads);
        appendToBatch(command, materialID, run);
        transformQuads(modelView, false, source + copied, &_quads[static_cast<size_t>(_numQuads)], run);
        _numQuads += run;
        copied += run;
    }
}

size_t Renderer::processWorldQuads(const RenderQueue::Entries& entries, size_t index)
{
    const RenderQueue::Entry& entry = entries[index];
    const int quadCount = entry.quadCount;
    // quadCount never exceeds VBO_SIZE, because larger commands were queued the ordinary way.
    if (_numQuads + quadCount > VBO_SIZE) {
        drawBatchedQuads();
    }
    if (_numQuads == 0) {
        // An empty batch becomes a view into the world quads at this entry, with nothing copied.
        _batchWorldStart = entry.firstWorldQuad;
    } else if (_batchWorldStart >= 0 && _batchWorldStart + _numQuads != entry.firstWorldQuad) {
        // The entry's quads do not follow the batch, so the batch moves into _quads and continues
        // there.
        moveBatchToQuads();
    }
    if (_batchWorldStart < 0) {
        std::memcpy(&_quads[static_cast<size_t>(_numQuads)], &_worldQuads[entry.firstWorldQuad],
            QUAD_BYTES * static_cast<size_t>(quadCount));
    }
    // Entries with world quads come only from quad commands.
    appendToBatch(static_cast<QuadCommand*>(entry.command), entry.materialID, quadCount);
    _numQuads += quadCount;

    // The entries after it of the same material whose quads follow in the
    // world quads join the batch as they are, as appendToBatch would merge them.
    size_t next = index + 1;
    // Followers join without appendToBatch only while the batch is a world view and the material
    // can merge.
    if (_batchWorldStart < 0 || entry.materialID == 0) {
        return next;
    }
    int end = _batchWorldStart + _numQuads;
    for (; next < entries.size(); ++next) {
        const RenderQueue::Entry& follower = entries[next];
        // An ordinary entry has -1 as its first index, which never equals end, so it ends the run.
        // Entries at world indices 0, 1 and 2 with material 7 become one BatchedQuads of count 3.
        if (follower.firstWorldQuad != end || follower.materialID != entry.materialID
            || _numQuads + follower.quadCount > VBO_SIZE) {
            break;
        }
        end += follower.quadCount;
        _numQuads += follower.quadCount;
        _batchedQuadCommands.back().count += follower.quadCount;
    }
    return next;
}

void Renderer::moveBatchToQuads()
{
    // The batch always begins at _quads[0], because _batchWorldStart is set only while the batch
    // is empty.
    std::memcpy(_quads.get(), &_worldQuads[_batchWorldStart], QUAD_BYTES * static_cast<size_t>(_numQuads));
    _batchWorldStart = -1;
}

void Renderer::appendToBatch(QuadCommand* command, uint32_t materialID, int quadCount)
{
    // Merged here, while the material is at hand, rather than compared again
    // when the batch is drawn.
    if (materialID != 0 && !_batchedQuadCommands.empty()
        && _batchedQuadCommands.back().materialID == materialID) {
        // Material 0 never merges, so each such command keeps its own entry and its own
        // useMaterial call.
        _batchedQuadCommands.back().count += quadCount;
        return;
    }
    _batchedQuadCommands.push_back({ command, materialID, quadCount });
}

void Renderer::drawBatchedQuads()
{
    // Nothing pending means no GL calls at all.
    if (_numQuads < 1 || _batchedQuadCommands.empty()) {
        return;
    }
    // The buffer has room for a full batch from setupBuffer() on; writing into
    // it keeps the driver from reallocating its storage every flush.
    glBindBuffer(GL_ARRAY_BUFFER, _buffersVBO[0]);
    const V3F_C4B_T2F_Quad* batch = _batchWorldStart >= 0 ? &_worldQuads[_batchWorldStart] : _quads.get();
    // Only the pending quads are uploaded, at offset 0, whichever array holds them.
    glBufferSubData(
        GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(QUAD_BYTES * static_cast<size_t>(_numQuads)), batch);
    quadbuffers::setVertexAttribPointers();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _buffersVBO[1]);

    int runQuads = 0;
    int startQuad = 0;
    for (const BatchedQuads& batched : _batchedQuadCommands) {
        const uint32_t materialID = batched.materialID;
        // An entry whose material matches the one still set from the previous batch or run extends
        // the current run without a new useMaterial. Material 0 always starts a new run.
        if (materialID != _lastMaterialID || materialID == 0) {
            if (runQuads > 0) {
                drawRun(runQuads, startQuad);
                startQuad += runQuads;
                runQuads = 0;
            }
            // The run before it has already been drawn, so this call sets the state for the quads
            // that follow only.
            batched.command->useMaterial();
            _lastMaterialID = materialID;
        }
        runQuads += batched.count;
    }
    if (runQuads > 0) {
        drawRun(runQuads, startQuad);
    }

    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    // Reset here so that the next batch starts empty and, if it is made of world quads, as a fresh
    // view.
    _batchedQuadCommands.clear();
    _numQuads = 0;
    _batchWorldStart = -1;
}

void Renderer::drawRun(int runQuads, int startQuad)
{
    // The offset is the first index of startQuad, so a run draws its own quads out of the shared
    // index buffer.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(runQuads * INDICES_PER_QUAD), GL_UNSIGNED_SHORT,
        bufferOffset(quadbuffers::indexBytes(static_cast<size_t>(startQuad))));
    _drawnBatches += 1;
    // Counts indices, INDICES_PER_QUAD for each quad, not distinct vertices.
    _drawnVertices += runQuads * INDICES_PER_QUAD;
}

const Size& Renderer::directorWindowSize()
{
    // Used by checkVisibility when no window size source was set.
    return Director::getInstance()->getWinSize();
}

} // namespace engine
