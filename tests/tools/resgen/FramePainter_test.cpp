/*
 * Checks what FramePainter draws for a FrameSpec of name, size, family and frame position by
 * painting canvases and reading their pixels back. The fixture opens one glyph face in SetUp and
 * builds one painter on it. The painter's recorded sets of text, plain and blank frames therefore
 * gather over every paint within a single test and start fresh in each test. Two helpers back the
 * checks: an exact colour compare, and a measure of how much brightness changes between two
 * frames. The tests cover widget state colours, transparent corners, movement between frames, soft
 * light edges, sky colours, the logo text, colour words in names and floor buttons.
 */
#include "tools/resgen/FramePainter.h"

#include "tools/resgen/painters/Palette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>

namespace {

using resgen::Canvas;
using resgen::FrameSpec;
using resgen::Rgba;

class FramePainterTest : public ::testing::Test {
protected:
    // Both members are built before SetUp runs, so the painter receives the face before it is
    // opened; if the open fails, the ASSERT ends the test before any paint.
    void SetUp() override { ASSERT_TRUE(_face.open("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 28)); }

    // Index 0 and length 1 by default describe a frame that stands alone rather than one of a
    // sequence.
    Canvas paint(const std::string& name, int width, int height, const std::string& family, int index = 0, int length = 1)
    {
        return _painter.paint(FrameSpec { name, width, height, family, index, length });
    }

    resgen::GlyphFace _face;
    // Members are built in declaration order, so _face must stay declared above _painter.
    resgen::FramePainter _painter { _face };
};

// Exact match on all four channels, alpha included, so the same colour at another opacity counts
// as different.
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
        { "_normal.png", resgen::kNormal },
        { "_selected.png", resgen::kSelected },
        { "_pressed.png", resgen::kPressed },
        { "_disabled.png", resgen::kDisabled },
        { "_disabled_selected.png", resgen::kDisabledSelected },
    };
    for (const auto& state : states) {
        // Every state paints the same 96 by 28 button name, so only the suffix differs between the
        // canvases.
        const Canvas canvas = paint(std::string("TVL_menu_btn_big") + state.suffix, 96, 28, "widget");
        // The middle carries the state's colour and nothing else (no name painted on it); the rim
        // tells the state by shape.
        for (int y = 5; y < 23; ++y) {
            // The checked block, x 5 to 90 and y 5 to 22, leaves a five-pixel band on every side
            // for the rim.
            for (int x = 5; x < 91; ++x) {
                ASSERT_TRUE(same(canvas.pixel(x, y), state.colour)) << state.suffix << " at " << x << ", " << y;
            }
        }
        // The corner lies in the rim, so for every state it must not equal the state's middle
        // colour.
        EXPECT_FALSE(same(canvas.pixel(0, 0), state.colour)) << state.suffix;
    }
    // No widget frame carries text, so none is recorded.
    EXPECT_TRUE(_painter.textFrames().empty());
}

TEST_F(FramePainterTest, RoundShapesLeaveTransparentCornersAndBlankIsEmpty)
{
    const Canvas coin = paint("TVL_coins_gold_01.png", 10, 10, "pickup");
    // Corner (0,0) of the 10 by 10 coin lies outside the round shape and must be clear, while the
    // centre (5,5) is fully opaque.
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
            // Once differs is true, the || short circuit stops calling same for the remaining
            // pixels.
            differs = differs || !same(first.pixel(x, y), last.pixel(x, y));
        }
    }
    EXPECT_TRUE(differs);
}

// Share of the pixels painted in either canvas whose brightness (weighted by alpha) differs by
// more than a step a player sees.
double greyChangedShare(const Canvas& a, const Canvas& b)
{
    // Luma weights 0.299, 0.587 and 0.114 scaled by alpha: opaque white gives 255, white at alpha
    // 128 about 128, and any fully clear pixel 0.
    const auto grey = [](Rgba p) { return (p.r * 0.299 + p.g * 0.587 + p.b * 0.114) * p.a / 255.0; };
    int painted = 0;
    int changed = 0;
    // Only a's size bounds the loop, so b must be at least as large as a.
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            // Pixels nearly clear in both frames (alpha under 32) are skipped so empty background
            // does not dilute the share; a pixel painted in only one frame still counts.
            if (a.pixel(x, y).a < 32 && b.pixel(x, y).a < 32) {
                continue;
            }
            ++painted;
            // Opaque white (255) against clear (0) counts as changed, while 255 against 240 is a
            // step of 15 and does not.
            changed += std::abs(grey(a.pixel(x, y)) - grey(b.pixel(x, y))) > 24.0 ? 1 : 0;
        }
    }
    // Two frames with nothing painted give 0 instead of dividing by zero.
    return painted == 0 ? 0.0 : static_cast<double>(changed) / painted;
}

