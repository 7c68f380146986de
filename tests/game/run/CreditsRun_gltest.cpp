// The real game's credits from the main menu, driven by keys on a display of
// its own: the list drifts (the up arrow wakes), holding down runs it to its
// end with the down arrow kept pressed, and back returns to the main menu.
// Checked by pixel probes; with TOVSHOLT_SCREENSHOT_DIR set the page is
// written there.

#include "tests/game/run/GameRunTest.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

namespace {

using namespace tvtest;

// The placeholder art's colours: the board, and an arrow pressed and disabled
// (resting, it shows kResting).
constexpr Rgb kBoard = tvtest::rgb(resgen::kBoard);
constexpr Rgb kArrowPressed = tvtest::rgb(resgen::kPressed);
constexpr Rgb kArrowDisabled = tvtest::rgb(resgen::kDisabled);

constexpr Probe kCreditsButton = pixelOf(679, 86);
constexpr Probe kBoardCorner { 12, 12 };
// The arrows stand at board points (80, 244) and (80, 70); the board is drawn
// at scale 2, an arrow 24 pixels square. Their light arrowheads fill the
// middle: the state's colour shows beside the tip, inside the rim (above left
// of the up arrow's centre, below left of the down arrow's).
constexpr Probe kUpArrow = pixelOf(160 - 6, 488 + 6);
constexpr Probe kDownArrow = pixelOf(160 - 6, 140 - 5);

class CreditsRunTest : public GameRunTest {
protected:
    CreditsRunTest()
        : GameRunTest("credits")
    {
    }
    bool arrowShows(const Probe& arrow, const Rgb& colour) const { return shows(arrow, colour, 2); }
};

TEST_F(CreditsRunTest, TheCreditsDriftRunToTheirEndAndLeadBackToTheMainMenu)
{
    ASSERT_TRUE(reachMainMenu());
    ASSERT_TRUE(pressWhenReady(XK_Right, [this] { return menuSelects(1); }, "main menu: Right"));
    ASSERT_TRUE(pressWhenReady(XK_Right, [this] { return menuSelects(2); }, "main menu: Right again"));
    ASSERT_TRUE(pressWhenReady(XK_Return, [this] { return shows(kBoardCorner, kBoard, 6); }, "main menu: Return"));

    // The list drifts off its start: the up arrow comes awake.
    EXPECT_TRUE(game->waitFor([this] { return arrowShows(kUpArrow, kResting); }, 5.0));
    EXPECT_TRUE(game->waitFor([this] { return arrowShows(kDownArrow, kResting); }, 2.0));
    screenshot("credits_drifting.png");

    // Held down to the end, the arrow keeps its pressed look; released there it is disabled.
    EXPECT_TRUE(holdWhenReady(XK_Down, [this] { return arrowShows(kDownArrow, kArrowPressed); }, "credits: Down"));
    pause(10.0);
    EXPECT_TRUE(arrowShows(kDownArrow, kArrowPressed)) << "still held at the end";
    screenshot("credits_end_held.png");
    game->key(XK_Down, false);
    EXPECT_TRUE(game->waitFor([this] { return arrowShows(kDownArrow, kArrowDisabled); }, 2.0));
    EXPECT_TRUE(arrowShows(kUpArrow, kResting));

    // Back: the main menu slides in from the bottom and takes input.
    ASSERT_TRUE(pressWhenReady(XK_Escape, [this] { return menuSelects(0); }, "credits: Escape"));
    screenshot("credits_back.png");
}

} // namespace
