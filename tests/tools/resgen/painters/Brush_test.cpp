/*
 * Checks Brush, which draws shapes onto a Canvas in grid units mapped to pixels. It tests how
 * block edges round, that block shapes replace pixels instead of blending, and that shift moves
 * every shape by whole pixels. Results are read back with an exact colour compare and a string of
 * '#' and '.' for row 0.
 */
#include "tools/resgen/painters/Brush.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using resgen::Brush;
using resgen::Canvas;
using resgen::Rgba;

constexpr Rgba kRed { 200, 30, 30, 255 };
constexpr Rgba kBlue { 30, 60, 200, 255 };
// Partly clear, so a block that blended would not leave this exact colour.
constexpr Rgba kSeeThrough { 30, 200, 60, 100 };

bool same(Rgba a, Rgba b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// The columns of row 0 that hold the colour, as a string of '#' and '.'.
std::string row0(const Canvas& canvas, Rgba colour)
{
    std::string columns;
    for (int x = 0; x < canvas.width(); ++x) {
        columns += same(canvas.pixel(x, 0), colour) ? '#' : '.';
    }
    return columns;
}

// Both edges round: x 1.4 to 2.4 becomes column 1, and x 1.0 to 3.6 becomes columns 1 to 3. On a
// 16-unit grid each pixel is two units, so x 2 to 6 covers columns 1 and 2.
TEST(Brush, BlockEdgesGoToTheNearestPixelEdgeAndKeepOnePixel)
{
    const struct {
        float x;
        float w;
        float grid; // grid units across the 8-pixel canvas
        const char* painted;
    } cases[] = {
        { 1.4f, 1.0f, 8, ".#......" },
        { 1.5f, 1.0f, 8, "..#....." }, // a half rounds away from zero
        { 1.0f, 2.6f, 8, ".###...." },
        { 2.0f, 0.2f, 8, "..#....." }, // thinner than a pixel: still one
        { 2.0f, 4.0f, 16, ".##....." }, // two grid units a pixel
    };
    for (const auto& c : cases) {
        Canvas canvas(8, 8);
        // A block as tall as the grid covers the whole canvas height, row 0 included.
        Brush(canvas, c.grid, c.grid).block(c.x, 0, c.w, c.grid, kRed);
        EXPECT_EQ(row0(canvas, kRed), c.painted) << "x " << c.x << " w " << c.w << " grid " << c.grid;
    }
}

TEST(Brush, BlockShapesReplaceWhatIsThere)
{
    Canvas canvas(8, 8);
    Brush brush(canvas);
    brush.rect(0, 0, 8, 8, kRed);
    brush.block(0, 0, 2, 2, kSeeThrough);
    EXPECT_TRUE(same(canvas.pixel(1, 1), kSeeThrough));
    // A clear oval cuts a hole inside its rim.
    brush.blockOval(4, 4, 3, 3, resgen::Rgba { 0, 0, 0, 0 }, kBlue);
    EXPECT_EQ(canvas.pixel(4, 4).a, 0);
    EXPECT_TRUE(same(canvas.pixel(1, 4), kBlue));
    EXPECT_TRUE(same(canvas.pixel(7, 7), kRed));
}

TEST(Brush, ShiftMovesEveryShapeByWholePixels)
{
    auto draw = [](Canvas& canvas, int dx, int dy) {
        // 8 grid units on 12 pixels make 1.5 pixels a unit, so the half-unit positions and radius
        // land between pixels.
        Brush brush(canvas, 8, 8);
        brush.shift(dx, dy);
        brush.rect(0.5f, 0, 2, 2, kRed);
        brush.disc(5, 2, 1.5f, kBlue);
        brush.block(1, 4, 2, 1.5f, kSeeThrough);
        brush.blockOval(5, 5, 1, 1, kBlue, kRed);
    };
    Canvas plain(12, 12);
    Canvas shifted(12, 12);
    draw(plain, 0, 0);
    draw(shifted, 1, 2);
    // Bounds stop at x 10 and y 9, so x + 1 and y + 2 stay inside the 12 by 12 canvas.
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 11; ++x) {
            ASSERT_TRUE(same(shifted.pixel(x + 1, y + 2), plain.pixel(x, y))) << x << ", " << y;
        }
    }
    // The shift leaves the top-left corner unpainted.
    EXPECT_EQ(shifted.pixel(0, 0).a, 0);
}

} // namespace
