/*
 * Keeps a CPU array of up to capacity quads, plus an index array, and mirrors them in two GL
 * buffers: one for vertices and one for indices. Editing calls change the CPU array and the count
 * in use and set the dirty flag. drawNumberOfQuads then re-uploads the drawn range of quads and
 * issues one indexed draw. initWithTexture must run first, because it allocates the arrays and
 * creates the buffers; resizeCapacity reallocates both arrays and uploads them again. The atlas
 * holds a reference to its texture and releases it when destroyed.
 */
#include "engine/rendering/TextureAtlas.h"

#include "engine/director/Director.h"
#include "engine/foundation/Log.h"
#include "engine/rendering/GLStateCache.h"
#include "engine/rendering/QuadBuffers.h"
#include "engine/rendering/Renderer.h"
#include "engine/rendering/Texture2D.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

using quadbuffers::bufferOffset;
using quadbuffers::indexBytes;
using quadbuffers::INDICES_PER_QUAD;

constexpr size_t QUAD_BYTES = sizeof(V3F_C4B_T2F_Quad);

} // namespace

TextureAtlas::~TextureAtlas()
{
    freeArrays();
    // Buffers exist only after setupVBO has run, so an atlas that was never initialised deletes
    // nothing.
    if (_buffersVBO[0] != 0 || _buffersVBO[1] != 0) {
        glDeleteBuffers(2, _buffersVBO);
    }
    if (_texture) {
        _texture->release();
    }
}

bool TextureAtlas::initWithTexture(Texture2D* texture, int capacity)
{
    if (capacity > MAX_CAPACITY) {
        logMessage("TextureAtlas: capacity %d is above the %d quads 16-bit indices can address", capacity,
            MAX_CAPACITY);
        return false;
    }
    // Any earlier arrays are freed and the counts reset before the new capacity is set, so
    // re-initialising starts empty.
    freeArrays();
    // A negative capacity becomes 0, which leaves both arrays null.
    _capacity = std::max(capacity, 0);
    setTexture(texture);

    if (_capacity > 0) {
        // calloc zero-fills, so quads not yet written upload as zeros.
        _quads = static_cast<V3F_C4B_T2F_Quad*>(std::calloc(static_cast<size_t>(_capacity), QUAD_BYTES));
        _indices = static_cast<GLushort*>(std::calloc(indexBytes(static_cast<size_t>(_capacity)), 1));
        if (!_quads || !_indices) {
            logMessage("TextureAtlas: no memory for %d quads", _capacity);
            freeArrays();
            // On failure the texture just set is released again, so a failed init holds no
            // reference.
            setTexture(nullptr);
            return false;
        }
    }
    setupIndices();
    setupVBO();
    _dirty = true;
    return true;
}

void TextureAtlas::freeArrays()
{
    std::free(_quads);
    std::free(_indices);
    _quads = nullptr;
    _indices = nullptr;
    _totalQuads = 0;
    _capacity = 0;
}

void TextureAtlas::setupIndices()
{
    quadbuffers::fillIndices(_indices, _capacity);
}

void TextureAtlas::setupVBO()
{
    // Buffers are generated only once; a later init or resize reuses them and uploads new
    // contents.
    if (_buffersVBO[0] == 0) {
        glGenBuffers(2, _buffersVBO);
    }
    mapBuffers();
}

void TextureAtlas::mapBuffers()
{
    // Uploads the full capacity of quads and indices, not just the quads in use.
    quadbuffers::uploadQuadsAndIndices(_buffersVBO, _quads, _indices, static_cast<size_t>(_capacity));
}

void TextureAtlas::setTexture(Texture2D* texture)
{
    setRetained(_texture, texture);
}

V3F_C4B_T2F_Quad* TextureAtlas::getQuads()
{
    // The caller may write through the returned pointer, so the next draw re-uploads its range.
    _dirty = true;
    return _quads;
}

void TextureAtlas::logOutsideCapacity(int index) const
{
    logMessage("TextureAtlas: quad %d to update is outside the capacity %d", index, _capacity);
}

void TextureAtlas::logNoQuad(int index) const
{
    logMessage("TextureAtlas: updateQuad at %d was given no quad", index);
}

void TextureAtlas::insertQuad(const V3F_C4B_T2F_Quad* quad, int index)
{
    // Allows index == _totalQuads to append, and requires one free slot below capacity.
    if (!quad || index < 0 || index > _totalQuads || _totalQuads >= _capacity) {
        logMessage(
            "TextureAtlas: insertQuad at %d with %d of %d quads in use", index, _totalQuads, _capacity);
        return;
    }
    const int moved = _totalQuads - index;
    if (moved > 0) {
        // Example: with 3 quads in use and index 1, quads 1 and 2 move up to 2 and 3. memmove
        // handles the overlap.
        std::memmove(&_quads[index + 1], &_quads[index], QUAD_BYTES * static_cast<size_t>(moved));
    }
    ++_totalQuads;
    _quads[index] = *quad;
    _dirty = true;
}

