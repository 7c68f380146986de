#pragma once

#include "engine/foundation/Types.h"
#include "engine/foundation/math/Vec2.h"
#include "engine/rendering/VertexTypes.h"
#include "engine/scenegraph/Node.h"

#include <vector>

namespace engine {

// A node that gathers coloured triangles for filled dots and polygons in a
// growable vertex buffer, in node space (points). Each vertex's texture
// coordinates give its direction from the shape's edge: length below 1 inside,
// 1 on the antialiased rim. The node only builds the buffer; nothing draws it
// yet. Main thread only.
class DrawNode : public Node {
public:
    // An autoreleased node with an empty buffer.
    static DrawNode* create();

    // Makes room for `count` more vertices: the capacity grows by `count` while
    // it is below `count`, else it doubles.
    void ensureCapacity(int count);

    // A filled square of half size `radius` around the position (two triangles,
    // texture coordinates -1..1 across it).
    void drawDot(const Vec2& position, float radius, const Color4F& color);

    // A filled polygon of `count` points (at least 2; 3 for any area) with an
    // optional border: one triangle per fan step inside and two per edge, 3 x
    // (3 count - 2) vertices in all. Without a border (width 0 or transparent
    // colour) the edges get a half-point antialiased rim in the fill colour.
    // Fewer than 2 points add nothing (logged).
    void drawPolygon(const Vec2* points, int count, const Color4F& fillColor, float borderWidth,
        const Color4F& borderColor);

    int getBufferCapacity() const { return _bufferCapacity; }
    int getBufferCount() const { return _bufferCount; }
    // The first getBufferCount() vertices are in use.
    const V2F_C4B_T2F* getBuffer() const { return _buffer.data(); }
    // Set whenever vertices are added.
    bool isDirty() const { return _dirty; }

protected:
    DrawNode() = default;

private:
    void appendTriangle(const V2F_C4B_T2F& a, const V2F_C4B_T2F& b, const V2F_C4B_T2F& c);

    int _bufferCapacity = 0;
    int _bufferCount = 0;
    std::vector<V2F_C4B_T2F> _buffer;
    bool _dirty = false;
};

} // namespace engine