TEST_F(FramePainterTest, AWornCardsOverlayMovesAlongEveryLoopAlsoInGrey)
{
    const char* const cards[] = { "athlete", "cyclops", "deathless", "greed", "icarus", "invisible", "jetpack",
        "jetpack_body", "magnet", "shield" };
    const struct {
        const char* move;
        int length;
    } loops[] = { { "idle", 4 }, { "walk", 4 }, { "swim", 4 }, { "goowalk", 8 } };
    const auto frameName = [](const std::string& stem, int index) {
        // Index is zero-based and names are one-based with two digits: index 0 gives _01, index 8
        // gives _09, index 9 gives _10.
        return stem + (index < 9 ? "_0" : "_") + std::to_string(index + 1) + ".png";
    };
    for (const char* card : cards) {
        for (const auto& loop : loops) {
            const std::string stem = std::string("TVL_willy_powerup_") + card + "_tier_1_" + loop.move;
            for (int i = 0; i < loop.length; ++i) {
                // next wraps, so the last frame is compared with the first: in a loop of 4, i 3
                // pairs with 0, and a loop that jumps on restart fails too.
                const int next = (i + 1) % loop.length;
                const Canvas a = paint(frameName(stem, i), 16, 20, "powerup", i, loop.length);
                const Canvas b = paint(frameName(stem, next), 16, 20, "powerup", next, loop.length);
                // A quarter of the painted pixels must change brightness, so the movement shows
                // even with colour ignored.
                EXPECT_GE(greyChangedShare(a, b), 0.25) << frameName(stem, i) << " to " << frameName(stem, next);
            }
        }
    }
    for (int i = 0; i < 4; ++i) {
        const int next = (i + 1) % 4;
        // The wings are 24 wide, unlike the 16 by 20 worn cards above.
        const Canvas a = paint(frameName("TVL_powerup_wings", i), 24, 20, "powerup", i, 4);
        const Canvas b = paint(frameName("TVL_powerup_wings", next), 24, 20, "powerup", next, 4);
        EXPECT_GE(greyChangedShare(a, b), 0.25) << "wings " << i + 1 << " to " << next + 1;
    }
}

TEST_F(FramePainterTest, FullWindowLayersStaySeeThroughWhileBackdropsAreOpaque)
{
    const Canvas rails = paint("TVL_arena_one_rails.png", 569, 320, "scenery");
    // The centre of the rails layer must be clear and the row near the top opaque.
    EXPECT_EQ(rails.pixel(284, 160).a, 0);
    EXPECT_EQ(rails.pixel(284, 2).a, 255);
    const Canvas sky = paint("TVL_arena_one_sky.png", 569, 320, "sky");
    EXPECT_EQ(sky.pixel(10, 160).a, 255);
}

