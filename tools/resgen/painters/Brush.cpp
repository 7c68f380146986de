/*
 * Draws shapes on a canvas through a design grid: coordinates are multiplied by _sx and _sy, then
 * moved by the whole-pixel shift _dx, _dy. Each smooth shape passes fill a bounding box in grid
 * units and a point test; fill walks that box's pixels, maps each pixel centre back to grid units
 * and blends where the test holds. block and blockOval round their edges to pixels with pixelX and
 * pixelY and let the canvas replace pixels. star is built from tri and disc.
 */
#include "tools/resgen/painters/Brush.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace resgen {

Brush::Brush(Canvas& canvas, float gridWidth, float gridHeight)
    : _canvas(canvas)
    , _sx(canvas.width() / gridWidth)
    , _sy(canvas.height() / gridHeight)
{
}

Brush::Brush(Canvas& canvas)
    : Brush(canvas, static_cast<float>(canvas.width()), static_cast<float>(canvas.height()))
{
}

template <typename Inside>
void Brush::fill(float left, float top, float right, float bottom, Rgba colour, Inside inside)
{
    // floor on the left and ceil plus one on the right widen the box so every pixel whose centre
    // could be inside gets tested; clamping keeps shapes that run off the canvas in range.
    const int x0 = std::max(0, static_cast<int>(std::floor(left * _sx)) + _dx);
    const int y0 = std::max(0, static_cast<int>(std::floor(top * _sy)) + _dy);
    const int x1 = std::min(_canvas.width(), static_cast<int>(std::ceil(right * _sx)) + 1 + _dx);
    const int y1 = std::min(_canvas.height(), static_cast<int>(std::ceil(bottom * _sy)) + 1 + _dy);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // The pixel centre goes back to grid units with the shift undone: with _sx 2 and _dx
            // 0, column 3 has its centre at 3.5 / 2 = 1.75.
            if (inside((x - _dx + 0.5f) / _sx, (y - _dy + 0.5f) / _sy)) {
                _canvas.blendPixel(x, y, colour);
            }
        }
    }
}

void Brush::rect(float x, float y, float w, float h, Rgba colour)
{
    // Half-open edges, so two rects sharing an edge never paint the same pixel twice.
    fill(x, y, x + w, y + h, colour, [&](float px, float py) { return px >= x && px < x + w && py >= y && py < y + h; });
}

void Brush::oval(float cx, float cy, float rx, float ry, Rgba colour)
{
    if (rx <= 0.0f || ry <= 0.0f) {
        return;
    }
    fill(cx - rx, cy - ry, cx + rx, cy + ry, colour, [&](float px, float py) {
        const float dx = (px - cx) / rx;
        const float dy = (py - cy) / ry;
        return dx * dx + dy * dy <= 1.0f;
    });
}

void Brush::ring(float cx, float cy, float inner, float outer, Rgba colour)
{
    fill(cx - outer, cy - outer, cx + outer, cy + outer, colour, [&](float px, float py) {
        const float d = std::hypot(px - cx, py - cy);
        return d <= outer && d >= inner;
    });
}

void Brush::line(float x0, float y0, float x1, float y1, float width, Rgba colour)
{
    const float half = width / 2.0f;
    const float dx = x1 - x0;
    const float dy = y1 - y0;
    const float length2 = dx * dx + dy * dy;
    fill(std::min(x0, x1) - half, std::min(y0, y1) - half, std::max(x0, x1) + half, std::max(y0, y1) + half, colour,
        [&](float px, float py) {
            // t is the nearest point on the segment as a fraction of its length, clamped to the
            // ends so they become round caps; a zero-length line paints a disc round its start.
            const float t = length2 > 0.0f ? std::clamp(((px - x0) * dx + (py - y0) * dy) / length2, 0.0f, 1.0f) : 0.0f;
            return std::hypot(px - (x0 + t * dx), py - (y0 + t * dy)) <= half;
        });
}

void Brush::tri(float x0, float y0, float x1, float y1, float x2, float y2, Rgba colour)
{
    fill(std::min({ x0, x1, x2 }), std::min({ y0, y1, y2 }), std::max({ x0, x1, x2 }), std::max({ y0, y1, y2 }), colour,
        [&](float px, float py) { return insideTriangle(x0, y0, x1, y1, x2, y2, px, py); });
}

void Brush::star(float cx, float cy, float outer, float inner, int points, float turn, Rgba colour)
{
    // Twice as many corners as tips, alternating outer and inner radius; each wedge spans pi /
    // points, so 4 points give eight 45-degree triangles from the centre.
    const int corners = points * 2;
    for (int k = 0; k < corners; ++k) {
        const float a0 = turn + 3.14159265f * k / points;
        const float a1 = turn + 3.14159265f * (k + 1) / points;
        const float r0 = k % 2 == 0 ? outer : inner;
        const float r1 = k % 2 == 0 ? inner : outer;
        tri(cx, cy, cx + r0 * std::cos(a0), cy + r0 * std::sin(a0), cx + r1 * std::cos(a1), cy + r1 * std::sin(a1),
            colour);
    }
    disc(cx, cy, inner, colour);
}

void Brush::block(float x, float y, float w, float h, Rgba colour)
{
    const int left = pixelX(x);
    const int top = pixelY(y);
    // Both edges are rounded first and the size taken between them, at least one pixel so a thin
    // part never vanishes.
    _canvas.fillRect(left, top, std::max(1, pixelX(x + w) - left), std::max(1, pixelY(y + h) - top), colour);
}

void Brush::blockOval(float cx, float cy, float rx, float ry, Rgba fill, Rgba rim)
{
    const int left = pixelX(cx - rx);
    const int top = pixelY(cy - ry);
    _canvas.fillEllipse(
        left, top, std::max(1, pixelX(cx + rx) - left), std::max(1, pixelY(cy + ry) - top), fill, rim);
}

void Brush::shift(int dx, int dy)
{
    // Replaces the earlier shift rather than adding to it; shift(0, 0) undoes it.
    _dx = dx;
    _dy = dy;
}

int Brush::pixelX(float x) const
{
    return static_cast<int>(std::lround(x * _sx)) + _dx;
}

int Brush::pixelY(float y) const
{
    return static_cast<int>(std::lround(y * _sy)) + _dy;
}

float scatter(int seed)
{
    std::uint32_t x = static_cast<std::uint32_t>(seed) * 2654435761u + 0x9e3779b9u;
    x ^= x >> 15;
    x *= 0x85ebca6bu;
    x ^= x >> 13;
    x *= 0xc2b2ae35u;
    x ^= x >> 16;
    // Keeps the low 24 bits and divides by one more than their largest value, so the result is at
    // least 0 and below 1.
    return (x & 0xffffff) / static_cast<float>(0x1000000);
}

Rgba withAlpha(Rgba colour, float amount)
{
    // The amount is clamped, so values outside 0 to 1 cannot raise alpha or wrap the byte.
    colour.a = static_cast<std::uint8_t>(std::lround(colour.a * std::clamp(amount, 0.0f, 1.0f)));
    return colour;
}

} // namespace resgen