void TextureAtlas::removeQuadAtIndex(int index)
{
    if (index < 0 || index >= _totalQuads) {
        logMessage("TextureAtlas: removeQuadAtIndex %d with %d quads in use", index, _totalQuads);
        return;
    }
    const int moved = _totalQuads - index - 1;
    if (moved > 0) {
        std::memmove(&_quads[index], &_quads[index + 1], QUAD_BYTES * static_cast<size_t>(moved));
    }
    --_totalQuads;
    _dirty = true;
}

void TextureAtlas::removeAllQuads()
{
    // Only the count changes; the quad data and dirty flag stay as they are.
    _totalQuads = 0;
}

void TextureAtlas::increaseTotalQuadsWith(int amount)
{
    const int total = _totalQuads + amount;
    if (total < 0 || total > _capacity) {
        logMessage(
            "TextureAtlas: %d more quads do not fit (%d of %d in use)", amount, _totalQuads, _capacity);
        // An out-of-range total is logged and clamped. Example: 8 in use, capacity 10 and amount 5
        // gives 10; amount -9 gives 0.
        _totalQuads = std::clamp(total, 0, _capacity);
        return;
    }
    _totalQuads = total;
}

bool TextureAtlas::resizeCapacity(int capacity)
{
    if (capacity < 0 || capacity > MAX_CAPACITY) {
        logMessage("TextureAtlas: capacity %d is outside 0..%d", capacity, MAX_CAPACITY);
        return false;
    }
    if (capacity == _capacity) {
        return true;
    }
    const int oldCapacity = _capacity;
    _capacity = capacity;
    // Shrinking drops the quads past the new capacity.
    _totalQuads = std::min(_totalQuads, capacity);

    const size_t quadBytes = QUAD_BYTES * static_cast<size_t>(capacity);
    const size_t indicesBytes = indexBytes(static_cast<size_t>(capacity));
    // realloc of 0 bytes may free and return null; keep one byte instead.
    auto* quads = static_cast<V3F_C4B_T2F_Quad*>(std::realloc(_quads, std::max<size_t>(quadBytes, 1)));
    // Each pointer is replaced only on success, so a failed realloc leaves the old block still
    // owned here for freeArrays to free.
    if (quads) {
        _quads = quads;
    }
    auto* indices = static_cast<GLushort*>(std::realloc(_indices, std::max<size_t>(indicesBytes, 1)));
    if (indices) {
        _indices = indices;
    }
    if (!quads || !indices) {
        logMessage("TextureAtlas: no memory to resize to %d quads", capacity);
        freeArrays();
        return false;
    }
    if (capacity > oldCapacity) {
        // Slots gained by growing are zeroed, matching the calloc state of initWithTexture.
        std::fill(_quads + oldCapacity, _quads + capacity, V3F_C4B_T2F_Quad {});
    }
    setupIndices();
    mapBuffers();
    _dirty = true;
    return true;
}

void TextureAtlas::drawQuads()
{
    drawNumberOfQuads(_totalQuads, 0);
}

void TextureAtlas::drawNumberOfQuads(int count, int start)
{
    if (count <= 0) {
        return;
    }
    // The range is checked against capacity, not the count in use, so slots beyond _totalQuads can
    // be drawn.
    if (start < 0 || start + count > _capacity) {
        logMessage("TextureAtlas: drawing quads %d to %d outside the capacity %d", start, start + count - 1,
            _capacity);
        return;
    }
    GL::bindTexture2D(_texture ? _texture->getName() : 0);

    glBindBuffer(GL_ARRAY_BUFFER, _buffersVBO[0]);
    // Only the quads being drawn are re-uploaded, and the flag is then cleared; dirty quads
    // outside the range are not uploaded by this call.
    if (_dirty) {
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(QUAD_BYTES * static_cast<size_t>(start)),
            static_cast<GLsizeiptr>(QUAD_BYTES * static_cast<size_t>(count)), &_quads[start]);
        _dirty = false;
    }
    quadbuffers::setVertexAttribPointers();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _buffersVBO[1]);

    // The index offset is the byte size of the indices of start quads, so drawing begins at quad
    // start.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * INDICES_PER_QUAD), GL_UNSIGNED_SHORT,
        bufferOffset(indexBytes(static_cast<size_t>(start))));

    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);

    Renderer* renderer = Director::getInstance()->getRenderer();
    renderer->addDrawnBatches(1);
    // Counts each index as a drawn vertex.
    renderer->addDrawnVertices(static_cast<int>(count * INDICES_PER_QUAD));
}

std::string TextureAtlas::getDescription() const
{
    char text[64];
    std::snprintf(text, sizeof(text), "<TextureAtlas | totalQuads = %d>", _totalQuads);
    return text;
}

} // namespace engine
