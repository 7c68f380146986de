/*
 * Implements the RGBA8 canvas. The pixels sit in one byte vector, four bytes per pixel, row after
 * row from the top. Every write goes through setPixel, whose bounds check clips each drawing
 * operation to the image. The fills either cover whole clipped rows or test pixel centres.
 * blendPixel composites source-over, extrude copies edge pixels outward, and insideTriangle
 * decides coverage for fillTriangle.
 */
#include "tools/resgen/Canvas.h"

#include <algorithm>
#include <cmath>

namespace resgen {

// Negative sizes become 0, which gives an empty canvas where every access fails inside(). The byte
// count is computed in size_t, so width * height * 4 is never worked out in int.
Canvas::Canvas(int width, int height)
    : _width(std::max(0, width))
    , _height(std::max(0, height))
    , _pixels(static_cast<std::size_t>(_width) * _height * 4, 0)
{
}

Rgba Canvas::pixel(int x, int y) const
{
    // A read outside the image returns a value-initialized Rgba instead of touching the vector.
    if (!inside(x, y)) {
        return {};
    }
    // The byte offset is (y * width + x) * 4. For example, x = 3 and y = 2 on a 16-wide canvas
    // start at (32 + 3) * 4 = 140.
    const std::uint8_t* p = &_pixels[(static_cast<std::size_t>(y) * _width + x) * 4];
    return { p[0], p[1], p[2], p[3] };
}

void Canvas::setPixel(int x, int y, Rgba colour)
{
    if (!inside(x, y)) {
        return;
    }
    std::uint8_t* p = &_pixels[(static_cast<std::size_t>(y) * _width + x) * 4];
    p[0] = colour.r;
    p[1] = colour.g;
    p[2] = colour.b;
    p[3] = colour.a;
}

void Canvas::blendPixel(int x, int y, Rgba colour)
{
    // A fully transparent source leaves the pixel untouched. It also keeps outA below from being
    // zero.
    if (!inside(x, y) || colour.a == 0) {
        return;
    }
    const Rgba under = pixel(x, y);
    const int sa = colour.a;
    // The destination's alpha is scaled by what the source lets through. Source alpha 128 over an
    // opaque pixel gives da = 255 * 127 / 255 = 127 and outA = 255.
    const int da = under.a * (255 - sa) / 255;
    const int outA = sa + da;
    // Each channel is the alpha-weighted average of source and destination. Adding outA / 2 before
    // the division rounds it to nearest.
    auto mix = [&](int s, int d) { return static_cast<std::uint8_t>((s * sa + d * da + outA / 2) / outA); };
    setPixel(x, y, { mix(colour.r, under.r), mix(colour.g, under.g), mix(colour.b, under.b),
                       static_cast<std::uint8_t>(outA) });
}

void Canvas::fillRect(int x, int y, int width, int height, Rgba colour)
{
    // The loop bounds are clipped to the canvas, so off-image parts cost no iterations. A zero or
    // negative size gives an empty loop.
    for (int row = std::max(0, y); row < std::min(_height, y + height); ++row) {
        for (int column = std::max(0, x); column < std::min(_width, x + width); ++column) {
            setPixel(column, row, colour);
        }
    }
}

void Canvas::strokeRect(int x, int y, int width, int height, Rgba colour)
{
    if (width <= 0 || height <= 0) {
        return;
    }
    // The border is drawn as four one-pixel-thick fills: top, bottom, left and right. The corners
    // are written twice with the same colour.
    fillRect(x, y, width, 1, colour);
    fillRect(x, y + height - 1, width, 1, colour);
    fillRect(x, y, 1, height, colour);
    fillRect(x + width - 1, y, 1, height, colour);
}

void Canvas::fillEllipse(int x, int y, int width, int height, Rgba fill, Rgba rim)
{
    const float rx = width / 2.0f;
    const float ry = height / 2.0f;
    if (rx <= 0 || ry <= 0) {
        return;
    }
    // Tests a pixel centre against the ellipse, with both axes scaled by the radii. Neighbours at
    // column -1 or row -1 fall outside, so border pixels count as rim.
    auto insideEllipse = [&](int column, int row) {
        const float dx = (column + 0.5f - rx) / rx;
        const float dy = (row + 0.5f - ry) / ry;
        return dx * dx + dy * dy <= 1.0f;
    };
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            if (!insideEllipse(column, row)) {
                continue;
            }
            // A pixel with a neighbour outside the ellipse belongs to the rim.
            const bool edge = !insideEllipse(column - 1, row) || !insideEllipse(column + 1, row)
                || !insideEllipse(column, row - 1) || !insideEllipse(column, row + 1);
            setPixel(x + column, y + row, edge ? rim : fill);
        }
    }
}

