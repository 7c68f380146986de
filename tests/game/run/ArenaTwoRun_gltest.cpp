// The real game's campaign in arena two: with the ten challenges of arena one
// won and arena two open, the hub walks to arena two, its list has challenge
// 11 current, confirm plays act two, and the act skipped leads into challenge
// 11's round, where the director's speech bubble shows on screen. Checked by
// pixel probes and the game's log; with TOVSHOLT_SCREENSHOT_DIR set each step
// is written there.

#include "tests/game/run/GameRunTest.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace tvtest;

// The placeholder art's colours: a locked (disabled) button and the speech bubble.
constexpr Rgb kLocked = tvtest::rgb(resgen::kDisabled);
constexpr Rgb kBubble = tvtest::rgb(resgen::kCream);

// The selector's board on arena two, away from its caption.
constexpr Probe kBoardOnArenaTwo = mapPixel(98 - 50, 113 - 12);
// The top-left corner of challenge c of the list's upper row, off its icon and number.
constexpr Probe challengeCorner(int c)
{
    return pixelOf(569 + 100 * (c - 3) - 32, 176 + 28);
}

class ArenaTwoRunTest : public GameRunTest {
protected:
    ArenaTwoRunTest()
        : GameRunTest("arena_two")
    {
    }
    void beforeStart() override
    {
        editSave([](dzSettingsFile& save) {
            save.setInt("Arena_Two", 2);
            for (int n = 1; n <= 10; ++n) {
                save.setBool("challenge_completed_" + std::to_string(n), true);
            }
        });
    }
    bool logged(const char* text) const { return !linesWith(game->log(), text).empty(); }
    // The bubble's pixels in the window, read in six squares (reads stay inside it).
    int bubblePixels() const
    {
        int count = 0;
        for (const int y : { 159, 478 }) {
            for (const int x : { 159, 478, 797 }) {
                count += game->countAround(x, y, kBubble, 159, 6);
            }
        }
        return count;
    }
};

TEST_F(ArenaTwoRunTest, ChallengeElevenPlaysActTwoThenItsRoundWithTheDirectorsBubbleOnScreen)
{
    ASSERT_TRUE(reachMainMenu());
    ASSERT_TRUE(pressToChangeStage(XK_Return, "main menu: Return"));
    ASSERT_TRUE(game->waitFor([this] { return shows(kBoardOnArenaOne, kSelectorBoard, 4); }, 10.0));
    ASSERT_TRUE(pressWhenReady(
        XK_Right, [this] { return shows(kBoardOnArenaTwo, kSelectorBoard, 4); }, "hub: Right"));

    // Confirm zooms in and opens the list with challenge 11 current.
    ASSERT_TRUE(pressWhenReady(
        XK_Return, [this] { return shows(challengeCorner(1), kSelected, 4); }, "arena two: Return"));
    for (int c = 2; c <= 5; ++c) {
        EXPECT_TRUE(shows(challengeCorner(c), kLocked, 4)) << "challenge " << c + 10;
    }
    screenshot("arena_two_list.png");

    ASSERT_TRUE(pressWhenReady(
        XK_Return, [this] { return logged("cutSceneActTwo"); }, "challenge 11: Return"))
        << "act two starts";
    // Once the act takes input (2 s in), one release shows the skip prompt
    // and, once it is fully shown, one more skips.
    ASSERT_TRUE(game->waitFor([this] { return logged("takes_input act"); }, 30.0)) << "the act takes input";
    ASSERT_TRUE(pressWhenReady(
        XK_Return, [this] { return logged("skip_prompt shown"); }, "act two: the prompt"));
    ASSERT_TRUE(pressWhenReady(
        XK_Return, [this] { return logged("challenge 1 of arena 1"); }, "act two: skip"));

    // The round opens with the director's talk, its whole bubble on screen:
    // more of it than its bottom edge alone (320 x 24 points) would show.
    ASSERT_TRUE(game->waitFor([this] { return bubblePixels() > 4000; }, 20.0));
    pause(1.0);
    screenshot("arena_two_director.png");
    EXPECT_GT(bubblePixels(), 9000);
}

} // namespace