// Lights laid over the arena fade to nothing at their soft edges, so no box edge shows round
// them, while they still shine inside.
TEST_F(FramePainterTest, LightsFadeToNothingAtTheirSoftEdges)
{
    struct Case {
        const char* name;
        int width, height, index, length;
        bool left, right, top, bottom;
    };
    // Each case flags which borders must fade; a ray with top false may stay bright where it meets
    // the top of its frame.
    const Case cases[] = {
        { "TVL_level3_sun_effect.png", 120, 120, 0, 1, true, true, true, true },
        { "TVL_level2_lightray.png", 40, 200, 0, 1, true, true, false, true },
        { "TVL_level2_lightray2.png", 40, 200, 0, 1, true, true, false, true },
        { "TVL_barrel_beam.png", 16, 64, 0, 1, true, true, true, false },
        { "TVL_waterFiller_ray_03.png", 16, 96, 2, 3, true, true, false, true },
        { "TVL_button_light.png", 16, 8, 0, 1, false, false, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Canvas light = paint(c.name, c.width, c.height, "light", c.index, c.length);
        int inside = 0;
        int edge = 0;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const int alpha = light.pixel(x, y).a;
                inside = std::max(inside, alpha);
                // A corner pixel counts once it lies on any flagged border.
                if ((c.left && x == 0) || (c.right && x == c.width - 1) || (c.top && y == 0)
                    || (c.bottom && y == c.height - 1)) {
                    edge = std::max(edge, alpha);
                }
            }
        }
        // Somewhere inside the light alpha reaches 100, while no pixel on a flagged border goes
        // above 8.
        EXPECT_GE(inside, 100);
        EXPECT_LE(edge, 8);
    }
}

TEST_F(FramePainterTest, TheThreeArenaSkiesHaveColoursOfTheirOwn)
{
    // All three skies are sampled at the same centre pixel.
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

TEST_F(FramePainterTest, OnlyTheLogoCarriesTextAndItIsTheGameName)
{
    // index and length are left out here, unlike the paint helper's calls.
    const FrameSpec logo { "TVL_titlescreen_logo.png", 200, 56, "logo" };
    // textOf is static, so it gives the text a spec would carry without painting it.
    EXPECT_EQ(resgen::FramePainter::textOf(logo), "Tovsholt");
    const Canvas canvas = _painter.paint(logo);
    // Light letters on the dark plate across the middle.
    int letters = 0;
    // Row 28 is the middle of the 56-high logo, where the letters sit.
    for (int x = 0; x < 200; ++x) {
        letters += same(canvas.pixel(x, 28), resgen::kCream) ? 1 : 0;
    }
    EXPECT_GT(letters, 10);
    // Two more frames are painted to show that a title screen and a flip card add no text record.
    paint("TVL_titlescreen.png", 569, 320, "title");
    paint("TVL_menu_scorecard_big_01.png", 20, 28, "flipcard", 0, 5);
    ASSERT_EQ(_painter.textFrames().size(), 1u);
    EXPECT_EQ(_painter.textFrames().begin()->first, "TVL_titlescreen_logo.png");
    // The record joins the family and the text with a space.
    EXPECT_EQ(_painter.textFrames().begin()->second, "logo Tovsholt");
    // A board frame carries no text, so textOf gives an empty string.
    EXPECT_EQ(resgen::FramePainter::textOf({ "TVL_menu_board_pause.png", 378, 190, "board" }), "");
}

} // namespace

TEST_F(FramePainterTest, AColourWordOfTheNamePaintsTheFrameOnlyAsAWholeWord)
{
    // (8,4) is the centre of the 16 by 8 button.
    const Rgba red = paint("TVL_challenge_button_up_red.png", 16, 8, "pickup").pixel(8, 4);
    EXPECT_GT(red.r, 150);
    EXPECT_LT(red.g, 80);
    const Rgba pink = paint("TVL_challenge_balloon_pink_spawn_08.png", 16, 24, "pickup", 7, 8).pixel(8, 9);
    EXPECT_GT(pink.r, 200);
    EXPECT_GT(pink.b, pink.g + 60);
    // "shredder" holds the letters of red but names no colour: an effect of no kind of its own
    // keeps its family's orange.
    const Rgba shredder = paint("TVL_shredder_spark_01.png", 24, 24, "effect", 5, 6).pixel(12, 12);
    // Both effect frames use the same family, index and length, so the name is the only difference
    // between them.
    const Rgba effect = paint("TVL_plain_spark_01.png", 24, 24, "effect", 5, 6).pixel(12, 12);
    EXPECT_TRUE(same(shredder, effect));
}

