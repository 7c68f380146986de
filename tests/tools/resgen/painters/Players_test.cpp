#include "tools/resgen/painters/Painters.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using resgen::Canvas;
using resgen::FrameSpec;
using resgen::Rgba;

bool same(Rgba a, Rgba b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

Canvas paintFigure(const std::string& name, int height, int index, int length)
{
    Canvas canvas(16, height);
    EXPECT_TRUE(resgen::paintPlayer(canvas, FrameSpec { name, 16, height, "player", index, length })) << name;
    return canvas;
}

// The arena's 29-row frames hold the very figure of a 16 x 20 frame on their bottom row, with the
// rows above it clear: only where the feet land moves, not the figure's look.
TEST(PlayersTest, ArenaFramesStandTheWholeFigureOnTheBottomRow)
{
    const struct {
        const char* name;
        int index;
        int length;
    } frames[] = {
        { "TVL_willy_idle_01.png", 0, 4 },
        { "TVL_willy_walk_02.png", 1, 4 },
        { "TVL_najib_idle_03.png", 2, 4 },
        { "TVL_najib_walk_01.png", 0, 4 },
        { "TVL_willy_fall.png", 0, 1 },
    };
    for (const auto& frame : frames) {
        const Canvas figure = paintFigure(frame.name, 20, frame.index, frame.length);
        const Canvas arena = paintFigure(frame.name, 29, frame.index, frame.length);
        const int top = 29 - 20;
        for (int y = 0; y < 29; ++y) {
            for (int x = 0; x < 16; ++x) {
                const Rgba expected = y < top ? Rgba { 0, 0, 0, 0 } : figure.pixel(x, y - top);
                ASSERT_TRUE(same(arena.pixel(x, y), expected)) << frame.name << " at " << x << ", " << y;
            }
        }
        bool feet = false;
        for (int x = 0; x < 16; ++x) {
            feet = feet || arena.pixel(x, 28).a == 255;
        }
        EXPECT_TRUE(feet) << frame.name << " stands on the bottom row";
    }
}

} // namespace
