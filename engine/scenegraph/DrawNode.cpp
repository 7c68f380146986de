/*
 * Appends triangles for dots and polygons to a vertex vector, of which the first _bufferCount
 * entries are in use and _bufferCapacity are allocated. Each draw call reserves through
 * ensureCapacity, writes three vertices at a time through appendTriangle, and marks the node
 * dirty. Polygons are built from per-corner miter offsets shared by their fill, border and rim.
 */
#include "engine/scenegraph/DrawNode.h"

#include "engine/foundation/Log.h"

#include <new>

namespace engine {

namespace {

// The unit normal of the edge direction, turned a quarter to the left.
Vec2 leftNormal(const Vec2& direction)
{
    return Vec2(-direction.y, direction.x).getNormalized();
}

V2F_C4B_T2F vertex(const Vec2& position, const Color4B& color, const Vec2& texCoords)
{
    return V2F_C4B_T2F { position, color, Tex2F { texCoords.x, texCoords.y } };
}

} // namespace

DrawNode* DrawNode::create()
{
    auto* node = new (std::nothrow) DrawNode();
    if (node && node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

void DrawNode::ensureCapacity(int count)
{
    // Example: capacity 0 and 6 more gives 6, since 0 is below 6. With 6 in use and 6 more, 6 is
    // not below 6, so it doubles to 12. Either branch leaves enough room while the count in use
    // stays within the capacity.
    if (_bufferCapacity >= _bufferCount + count) {
        return;
    }
    _bufferCapacity += _bufferCapacity < count ? count : _bufferCapacity;
    _buffer.resize(static_cast<std::size_t>(_bufferCapacity));
}

void DrawNode::appendTriangle(const V2F_C4B_T2F& a, const V2F_C4B_T2F& b, const V2F_C4B_T2F& c)
{
    auto at = _buffer.begin() + _bufferCount;
    at[0] = a;
    at[1] = b;
    at[2] = c;
    _bufferCount += 3;
}

void DrawNode::drawDot(const Vec2& position, float radius, const Color4F& color)
{
    ensureCapacity(6);
    const Color4B c(color);
    const V2F_C4B_T2F a = vertex(Vec2(position.x - radius, position.y - radius), c, Vec2(-1.0f, -1.0f));
    const V2F_C4B_T2F b = vertex(Vec2(position.x - radius, position.y + radius), c, Vec2(-1.0f, 1.0f));
    const V2F_C4B_T2F d = vertex(Vec2(position.x + radius, position.y + radius), c, Vec2(1.0f, 1.0f));
    const V2F_C4B_T2F e = vertex(Vec2(position.x + radius, position.y - radius), c, Vec2(1.0f, -1.0f));
    appendTriangle(a, b, d);
    appendTriangle(a, d, e);
    _dirty = true;
}

void DrawNode::drawPolygon(const Vec2* points, int count, const Color4F& fillColor, float borderWidth,
    const Color4F& borderColor)
{
    if (!points || count < 2) {
        logMessage("DrawNode::drawPolygon: %d points; at least 2 are needed", count);
        return;
    }
    const std::size_t n = static_cast<std::size_t>(count);
    struct Corner {
        Vec2 offset;
        Vec2 normal;
    };
    std::vector<Corner> corners(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2& previous = points[(i + n - 1) % n];
        const Vec2& current = points[i];
        const Vec2& next = points[(i + 1) % n];
        const Vec2 p = leftNormal(current - previous);
        const Vec2 q = leftNormal(next - current);
        // The miter offset is (p + q) / (p·q + 1). On a straight run p equals q, so the offset is
        // p itself. At a right angle p·q is 0, so the offset is p + q, reaching where the two
        // shifted edges cross.
        corners[i].offset = (p + q) * (1.0f / (p.dot(q) + 1.0f));
        corners[i].normal = q;
    }

    const bool outline = borderColor.a > 0.0f && borderWidth > 0.0f;
    // Example: a triangle, count 3, reserves 3 x 7 = 21 vertices: one fan triangle and six edge
    // triangles.
    ensureCapacity(3 * (3 * count - 2));

    const Color4B fill(fillColor);
    // Without a border the fill is pulled back by half an offset, so the half-point rim drawn
    // below straddles the edge.
    const float inset = outline ? 0.0f : 0.5f;
    auto insetPoint = [&](std::size_t i) {
        return vertex(points[i] - corners[i].offset * inset, fill, Vec2::ZERO);
    };
    for (std::size_t i = 0; i + 2 < n; ++i) {
        appendTriangle(insetPoint(0), insetPoint(i + 1), insetPoint(i + 2));
    }

    const float width = outline ? borderWidth : 0.5f;
    const Color4B edge = outline ? Color4B(borderColor) : fill;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        const Vec2& normal = corners[i].normal;
        // With a border, inner vertices get the negated normal, so the coordinates have length 1
        // on both sides. Without one they get zero, so across the rim the length runs from 0
        // inside to 1 outside.
        const Vec2 innerTex = outline ? normal * -1.0f : Vec2::ZERO;
        const V2F_C4B_T2F inner0 = vertex(points[i] - corners[i].offset * width, edge, innerTex);
        const V2F_C4B_T2F inner1 = vertex(points[j] - corners[j].offset * width, edge, innerTex);
        const V2F_C4B_T2F outer0 = vertex(points[i] + corners[i].offset * width, edge, normal);
        const V2F_C4B_T2F outer1 = vertex(points[j] + corners[j].offset * width, edge, normal);
        // These two triangles cover the quad between the edge's corners moved by minus and plus
        // the offset times the width.
        appendTriangle(inner0, inner1, outer1);
        appendTriangle(inner0, outer0, outer1);
    }
    _dirty = true;
}

} // namespace engine
