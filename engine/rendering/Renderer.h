#pragma once

#include "engine/foundation/math/Mat4.h"
#include "engine/foundation/math/Size.h"
#include "engine/rendering/QuadCommand.h"
#include "engine/rendering/RenderQueue.h"
#include "engine/rendering/VertexTypes.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <stack>
#include <vector>

namespace engine {

class GroupCommandManager;
class RenderCommand;

// Collects the frame's render commands and draws them in render(): each
// queue's negative, zero and positive global orders in turn, each in
// submission order, never sorted. Consecutive quad commands of one material are
// transformed to world space on the CPU into one fixed batch and drawn with one
// indexed draw call. Commands are not owned; they must live until render()
// returns. Owned by the director; main thread only.
class Renderer {
public:
    // Quads in the CPU batch and the GL vertex buffer; all their vertices are
    // addressable with 16-bit indices.
    static constexpr int VBO_SIZE = 10922;
    static constexpr int INDEX_VBO_SIZE = VBO_SIZE * 6;

    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Builds the index array and the GL buffers; needs the GL context. Until
    // then render() discards what was submitted. Later calls do nothing. It
    // also has the process keep freed heap memory (platform/HeapPolicy.h),
    // which a software GL driver would otherwise fault in again every frame.
    void initGLView();
    bool isGLViewAssigned() const { return _glViewAssigned; }

    // Clears the colour buffer, and the depth buffer while depth clearing is
    // on (after initGLView()).
    void clear();
    // Whether clear() also clears the depth buffer; off at first. With the
    // depth test off nothing reads or writes depth, and a software driver
    // spends more on clearing a packed depth-stencil buffer than on the
    // colour; the director keeps this in step with its depth test.
    void setClearsDepth(bool on) { _clearsDepth = on; }
    bool getClearsDepth() const { return _clearsDepth; }

    // Appends to the queue on top of the group stack. Null is ignored.
    void addCommand(RenderCommand* command)
    {
        if (command) {
            _currentQueue->push_back(command);
        }
    }
    // addCommand for a quad command whose quads the renderer moves to world
    // space at once, into its own memory, while the submitter's data is still
    // in the cache; the frame then reads the command again only to set up its
    // material. The quads are taken as they are now: later changes to them in
    // this frame are not drawn. The model-view matrix is still read when the
    // material is set up. knownPlanar tells that the matrix is planar affine
    // (Mat4::isPlanarAffine), which saves testing it. Null is ignored.
    void addQuadCommandInWorldSpace(QuadCommand* command, bool knownPlanar = false);
    // addQuadCommandInWorldSpace for a command whose one quad is `quad` and
    // whose model-view matrix is planar affine, given by its entries: the
    // commonest submission, done here without a call.
    [[gnu::always_inline]] void addPlanarQuadInWorldSpace(
        QuadCommand* command, const V3F_C4B_T2F_Quad& quad, const PlanarAffine& modelView)
    {
        transformPlanarQuad(modelView, quad, nextWorldQuad(command));
    }
    // The quad with its positions moved by a planar affine matrix; colours
    // and texture coordinates are copied.
    [[gnu::always_inline]] static void transformPlanarQuad(
        const PlanarAffine& m, const V3F_C4B_T2F_Quad& from, V3F_C4B_T2F_Quad& to)
    {
        to = from;
        to.tl.vertices = m.apply(from.tl.vertices);
        to.bl.vertices = m.apply(from.bl.vertices);
        to.tr.vertices = m.apply(from.tr.vertices);
        to.br.vertices = m.apply(from.br.vertices);
    }
    // An id that names no queue is logged and ignored.
    void pushGroup(int renderQueueID);
    // The default queue 0 is never popped.
    void popGroup();
    // Appends an empty queue and returns its id.
    int createRenderQueue();

    // Draws and empties everything submitted this frame.
    void render();
    // Empties every queue (queue ids stay valid) and the pending batch.
    void clean();
    // Draws the pending quads and forgets the current material.
    void flush();

    // Commands waiting in the queue with the id; 0 for an unknown id.
    size_t getQueuedCommandCount(int renderQueueID) const;