void Canvas::fillTriangle(float x0, float y0, float x1, float y1, float x2, float y2, Rgba colour)
{
    // The corners' bounding box is widened to whole pixels and clipped to the canvas, so only
    // pixels that may hold an inside centre are tested.
    const int left = std::max(0, static_cast<int>(std::floor(std::min({ x0, x1, x2 }))));
    const int right = std::min(_width, static_cast<int>(std::ceil(std::max({ x0, x1, x2 }))));
    const int top = std::max(0, static_cast<int>(std::floor(std::min({ y0, y1, y2 }))));
    const int bottom = std::min(_height, static_cast<int>(std::ceil(std::max({ y0, y1, y2 }))));
    for (int row = top; row < bottom; ++row) {
        for (int column = left; column < right; ++column) {
            if (insideTriangle(x0, y0, x1, y1, x2, y2, column + 0.5f, row + 0.5f)) {
                setPixel(column, row, colour);
            }
        }
    }
}

void Canvas::fillGradient(int x, int y, int width, int height, Rgba top, Rgba bottom)
{
    for (int row = 0; row < height; ++row) {
        // t runs from 0 to 1 over the rows, so the first row is exactly top and the last exactly
        // bottom. With height 5, row 2 gets t = 0.5. A one-row gradient is all top.
        const float t = height > 1 ? static_cast<float>(row) / (height - 1) : 0.0f;
        auto mix = [t](std::uint8_t a, std::uint8_t b) {
            // b - a is computed in int, so a channel that falls from top to bottom steps down
            // instead of wrapping.
            return static_cast<std::uint8_t>(std::lround(a + (b - a) * t));
        };
        fillRect(x, y + row, width, 1,
            { mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), mix(top.a, bottom.a) });
    }
}

void Canvas::copyFrom(const Canvas& source, int x, int y)
{
    for (int row = 0; row < source.height(); ++row) {
        for (int column = 0; column < source.width(); ++column) {
            // The source is only read inside its own bounds, and setPixel clips the destination,
            // so any part hanging off the canvas is cut off.
            setPixel(x + column, y + row, source.pixel(column, row));
        }
    }
}

void Canvas::extrude(int x, int y, int width, int height, int border)
{
    if (width <= 0 || height <= 0) {
        return;
    }
    // Walks the rectangle grown by border on every side and skips its interior. Only interior
    // pixels are read, so the write order cannot change the result.
    for (int row = y - border; row < y + height + border; ++row) {
        for (int column = x - border; column < x + width + border; ++column) {
            if (row >= y && row < y + height && column >= x && column < x + width) {
                continue;
            }
            // Clamping picks the nearest edge pixel, and the border's corners repeat the
            // rectangle's corner pixel. For example, with x = 10 and width 4, column 8 copies
            // column 10.
            const int sourceColumn = std::clamp(column, x, x + width - 1);
            const int sourceRow = std::clamp(row, y, y + height - 1);
            setPixel(column, row, pixel(sourceColumn, sourceRow));
        }
    }
}

bool insideTriangle(float x0, float y0, float x1, float y1, float x2, float y2, float px, float py)
{
    auto edge = [](float ax, float ay, float bx, float by, float qx, float qy) {
        return (bx - ax) * (qy - ay) - (by - ay) * (qx - ax);
    };
    // This is twice the triangle's signed area. Zero means the corners are collinear.
    const float area = edge(x0, y0, x1, y1, x2, y2);
    if (area == 0.0f) {
        return false;
    }
    // Dividing each edge value by the signed area gives barycentric weights. These are all
    // non-negative inside the triangle for either winding of the corners.
    const float a = edge(x1, y1, x2, y2, px, py) / area;
    const float b = edge(x2, y2, x0, y0, px, py) / area;
    const float c = edge(x0, y0, x1, y1, px, py) / area;
    return a >= 0.0f && b >= 0.0f && c >= 0.0f;
}

Rgba shade(Rgba colour, float amount)
{
    auto channel = [amount](std::uint8_t c) {
        // A positive amount moves the channel toward 255 and a negative one toward 0, by the
        // fraction |amount|. Channel 100 at 0.5 gives lround(100 + 155 * 0.5) = 178.
        const float target = amount >= 0 ? 255.0f : 0.0f;
        return static_cast<std::uint8_t>(std::lround(c + (target - c) * std::fabs(amount)));
    };
    return { channel(colour.r), channel(colour.g), channel(colour.b), colour.a };
}

} // namespace resgen
