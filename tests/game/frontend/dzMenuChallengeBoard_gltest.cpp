/*
 * Runs the won and failed end-of-challenge boards on a real render loop through the CampaignTest
 * fixture. play records which arena and challenge just ran, a board is pushed onto the scene
 * controller, and frames and taps drive its drop-in and menu. Results are read from the board's
 * sprites and buttons, from currentGameSetup, from the director's running scene and from the
 * transition that incoming hands back. Both boards share the dzMenuChallengeBoard base, so the
 * same helpers inspect either.
 */
#include "game/frontend/dzMenuChallengeFailed.h"
#include "game/frontend/dzMenuChallengeSucceeded.h"

#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/SpriteFrameCache.h"
#include "engine/scenegraph/transitions/TransitionScene.h"
#include "game/frontend/dzArenaSelectScene.h"
#include "game/ui/dzMenu.h"
#include "game/ui/widgets/dzBigButton.h"
#include "tests/game/frontend/CampaignTest.h"
#include "tests/support/WindowPng.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

class dzMenuChallengeBoardTest : public tvtest::CampaignTest {
protected:
    // The board must not be null; one frame after pushing gives its menu a current cell.
    template <typename Board> Board* show(Board* board)
    {
        EXPECT_NE(board, nullptr);
        controller.push(board);
        frame();
        return board;
    }
    // Built with init and autorelease instead of a create function; init must succeed before the
    // board is shown.
    dzMenuChallengeFailed* showFailed()
    {
        auto* board = new dzMenuChallengeFailed();
        EXPECT_TRUE(board->init());
        board->autorelease();
        return show(board);
    }
    dzMenuChallengeSucceeded* showWon() { return show(dzMenuChallengeSucceeded::create()); }
    static dzMenuItem* current(const dzMenuChallengeBoard* board)
    {
        return board->menu->currentCell ? board->menu->currentCell->item : nullptr;
    }
    // True only when the sprite displays the frame that the sprite frame cache holds under that
    // name.
    static bool showsFrame(const Sprite* sprite, const char* name)
    {
        return sprite->isFrameDisplayed(SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
    }
    // The round that replaced the test scene at once, or null.
    dzGameScene* roundShown() const
    {
        // A round started without a transition is itself the running scene named dzGameScene, with
        // the game node as its first child. Any other running scene, a transition included, yields
        // null.
        Scene* running = _director->getRunningScene();
        if (!running || running->getName() != "dzGameScene") {
            return nullptr;
        }
        return dynamic_cast<dzGameScene*>(running->getChildren().front());
    }
};

TEST_F(dzMenuChallengeBoardTest, WonBoardsOfferTheNextChallengeUntilTheTenth)
{
    struct Case {
        int arena;
        int challenge;
        bool tenth;
    };
    // Challenges 3 and 9 show the normal board with three buttons and next selected. A tenth
    // challenge shows its own frame and message and two buttons, with main menu selected since no
    // next exists.
    for (const Case& c : { Case { 0, 3, false }, Case { 2, 9, false }, Case { 0, 10, true }, Case { 1, 10, true } }) {
        controller.clear();
        play(c.arena, c.challenge);
        dzMenuChallengeSucceeded* board = showWon();
        const std::string name = "arena " + std::to_string(c.arena) + " challenge " + std::to_string(c.challenge);
        EXPECT_EQ(showsFrame(board->board,
                      c.tenth ? dzMenuChallengeSucceeded::kTenthFrame : "TVL_menu_board_challenge_succes.png"),
            true)
            << name;
        EXPECT_EQ(board->message->getString(),
            dzLocalization::getInstance()->getText(c.tenth ? "challenge_tenth_won" : "challenge_won"))
            << name;
        EXPECT_EQ(board->menu->cells.size(), c.tenth ? 2u : 3u) << name;
        EXPECT_EQ(current(board), c.tenth ? static_cast<dzMenuItem*>(board->mainMenuButton) : board->nextButton)
            << name;
        // The buttons hang 10 units below the board, 10 units apart.
        const float pitch = board->mainMenuButton->getPositionX() - board->retryButton->getPositionX();
        EXPECT_FLOAT_EQ(pitch, board->retryButton->getContentSize().width + 10.0f) << name;
        EXPECT_FLOAT_EQ(board->retryButton->getPositionY(), -10.0f) << name;
    }
}

TEST_F(dzMenuChallengeBoardTest, NextChallengeStartsTheFollowingChallengeWithItsIntroductionOnceTheBoardHasDropped)
{
    play(0, 3);
    dzMenuChallengeSucceeded* board = showWon();
    // The board sound plays once when the board is shown.
    EXPECT_EQ(plays("event:/Interface/menuBoard"), 1);
    EXPECT_GT(board->board->getPositionY(), 300.0f) << "starts above the screen";
    // Input is ignored for 0.9 s.
    frames(50);
    tap(kDzControlConfirm);
    tap(kDzControlBack);
    EXPECT_EQ(roundShown(), nullptr);
    EXPECT_EQ(currentGameSetup.params["challengeNum"].asInt(), 3);
    frames(6);
    EXPECT_TRUE(board->menu->enabled);
    EXPECT_FLOAT_EQ(board->board->getPositionY(), dzMenuChallengeBoard::kRestY);
    // Drawn: the board and, below it on the right, the selected next button.
    EXPECT_TRUE(tvtest::near(tvtest::pixelAt(488, 508), { 52, 34, 20, 255 }, 12));
    EXPECT_TRUE(tvtest::near(tvtest::pixelAt(807, 82), { 115, 25, 15, 255 }, 12));
    EXPECT_TRUE(tvtest::saveScreenshot("challenge_won_board.png", 960, 640));
    tap(kDzControlBack);
    EXPECT_EQ(roundShown(), nullptr) << "back does nothing";
    // Confirming the selected next button replaces the scene at once with challenge 4 of the same
    // arena in campaign mode, introduction kept.
    tap(kDzControlConfirm);
    frame();
    dzGameScene* round = roundShown();
    ASSERT_NE(round, nullptr) << "no transition";
    EXPECT_FALSE(round->skipIntro);
    EXPECT_EQ(currentGameSetup.arena, 0);
    EXPECT_EQ(currentGameSetup.params["challengeNum"].asInt(), 4);
    EXPECT_EQ(currentGameSetup.gameMode, kDzGameModeCampaign);
}

TEST_F(dzMenuChallengeBoardTest, FailedBoardRetriesAtOnceWithoutItsIntroduction)
{
    play(1, 5);
    dzMenuChallengeFailed* board = showFailed();
    EXPECT_EQ(current(board), board->retryButton);
    EXPECT_EQ(board->menu->cells.size(), 2u);
    EXPECT_TRUE(showsFrame(board->board, "TVL_menu_board_challenge_fail.png"));
    // 25 frames fall inside the failed board's shorter delay; 7 more pass it.
    frames(25);
    tap(kDzControlConfirm);
    EXPECT_EQ(roundShown(), nullptr) << "input is ignored for 0.5 s";
    frames(7);
    tap(kDzControlBack);
    frame();
    EXPECT_EQ(roundShown(), nullptr) << "back does nothing";
    tap(kDzControlConfirm);
    frame();
    dzGameScene* round = roundShown();
    ASSERT_NE(round, nullptr) << "no transition";
    EXPECT_TRUE(round->skipIntro);
    EXPECT_EQ(currentGameSetup.params["challengeNum"].asInt(), 5);
}

TEST_F(dzMenuChallengeBoardTest, MainMenuOfEitherBoardFadesToTheHubsCampaignList)
{
    // Each pass ends by leaving for a hub, so the next pass first builds a bare stage and points
    // the controller at a fresh host node.
    for (bool won : { false, true }) {
        // A new stage in place of the hub the last board led to.
        controller.clear();
        Scene* stage = Scene::create();
        host = Node::create();
        stage->addChild(host);
        controller.init(host, 999);
        _director->replaceScene(stage);
        frame();
        play(2, 4);
        dzMenuChallengeBoard* board = won ? static_cast<dzMenuChallengeBoard*>(showWon()) : showFailed();
        frames(60);
        // Left from next on the won board and right from retry on the failed board both reach main
        // menu.
        if (won) {
            tap(kDzControlMenuLeft);
        } else {
            tap(kDzControlMenuRight);
        }
        ASSERT_EQ(current(board), board->mainMenuButton);
        tap(kDzControlConfirm);
        frame();
        TransitionScene* transition = nullptr;
        // incoming returns the hub being faded to and stores the transition. The hub must open on
        // arena 2, at mode index 1, in its returning state.
        auto* hub = incoming<dzArenaSelectScene>(&transition);
        ASSERT_NE(hub, nullptr) << "won " << won;
        EXPECT_FLOAT_EQ(transition->getDuration(), 0.35f);
        EXPECT_EQ(hub->currentArena, 2);
        EXPECT_EQ(hub->getModeIndex(), 1);
        EXPECT_TRUE(hub->isReturning());
        frames(30);
    }
}

TEST_F(dzMenuChallengeBoardTest, AMissingNextChallengeKeepsTheBoard)
{
    play(0, 6);
    dzMenuChallengeSucceeded* board = showWon();
    frames(60);
    // Takes challenge 7's setup away only for the confirm, so the next challenge cannot be set up;
    // the board then stays on top and the setup still names 6.
    auto entry = challengeSetupTable.extract("challenge_7");
    ASSERT_FALSE(entry.empty());
    tap(kDzControlConfirm);
    frame();
    challengeSetupTable.insert(std::move(entry));
    EXPECT_EQ(roundShown(), nullptr);
    EXPECT_EQ(currentGameSetup.params["challengeNum"].asInt(), 6);
    EXPECT_EQ(controller.top(), board);
}

} // namespace
