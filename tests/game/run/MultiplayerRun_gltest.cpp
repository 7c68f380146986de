// The real game from the hub into a versus round: multiplayer on arena 1,
// versus, the number of buttons set to 7 by the wheel and the arrow keys, and
// the round started with 7 buttons. Checked by pixel probes and the game's
// log; with TOVSHOLT_SCREENSHOT_DIR set each step is written there.

#include "tests/game/run/GameRunTest.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

namespace {

using namespace tvtest;

// The multiplayer screens' row, centred 117 units (234 points) below the
// window centre, probed below the buttons' captions: back, versus and
// co-operative on the type screen; back and the number button (a board wider
// than the texts it carries) on the versus one. Arena 1 highlighted on the
// hub's map is GameRunTest.h's kArenaOne showing kArenaOneLit.
constexpr Probe kTypeBack = pixelOf(289, 68);
constexpr Probe kTypeVersus = pixelOf(569, 68);
constexpr Probe kTypeCoop = pixelOf(849, 68);
constexpr Probe kVersusBack = pixelOf(269, 68);
// The number board's lower-left part, below its text.
constexpr Probe kNumberBoard = pixelOf(569 - 170, 86 - 30);

class MultiplayerRunTest : public GameRunTest {
protected:
    MultiplayerRunTest()
        : GameRunTest("multiplayer")
    {
    }
    bool typeScreenShown() const
    {
        return shows(kTypeVersus, kSelected, 4) && shows(kTypeBack, kResting, 4) && shows(kTypeCoop, kResting, 4);
    }
    bool versusScreenShown() const { return shows(kNumberBoard, kSelected, 3) && shows(kVersusBack, kResting, 4); }
};

TEST_F(MultiplayerRunTest, VersusFromTheHubStartsARoundWithTheNumberSetByWheelAndArrows)
{
    ASSERT_TRUE(reachMainMenu());
    ASSERT_TRUE(pressToChangeStage(XK_Return, "main menu: Return"));
    ASSERT_TRUE(game->waitFor([this] { return shows(kArenaOne, kArenaOneLit, 6); }, 20.0));
    // The hub opens on arena 1 with campaign; multiplayer is the mode above it.
    ASSERT_TRUE(pressTaken(XK_Up, "hub: Up"));
    ASSERT_TRUE(pressWhenReady(XK_Return, [this] { return typeScreenShown(); }, "hub: Return", 20.0));
    screenshot("multiplayer_type.png");

    ASSERT_TRUE(pressWhenReady(XK_Return, [this] { return versusScreenShown(); }, "type: Return"));
    // From 10: four notches towards the user, then the up arrow once.
    game->wheel(kNumberBoard.x, kNumberBoard.y, -4);
    ASSERT_TRUE(pressTaken(XK_Up, "versus: Up"));
    screenshot("multiplayer_versus_seven.png");
    EXPECT_TRUE(versusScreenShown());

    ASSERT_TRUE(pressWhenReady(
        XK_Return, [this] { return !linesWith(game->log(), "startGame: VERSUS").empty(); }, "versus: Return"));
    const std::string log = game->log();
    EXPECT_EQ(linesWith(log, "startGame: VERSUS_ARENA_ONE with 7 buttons").size(), 1u) << log;
    ASSERT_TRUE(game->waitFor([this] { return !versusScreenShown(); }, 5.0));
    pause(2.0);
    screenshot("multiplayer_versus_round.png");
}

} // namespace