TEST_F(FramePainterTest, OnlyFramesNoPainterTakesAreRecordedAsPlain)
{
    paint("TVL_arena_one_sky.png", 569, 320, "sky");
    paint("TVL_planted_gizmo.png", 16, 16, "pickup");
    paint("TVL_challenge_button_down_red.png", 16, 8, "pickup");
    paint("TVL_platform_left_on.png", 16, 16, "platform");
    paint("TVL_director_speechbubble_bottom.png", 160, 12, "bubble");
    // Of the five frames, only the sky and the gizmo are expected in the plain set; the painter
    // takes the other three names.
    EXPECT_EQ(_painter.plainFrames(), (std::set<std::string> { "TVL_arena_one_sky.png", "TVL_planted_gizmo.png" }));
}

// A frame with fewer than three pixels of alpha 32 or more (or fewer than it has) paints next to
// nothing; such frames are recorded for resgen to refuse unless listed.
TEST_F(FramePainterTest, FramesThatPaintNextToNothingAreRecordedAsBlank)
{
    const struct {
        int width, height, pixels;
        std::uint8_t alpha;
        bool blank;
    } cases[] = {
        { 8, 8, 0, 255, true }, { 8, 8, 2, 255, true }, { 8, 8, 3, 255, false }, { 8, 8, 64, 31, true },
        { 8, 8, 3, 32, false }, { 1, 1, 1, 255, false }, { 1, 1, 0, 255, true }, { 2, 1, 2, 255, false },
    };
    for (const auto& c : cases) {
        Canvas canvas(c.width, c.height);
        for (int i = 0; i < c.pixels; ++i) {
            // Pixels fill row by row from the top left: on width 8, i 5 lands at (5,0) and i 9 at
            // (1,1).
            canvas.setPixel(i % c.width, i / c.width, Rgba { 200, 100, 50, c.alpha });
        }
        EXPECT_EQ(resgen::FramePainter::paintsNextToNothing(canvas), c.blank)
            << c.width << " x " << c.height << " with " << c.pixels << " pixels at alpha " << int(c.alpha);
    }
    paint("TVL_emptyPixel.png", 1, 1, "blank");
    paint("TVL_whitePixel.png", 1, 1, "white");
    paint("TVL_water_splash_01.png", 24, 24, "effect", 0, 8);
    // The 1 by 1 white pixel fills its whole frame, so of the three painted frames only the clear
    // one is recorded.
    EXPECT_EQ(_painter.blankFrames(), (std::set<std::string> { "TVL_emptyPixel.png" }));
}

// A pressed follow-up button shows its cap lower and darker than the raised one, and its light-up
// frames light more of the cap each frame.
TEST_F(FramePainterTest, AFloorButtonSinksWhenPressedAndItsLightGrows)
{
    // Returns the first row holding any pixel that is not fully clear, or the height if there is
    // none.
    const auto capTop = [](const Canvas& canvas) {
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = 0; x < canvas.width(); ++x) {
                if (canvas.pixel(x, y).a != 0) {
                    return y;
                }
            }
        }
        return canvas.height();
    };
    const auto light = [](const Canvas& canvas) {
        int sum = 0;
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = 0; x < canvas.width(); ++x) {
                const Rgba p = canvas.pixel(x, y);
                // Brightness weighted by alpha: an opaque white pixel adds 765, and a clear one
                // adds 0.
                sum += (p.r + p.g + p.b) * p.a / 255;
            }
        }
        return sum;
    };
    for (const std::string colour : { "red", "yellow", "blue", "green" }) {
        const Canvas up = paint("TVL_challenge_button_up_" + colour + ".png", 16, 8, "pickup");
        const Canvas down = paint("TVL_challenge_button_down_" + colour + ".png", 16, 8, "pickup");
        // The pressed cap must start at least two rows lower, not just one.
        EXPECT_GT(capTop(down), capTop(up) + 1) << colour;
        EXPECT_LT(light(down), light(up)) << colour;
        // The first light-up frame is compared with the raised button, and each later frame with
        // the frame before it.
        int before = light(up);
        for (int step = 1; step <= 6; ++step) {
            // Steps 1 to 6 give names _lightup_01 to _lightup_06, painted as frame indexes 0 to 5
            // of 6.
            const std::string name = "TVL_challenge_button_" + colour + "_lightup_0" + std::to_string(step) + ".png";
            const int now = light(paint(name, 16, 8, "pickup", step - 1, 6));
            EXPECT_GT(now, before) << name;
            before = now;
        }
    }
}
