/*
 * Tests the board shown after a versus-buttons round. openAfter writes the static win map and the
 * NumberOfButtons parameter, then opens the board through MultiplayerBoardTest, so both must be
 * set before the board is built. TearDown clears the static map so wins do not carry into later
 * tests. The tests check who is named winner and how the winner animates, what a missing animation
 * does, the range of the retry button's value while the board drops in, and that steady frames
 * allocate nothing.
 */
#include "game/frontend/dzMenuVersusButtonsGameOver.h"

#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/SpriteFrameCache.h"
#include "game/app/registry/dzAnimationRegistry.h"
#include "game/modes/dzGmVersusButtonsManager.h"
#include "game/ui/widgets/dzNumberButton.h"
#include "tests/game/frontend/MultiplayerBoardTest.h"
#include "tests/support/CountingNew.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SameValue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace {

using namespace engine;

class VersusBoardTest : public tvtest::MultiplayerBoardTest {
protected:
    void TearDown() override
    {
        // Cleared before the base teardown, since playerWins is static and outlives the fixture.
        dzGmVersusButtonsManager::playerWins.clear();
        MultiplayerBoardTest::TearDown();
    }
    dzMenuVersusButtonsGameOver* openAfter(const std::map<int32_t, int32_t>& wins, int buttons = 7)
    {
        dzGmVersusButtonsManager::playerWins = wins;
        // The board reads the round's button count from the current game setup.
        currentGameSetup.params["NumberOfButtons"] = Value(buttons);
        return open(&dzMenuVersusButtonsGameOver::create);
    }
    static bool showsFrame(const Sprite* sprite, const std::string& frameName)
    {
        return sprite->isFrameDisplayed(SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName));
    }
    // The texts of the board's labels, in child order.
    static std::vector<std::string> texts(const Node* board)
    {
        std::vector<std::string> found;
        for (Node* child : board->getChildren()) {
            if (auto* label = dynamic_cast<Label*>(child)) {
                found.push_back(label->getString());
            }
        }
        return found;
    }
};

TEST_F(VersusBoardTest, ThePlayerWithMoreButtonsIsNamedAndAnimatedTiesGoToPlayerZero)
{
    struct Case {
        std::map<int32_t, int32_t> wins;
        int winner;
        const char* strips[2];
        const char* firstFrame;
        const char* name;
    };
    const Case cases[] = {
        { { { 0, 3 }, { 1, 5 } }, 1, { "3", "5" }, "TVL_rajiv_win_01.png", "mp_winner_character_name_rajiv" },
        { { { 0, 5 }, { 1, 3 } }, 0, { "5", "3" }, "TVL_willy_win_01.png", "mp_winner_name_character_willy" },
        { { { 0, 4 }, { 1, 4 } }, 0, { "4", "4" }, "TVL_willy_win_01.png", "mp_winner_name_character_willy" },
        // A player without a captured button shows 0.
        { { { 1, 2 } }, 1, { "0", "2" }, "TVL_rajiv_win_01.png", "mp_winner_character_name_rajiv" },
    };
    for (const Case& c : cases) {
        dzMenuVersusButtonsGameOver* board = openAfter(c.wins);
        ASSERT_NE(board, nullptr);
        // Player 1 wins only with strictly more buttons: 4 to 4 goes to player 0.
        EXPECT_EQ(dzMenuVersusButtonsGameOver::winnerIndex(), c.winner);
        for (int player = 0; player < 2; ++player) {
            EXPECT_EQ(shown(board->winStrips[player]), c.strips[player]) << player;
            EXPECT_TRUE(ledByButtonCard(board->winStrips[player]));
        }
        EXPECT_TRUE(showsFrame(board->winner, c.firstFrame)) << "on its first frame before the animation";
        // Before any frame the winner shows its first frame with one action queued, at scale 2.
        EXPECT_EQ(board->winner->getNumberOfRunningActions(), 1u);
        EXPECT_FLOAT_EQ(board->winner->getScale(), 2.0f);
        frames(12);
        EXPECT_FALSE(showsFrame(board->winner, c.firstFrame)) << "animated";
        const std::vector<std::string> labels = texts(board->board);
        const std::string name = dzLocalization::getInstance()->getText(c.name);
        EXPECT_NE(std::find(labels.begin(), labels.end(), name), labels.end()) << name;
        EXPECT_NE(std::find(labels.begin(), labels.end(), "WINS!"), labels.end());
        // Cleared so the next case opens a fresh board.
        controller.clear();
    }
}

TEST_F(VersusBoardTest, AMissingWinnerAnimationLeavesTheWinnerOnItsFirstFrame)
{
    // Destroying the registry leaves no winner animation to find; the board logs it once and
    // starts no action.
    dzAnimationRegistry::destroyInstance();
    tvtest::LogCapture log;
    dzMenuVersusButtonsGameOver* board = openAfter({ { 0, 1 }, { 1, 5 } });
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(log.count("versus board: no animation 'rajiv_wins'"), 1);
    EXPECT_EQ(board->winner->getNumberOfRunningActions(), 0u);
    frames(12);
    EXPECT_TRUE(showsFrame(board->winner, "TVL_rajiv_win_01.png"));
}

TEST_F(VersusBoardTest, TheRetryButtonStartsFromTheRoundsNumberWhileTheBoardDropsIn)
{
    struct Case {
        int stored;
        int16_t shown;
    };
    // The stored count is clamped into 5 to 99: 3 shows 5, while 120 and 70000 (more than an
    // int16_t holds) both show 99.
    for (const Case& c : { Case { 7, 7 }, Case { 3, 5 }, Case { 120, 99 }, Case { 70000, 99 } }) {
        dzMenuVersusButtonsGameOver* board = openAfter({ { 0, 2 } }, c.stored);
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->retryButton->value, c.shown) << c.stored;
        EXPECT_TRUE(board->retryButton->isSelected());
        // The menu stays disabled until the board has dropped in and come to rest at (1, 42).
        EXPECT_FALSE(board->menu->enabled);
        settle();
        EXPECT_TRUE(board->menu->enabled);
        EXPECT_TRUE(tvtest::same(board->board->getPosition(), Vec2(1.0f, 42.0f)));
        controller.clear();
    }
}

TEST_F(VersusBoardTest, SteadyFramesAfterTheFlipsAllocateNothingWhileTheWinnerDances)
{
    dzMenuVersusButtonsGameOver* board = openAfter({ { 0, 12 }, { 1, 4 } });
    ASSERT_NE(board, nullptr);
    // 180 frames let the flips finish; the winner keeps one looping action.
    frames(180);
    EXPECT_EQ(board->winner->getNumberOfRunningActions(), 1u);
    // Counts calls to new during 60 more frames and expects none.
    EXPECT_EQ(tvtest::countNewCalls([this] { frames(60); }), 0);
}

} // namespace