    // Whether a box of the given size placed by the transform touches the
    // window (the director's window size, in points).
    bool checkVisibility(const Mat4& transform, const Size& size) const
    {
        // The box lies at z = 0: the z column counts only when it is not
        // finite, and then the test fails.
        const float* m = transform.m;
        PlanarAffine placed = PlanarAffine::of(transform);
        placed.tx = m[8] * 0.0f + m[12];
        placed.ty = m[9] * 0.0f + m[13];
        return checkVisibility(placed, size);
    }
    // The same for a planar affine transform given by its entries.
    bool checkVisibility(const PlanarAffine& m, const Size& size) const
    {
        const Size& winSize = _windowSize ? *_windowSize : directorWindowSize();
        const float halfWidth = winSize.width / 2.0f;
        const float halfHeight = winSize.height / 2.0f;
        const float hx = size.width / 2.0f;
        const float hy = size.height / 2.0f;
        const float x = (m.a * hx + m.c * hy + m.tx) - halfWidth;
        const float y = (m.b * hx + m.d * hy + m.ty) - halfHeight;
        const float wx = std::max(std::fabs(hx * m.a + hy * m.c), std::fabs(hx * m.a - hy * m.c));
        const float wy = std::max(std::fabs(hx * m.b + hy * m.d), std::fabs(hx * m.b - hy * m.d));
        return std::fabs(x) - wx < halfWidth && std::fabs(y) - wy < halfHeight;
    }
    // The window size checkVisibility reads: the owning director's, which
    // outlives the renderer. Without one it asks the director each time.
    void setWindowSizeSource(const Size* windowSize) { _windowSize = windowSize; }

    // Counters of the current frame, reset when render() starts.
    int getDrawnBatches() const { return _drawnBatches; }
    int getDrawnVertices() const { return _drawnVertices; }
    void addDrawnBatches(int number) { _drawnBatches += number; }
    void addDrawnVertices(int number) { _drawnVertices += number; }

    GroupCommandManager* getGroupCommandManager() const { return _groupCommandManager; }

private:
    // Quads pending in the batch under one material: those of `command` and of
    // the commands right after it with the same non-zero material, which draw
    // with the state `command` sets up. A command larger than the batch is
    // split over several entries.
    struct BatchedQuads {
        QuadCommand* command;
        uint32_t materialID;
        int count;
    };

    static const Size& directorWindowSize();
    // Queues the command with room for its one world quad and returns that room.
    [[gnu::always_inline]] V3F_C4B_T2F_Quad& nextWorldQuad(QuadCommand* command)
    {
        if (_worldQuadCount == _worldQuadCapacity) {
            growWorldQuads(1);
        }
        const int first = _worldQuadCount++;
        _currentQueue->push_back(command, command->getMaterialID(), first, 1);
        return _worldQuads[first];
    }
    // Room for at least `more` world quads after those queued.
    void growWorldQuads(int more);
    void setupIndices();
    void setupBuffer();
    void visitRenderQueue(int renderQueueID);
    void processQuadCommand(QuadCommand* command);
    // Batches the world quads of entries[index] and of the entries right after
    // it that can join them; returns the index of the next entry to process.
    size_t processWorldQuads(const RenderQueue::Entries& entries, size_t index);
    // Copies a batch that is a run of the world quads into _quads.
    void moveBatchToQuads();
    void appendToBatch(QuadCommand* command, uint32_t materialID, int quadCount);
    void drawBatchedQuads();
    void drawRun(int runQuads, int startQuad);

    std::stack<int> _commandGroupStack;
    std::vector<RenderQueue> _renderGroups;
    // The queue on top of the group stack.
    RenderQueue* _currentQueue = nullptr;
    std::vector<bool> _queuesBeingVisited;
    uint32_t _lastMaterialID = 0;
    std::vector<BatchedQuads> _batchedQuadCommands;
    std::unique_ptr<V3F_C4B_T2F_Quad[]> _quads;
    std::unique_ptr<GLushort[]> _indices;
    // Quads moved to world space when their commands were queued; grows to
    // the largest frame and keeps that size.
    std::unique_ptr<V3F_C4B_T2F_Quad[]> _worldQuads;
    int _worldQuadCapacity = 0;
    int _worldQuadCount = 0;
    // While the pending batch is the run of world quads from this index in
    // order, it is drawn from there without a copy; -1 when it is in _quads.
    int _batchWorldStart = -1;
    GLuint _buffersVBO[2] = { 0, 0 };
    int _numQuads = 0;
    bool _glViewAssigned = false;
    bool _clearsDepth = false;
    int _drawnBatches = 0;
    int _drawnVertices = 0;
    GroupCommandManager* _groupCommandManager = nullptr;
    const Size* _windowSize = nullptr;
};

} // namespace engine
