#include "tools/resgen/FramePainter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using resgen::Canvas;
using resgen::FrameSpec;
using resgen::Rgba;

class FramePainterTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(_face.open("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 8)); }

    Canvas paint(const std::string& name, int width, int height, const std::string& family, int index = 0, int length = 1)
    {
        return resgen::FramePainter(_face).paint(FrameSpec { name, width, height, family, index, length });
    }

    resgen::GlyphFace _face;
};

bool same(Rgba a, Rgba b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

TEST_F(FramePainterTest, WidgetStatesHaveTheirOwnColours)
{
    const struct {
        const char* suffix;
        Rgba colour;
    } states[] = {
        { "_normal.png", { 70, 110, 200, 255 } },
        { "_selected.png", { 240, 200, 40, 255 } },
        { "_pressed.png", { 235, 120, 30, 255 } },
        { "_disabled.png", { 110, 110, 110, 255 } },
        { "_disabled_selected.png", { 150, 110, 175, 255 } },
    };
    for (const auto& state : states) {
        const Canvas canvas = paint(std::string("TVL_menu_btn_big") + state.suffix, 96, 28, "widget");
        // Inside the outline and away from the centred label.
        EXPECT_TRUE(same(canvas.pixel(3, 3), state.colour)) << state.suffix;
        EXPECT_FALSE(same(canvas.pixel(0, 0), state.colour)) << "the outline is lighter";
    }
}

TEST_F(FramePainterTest, RoundShapesLeaveTransparentCornersAndBlankIsEmpty)
{
    const Canvas coin = paint("TVL_coins_gold_01.png", 10, 10, "pickup");
    EXPECT_EQ(coin.pixel(0, 0).a, 0);
    EXPECT_EQ(coin.pixel(5, 5).a, 255);
    const Canvas blank = paint("TVL_emptyPixel.png", 1, 1, "blank");
    EXPECT_EQ(blank.pixel(0, 0).a, 0);
    const Canvas white = paint("TVL_whitePixel.png", 1, 1, "white");
    EXPECT_TRUE(same(white.pixel(0, 0), { 255, 255, 255, 255 }));
}

TEST_F(FramePainterTest, SequenceFramesDifferSoAnimationsShowMovement)
{
    const Canvas first = paint("TVL_willy_walk_01.png", 16, 20, "player", 0, 4);
    const Canvas last = paint("TVL_willy_walk_04.png", 16, 20, "player", 3, 4);
    bool differs = false;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 16; ++x) {
            differs = differs || !same(first.pixel(x, y), last.pixel(x, y));
        }
    }
    EXPECT_TRUE(differs);
}

TEST_F(FramePainterTest, FullWindowLayersStaySeeThroughWhileBackdropsAreOpaque)
{
    const Canvas rails = paint("TVL_arena_one_rails.png", 569, 320, "scenery");
    EXPECT_EQ(rails.pixel(284, 160).a, 0);
    EXPECT_EQ(rails.pixel(284, 2).a, 255);
    const Canvas sky = paint("TVL_arena_one_sky.png", 569, 320, "sky");
    EXPECT_EQ(sky.pixel(10, 160).a, 255);
}

TEST_F(FramePainterTest, TheThreeArenaSkiesHaveColoursOfTheirOwn)
{
    const Rgba day = paint("TVL_arena_one_sky.png", 569, 320, "sky").pixel(284, 160);
    const Rgba dusk = paint("TVL_arena_two_sky.png", 569, 320, "dusk").pixel(284, 160);
    const Rgba valley = paint("TVL_level3_bg.png", 569, 320, "valley").pixel(284, 160);
    // Blue, orange and purple lead in different channels.
    EXPECT_GT(day.b, day.r);
    EXPECT_GT(dusk.r, dusk.b);
    EXPECT_GT(valley.b, valley.g);
    EXPECT_GT(valley.r, valley.g);
    EXPECT_FALSE(same(day, dusk));
    EXPECT_FALSE(same(dusk, valley));
}

TEST_F(FramePainterTest, LabelOfAStageWidePictureStaysInsideTheWindow)
{
    // 569 pixels at scale 2 fill the 1138-point stage; the 960-point window
    // shows the middle 480, so the first 44 columns are never seen.
    const Canvas title = paint("TVL_titlescreen.png", 569, 320, "title");
    auto inked = [&title](int fromX, int toX) {
        for (int y = 1; y < 20; ++y) {
            for (int x = fromX; x < toX; ++x) {
                if (!same(title.pixel(x, y), title.pixel(fromX, y))) {
                    return true;
                }
            }
        }
        return false;
    };
    EXPECT_FALSE(inked(1, 45));
    EXPECT_TRUE(inked(45, 45 + 480));
}

} // namespace
