// The real game's campaign from the hub: the list of arena one on a fresh
// save, challenge 1 fading into act one with its subtitles, the act skipped
// after 2 s (the first release shows the prompt, a confirm release then
// skips), the challenge's round in arena one with the director's talk, a
// loss by a fall that shows the failed board and its retry that restarts the
// round at once. Checked by pixel probes and the game's log; with
// TOVSHOLT_SCREENSHOT_DIR set each step is written there.

#include "tests/game/run/GameRunTest.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

namespace {

using namespace tvtest;

// The placeholder art's colours: a locked (disabled) button and a board.
constexpr Rgb kLocked = tvtest::rgb(resgen::kDisabled);
constexpr Rgb kBoard = tvtest::rgb(resgen::kBoard);

// The campaign list stands at the window centre at scale 2: challenge c of
// the upper row has its centre at (569 + 2 x (c - 3) x 50, 176) window points;
// probes sit in the top-left corner of a button, off its icon and number.
constexpr Probe challengeCorner(int c)
{
    return pixelOf(569 + 100 * (c - 3) - 32, 176 + 28);
}
// The failed board at rest, centred at (577, 384) window points, as window
// points of a point (x, y) of the board (482 x 276 units at scale 2).
constexpr Probe boardPoint(int x, int y)
{
    return pixelOf(577 + 2 * (x - 241), 384 + 2 * (y - 138));
}
// A point of the board off its texts, then the retry and main-menu buttons
// 10 units below it.
constexpr Probe kFailedBoard = boardPoint(40, 150);
constexpr Probe kRetry = boardPoint(191, -10);
constexpr Probe kMainMenu = boardPoint(297, -10);

class CampaignRunTest : public GameRunTest {
protected:
    CampaignRunTest()
        : GameRunTest("campaign")
    {
    }
    bool failedBoardShown() const { return shows(kFailedBoard, kBoard, 4); }
    int countInLog(const char* text) const { return static_cast<int>(linesWith(game->log(), text).size()); }
};

TEST_F(CampaignRunTest, ChallengeOnePlaysActOneThenALostRoundIsRetriedAtOnce)
{
    ASSERT_TRUE(reachMainMenu());
    ASSERT_TRUE(pressToChangeStage(XK_Return, "main menu: Return"));
    // The hub opens on arena one with the campaign; confirm opens its list.
    ASSERT_TRUE(
        pressWhenReady(XK_Return, [this] { return shows(challengeCorner(1), kSelected, 4); }, "hub: Return"));
    EXPECT_TRUE(shows(challengeCorner(2), kLocked, 4));
    EXPECT_TRUE(shows(challengeCorner(5), kLocked, 4));
    screenshot("campaign_list.png");

    // Challenge 1: a 2.0 s fade into act one with its sound.
    ASSERT_TRUE(pressWhenReady(
        XK_Return, [this] { return countInLog("cutSceneActOne") > 0; }, "challenge 1: Return"))
        << game->log();
    pause(1.0);
    screenshot("campaign_act_one.png");
    // Past the 2.0 s of the fade and the 2.0 s without input, the first
    // release shows the prompt; a confirm release once it is shown skips.
    ASSERT_TRUE(game->waitFor([this] { return countInLog("takes_input act") > 0; }, 30.0)) << "the act takes input";
    screenshot("campaign_act_one_subtitle.png");
    ASSERT_TRUE(
        pressWhenReady(XK_Return, [this] { return countInLog("skip_prompt shown") > 0; }, "act one: the prompt"));
    EXPECT_EQ(countInLog("challenge 1 of arena 0"), 0) << "the first release only shows the prompt";
    screenshot("campaign_act_one_prompt.png");
    ASSERT_TRUE(
        pressWhenReady(XK_Return, [this] { return countInLog("challenge 1 of arena 0") > 0; }, "act one: skip"));

    // The round: through the director's introduction, then running right
    // until the player falls out of the arena and the failed board drops in.
    pause(1.0);
    screenshot("campaign_director.png");
    // Timed presses: neither the director's talk nor the player is traced
    // here, so confirm (for the talk) and a short run right take turns until
    // the board shows. The board is looked for before each key, so no key
    // reaches it.
    const bool lost = game->waitFor(
        [this] {
            if (failedBoardShown()) {
                return true;
            }
            game->tapKey(XK_Return);
            game->key(XK_Right, true);
            pause(0.25);
            game->key(XK_Right, false);
            return false;
        },
        90.0);
    ASSERT_TRUE(lost);
    // The board passes the probe while it drops and bounces; its buttons
    // answer once it rests, with retry current.
    EXPECT_TRUE(game->waitFor(
        [this] { return shows(kRetry, kSelected, 16) && shows(kMainMenu, kResting, 16); }, 5.0))
        << "retry is current on the resting board";
    screenshot("campaign_failed_board.png");

    // Retry: the same round at once, without the fade and the introduction;
    // the board answers once it rests.
    ASSERT_TRUE(pressWhenReady(XK_Return, [this] { return !failedBoardShown(); }, "failed board: Return"));
    pause(1.0);
    screenshot("campaign_retried.png");
    EXPECT_FALSE(failedBoardShown());
}

} // namespace
