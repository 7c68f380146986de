#pragma once

#include "engine/foundation/Ref.h"
#include "engine/rendering/VertexTypes.h"

#include <GL/glew.h>

#include <algorithm>
#include <string>

namespace engine {

class Texture2D;

// A growable array of textured quads sharing one texture, mirrored in a GL
// vertex buffer and drawn with one indexed draw call. Quads 0 to
// getTotalQuads() - 1 are in use. The atlas retains its texture; the GL buffers
// live from initWithTexture to destruction. Main (GL context) thread only.
class TextureAtlas : public Ref {
public:
    // 16-bit indices address at most this many quads.
    static constexpr int MAX_CAPACITY = 16384;

    TextureAtlas() = default;
    ~TextureAtlas() override;
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    // Room for capacity quads (0 to MAX_CAPACITY), all zero. False, with the
    // texture not kept, when the arrays cannot be had.
    bool initWithTexture(Texture2D* texture, int capacity);

    // Copies the quad to index (below the capacity); the quads in use grow to
    // cover it.
    void updateQuad(const V3F_C4B_T2F_Quad* quad, int index)
    {
        if (!quad) {
            logNoQuad(index);
            return;
        }
        if (V3F_C4B_T2F_Quad* slot = quadToUpdate(index)) {
            *slot = *quad;
        }
    }
    // The quad at index for a caller that writes it in place, with updateQuad's
    // bookkeeping; null (logged) outside the capacity.
    V3F_C4B_T2F_Quad* quadToUpdate(int index)
    {
        if (index < 0 || index >= _capacity) {
            logOutsideCapacity(index);
            return nullptr;
        }
        _totalQuads = std::max(index + 1, _totalQuads);
        _dirty = true;
        return &_quads[index];
    }
    // Moves the quads from index up by one and copies the quad in. Needs a free
    // slot (total below capacity) and index at most the total.
    void insertQuad(const V3F_C4B_T2F_Quad* quad, int index);
    // Moves the quads after index down by one.
    void removeQuadAtIndex(int index);
    // Total to 0; the quads and the dirty flag stay.
    void removeAllQuads();
    // For callers that wrote quads through getQuads(); the total is kept within
    // the capacity.
    void increaseTotalQuadsWith(int amount);
    // Reallocates to capacity quads (new ones zeroed; the total is cut to fit)
    // and re-specifies the GL buffers. On allocation failure the atlas is left
    // empty with capacity 0 and false is returned; a capacity outside 0 to
    // MAX_CAPACITY is refused and changes nothing.
    bool resizeCapacity(int capacity);

    // Draws every quad in use. The caller has made the program current and set
    // blending and uniforms.
    void drawQuads();
    // Draws count quads from start, uploading them first when the atlas is
    // dirty; counts one batch on the director's renderer.
    void drawNumberOfQuads(int count, int start = 0);

    Texture2D* getTexture() const { return _texture; }
    // Retains the new texture, releases the old one.
    void setTexture(Texture2D* texture);
    // The quad array for direct writes; marks the atlas dirty.
    V3F_C4B_T2F_Quad* getQuads();
    int getTotalQuads() const { return _totalQuads; }
    int getCapacity() const { return _capacity; }
    bool isDirty() const { return _dirty; }
    void setDirty(bool dirty) { _dirty = dirty; }

    virtual std::string getDescription() const;

private:
    // The log lines of updateQuad and quadToUpdate for what they refuse.
    void logOutsideCapacity(int index) const;
    void logNoQuad(int index) const;
    // Frees the quad and index arrays; the atlas is left with capacity 0.
    void freeArrays();
    void setupIndices();
    void setupVBO();
    void mapBuffers();

    GLushort* _indices = nullptr;
    GLuint _buffersVBO[2] = { 0, 0 };
    bool _dirty = false;
    int _totalQuads = 0;
    int _capacity = 0;
    Texture2D* _texture = nullptr;
    V3F_C4B_T2F_Quad* _quads = nullptr;
};

} // namespace engine
