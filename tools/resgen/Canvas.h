#pragma once

#include "tools/resgen/Rgba.h"

#include <cstdint>
#include <vector>

namespace resgen {

// An RGBA8 image in memory, rows from the top, transparent black when made. Drawing clips to the
// image; blendPixel draws source-over, the other operations replace what is there.
class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height);

    int width() const { return _width; }
    int height() const { return _height; }
    const std::uint8_t* data() const { return _pixels.data(); }

    Rgba pixel(int x, int y) const;
    void setPixel(int x, int y, Rgba colour);
    void blendPixel(int x, int y, Rgba colour);

    void fillRect(int x, int y, int width, int height, Rgba colour);
    // The one-pixel border of the rectangle.
    void strokeRect(int x, int y, int width, int height, Rgba colour);
    // The ellipse inscribed in the rectangle, filled, with an optional one-pixel rim in another colour.
    void fillEllipse(int x, int y, int width, int height, Rgba fill, Rgba rim);
    // The triangle with the three corners (pixel centres inside it are filled).
    void fillTriangle(float x0, float y0, float x1, float y1, float x2, float y2, Rgba colour);
    // Rows from top to bottom fade from one colour to the other.
    void fillGradient(int x, int y, int width, int height, Rgba top, Rgba bottom);

    // Copies the whole of source with its top-left corner at (x, y), replacing the pixels.
    void copyFrom(const Canvas& source, int x, int y);
    // Repeats the edge pixels of the rectangle outward by the given border, so that filtered
    // sampling at the edge of a packed frame never reads a neighbour.
    void extrude(int x, int y, int width, int height, int border);

private:
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < _width && y < _height; }

    int _width = 0;
    int _height = 0;
    std::vector<std::uint8_t> _pixels;
};

// The colour scaled towards white (amount > 0) or black (amount < 0), amount in -1..1; alpha kept.
Rgba shade(Rgba colour, float amount);

// Whether the point lies in the triangle (edges included); never in one without area.
bool insideTriangle(float x0, float y0, float x1, float y1, float x2, float y2, float px, float py);

} // namespace resgen
