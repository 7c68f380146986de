// The real game's hub with arena two won but not yet shown: the lock plays
// its unlock while keys do nothing, then arena two is selected and saved as
// shown; a second visit shows no lock. Checked by pixel probes; with
// TOVSHOLT_SCREENSHOT_DIR set each step is written there.

#include "tests/game/run/GameRunTest.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

namespace {

using namespace tvtest;

// The placeholder art's colour of the padlock's body over arena two's
// building.
constexpr Rgb kLock = tvtest::rgb(resgen::kLockRed);

// Inside both the lock over arena two (at (78, 34)) and arena two's building.
constexpr Probe kLockOnArenaTwo = mapPixel(84, 28);
// The selector's board away from its caption, on arena two.
constexpr Probe kBoardOnArenaTwo = mapPixel(98 - 50, 113 - 12);

class HubUnlockRunTest : public GameRunTest {
protected:
    HubUnlockRunTest()
        : GameRunTest("hub_unlock")
    {
    }
    void beforeStart() override
    {
        editSave([](dzSettingsFile& save) { save.setInt("Arena_Two", 1); });
    }
    int savedArenaTwo()
    {
        int state = -1;
        editSave([&state](dzSettingsFile& save) { state = save.getInt("Arena_Two", -1); });
        return state;
    }
    bool lockShown() const { return shows(kLockOnArenaTwo, kLock, 4); }
};

TEST_F(HubUnlockRunTest, TheUnlockPlaysWithInputOffThenSelectsArenaTwoAndIsShownOnce)
{
    ASSERT_TRUE(reachMainMenu());
    ASSERT_TRUE(pressToChangeStage(XK_Return, "main menu: Return"));
    ASSERT_TRUE(game->waitFor([this] { return lockShown(); }, 10.0));
    screenshot("hub_unlock_lock.png");
    EXPECT_EQ(savedArenaTwo(), 2) << "saved as the unlock starts";

    // Keys go nowhere while the lock opens: back would leave for the main
    // menu. Pressed on purpose while the trace says the hub takes no input.
    EXPECT_FALSE(takesInput());
    game->tapKey(XK_Escape);
    ASSERT_TRUE(game->waitFor([this] { return !lockShown(); }, 6.0));
    EXPECT_TRUE(game->waitFor([this] { return shows(kBoardOnArenaTwo, kSelectorBoard, 4); }, 3.0))
        << "the selector glides to arena two";
    EXPECT_FALSE(shows(kArenaOne, kArenaOneLit, 6));
    screenshot("hub_unlock_done.png");

    // Input is back: left walks to arena one.
    EXPECT_TRUE(pressWhenReady(
        XK_Left, [this] { return shows(kArenaOne, kArenaOneLit, 6) && shows(kBoardOnArenaOne, kSelectorBoard, 4); },
        "hub: Left"));

    // Out to the main menu and in again: no lock, arena two reachable.
    ASSERT_TRUE(pressWhenReady(XK_Escape, [this] { return menuSelects(0); }, "hub: Escape"));
    ASSERT_TRUE(pressToChangeStage(XK_Return, "main menu again: Return"));
    ASSERT_TRUE(game->waitFor([this] { return shows(kBoardOnArenaOne, kSelectorBoard, 4); }, 10.0));
    pause(0.5);
    EXPECT_FALSE(lockShown());
    EXPECT_TRUE(pressWhenReady(
        XK_Right, [this] { return shows(kBoardOnArenaTwo, kSelectorBoard, 4); }, "hub again: Right"));
    screenshot("hub_second_visit.png");
}

} // namespace
