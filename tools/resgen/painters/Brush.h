#pragma once

// Plain shapes on a design grid scaled to the canvas, for the painters of small moving things
// (projectiles, effects): discs, rings, thick lines, triangles and stars at fractional positions.
// A pixel is painted when its centre lies inside the shape; colours blend over what is there.

#include "tools/resgen/Canvas.h"

namespace resgen {

class Brush {
public:
    // The canvas seen as a grid of gridWidth x gridHeight units.
    Brush(Canvas& canvas, float gridWidth, float gridHeight);
    // The canvas seen as its own pixels.
    explicit Brush(Canvas& canvas);

    void rect(float x, float y, float w, float h, Rgba colour);
    // The ellipse with centre (cx, cy) and radii rx, ry.
    void oval(float cx, float cy, float rx, float ry, Rgba colour);
    void disc(float cx, float cy, float r, Rgba colour) { oval(cx, cy, r, r, colour); }
    // The band between two radii round the centre.
    void ring(float cx, float cy, float inner, float outer, Rgba colour);
    // A line of the given width with round ends.
    void line(float x0, float y0, float x1, float y1, float width, Rgba colour);
    void tri(float x0, float y0, float x1, float y1, float x2, float y2, Rgba colour);
    // A star of `points` tips between the inner and outer radius, its first tip at `turn` radians
    // (0 points right, growing clockwise on screen).
    void star(float cx, float cy, float outer, float inner, int points, float turn, Rgba colour);

    // Flat shapes on whole pixels that replace what is there (blocky parts such as the trap
    // carriers): each edge at the pixel edge nearest to it, at least one pixel across. The oval
    // fills its box and has a one-pixel rim in its own colour; a clear fill cuts a hole.
    void block(float x, float y, float w, float h, Rgba colour);
    void blockOval(float cx, float cy, float rx, float ry, Rgba fill, Rgba rim);

    // Moves everything drawn after it by whole pixels (a body's recoil).
    void shift(int dx, int dy);

private:
    template <typename Inside>
    void fill(float left, float top, float right, float bottom, Rgba colour, Inside inside);

    // The pixel column or row of a grid edge.
    int pixelX(float x) const;
    int pixelY(float y) const;

    Canvas& _canvas;
    float _sx;
    float _sy;
    int _dx = 0;
    int _dy = 0;
};

// A repeatable pseudo-random number in [0, 1) for the given seed (scatter of sparks and drops).
float scatter(int seed);

// The colour with its alpha scaled by the amount (0 to 1).
Rgba withAlpha(Rgba colour, float amount);

} // namespace resgen
