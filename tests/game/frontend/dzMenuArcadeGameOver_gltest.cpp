/*
 * Tests the arcade game-over board on the screen stack. The board drops in and bounces before its
 * menu takes input, then shows the run on flip-card strips after a delay. It rocks the barrel icon
 * when the run beats the earlier best and shows the leaderboards' state on a button. It also hands
 * control to the leaderboards screen or fades to the hub. SetUp switches the global game setup to
 * arcade on arena 1, starts a storefront in a temporary folder and builds a manager with a run of
 * 15 barrels, 1234567 coins and 3725.9 seconds. TearDown undoes these in reverse order.
 */
#include "game/frontend/dzMenuArcadeGameOver.h"

#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/transitions/TransitionFade.h"
#include "game/app/dzGameSetup.h"
#include "game/app/stats/dzLeaderBoards.h"
#include "game/frontend/dzArenaSelectScene.h"
#include "game/frontend/dzMenuArcadeLeaderboards.h"
#include "game/modes/dzGmArcadeManager.h"
#include "game/ui/dzMenuSceneController.h"
#include "game/ui/widgets/dzBigButton.h"
#include "game/ui/widgets/dzFlipCard.h"
#include "game/ui/widgets/dzFlipCardStripScore.h"
#include "game/ui/widgets/dzFlipCardStripTime.h"
#include "platform/steam/Storefront.h"
#include "tests/game/frontend/FrontEndTest.h"

#include "tests/support/SameValue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace engine;

// The faces of a strip's digit cards: digits, '_' for a card showing nothing.
std::string faces(const dzFlipCardStripScore* strip)
{
    // A number card whose label is empty or fully transparent counts as blank; text cards such as
    // the colon add their own string.
    std::string text;
    for (dzFlipCard* card : strip->cards) {
        if (auto* number = dynamic_cast<dzFlipCardNumber*>(card)) {
            const std::string& shown = number->label->getString();
            text += shown.empty() || number->label->getOpacity() == 0 ? "_" : shown;
        } else if (auto* colon = dynamic_cast<dzFlipCardText*>(card)) {
            text += colon->label->getString();
        }
    }
    return text;
}

// The game-over board on a screen stack over a stand-in for the round, with
// an arcade manager holding a run and a storefront for the leaderboards.
class dzMenuArcadeGameOverTest : public tvtest::FrontEndTest {
protected:
    void SetUp() override
    {
        FrontEndTest::SetUp();
        withResidentSheets();
        // The global game setup is copied here and written back in TearDown, because the tests
        // change it.
        saved = currentGameSetup;
        currentGameSetup.gameMode = kDzGameModeArcade;
        currentGameSetup.arena = 1;
        ASSERT_TRUE(steam::Storefront::init(storefrontFolder.str()));
        withScreenStack();
        manager = new dzGmArcadeManager();
        manager->barrelsGrabbed = 15;
        manager->coinsCollected = 1234567;
        // 3725.9 seconds is 1 h 2 min 5.9 s; the board shows 01:02:05, dropping the fraction.
        manager->elapsed = 3725.9f;
    }
    void TearDown() override
    {
        // The stack is cleared and a frame runs before the manager is deleted, because the board
        // was created with this manager.
        controller.clear();
        frame();
        delete manager;
        // The leaderboards singleton goes before the storefront shuts down, so each test builds it
        // again from scratch.
        dzLeaderBoards::destroyInstance();
        steam::Storefront::shutdown();
        currentGameSetup = saved;
        FrontEndTest::TearDown();
    }

    dzMenuArcadeGameOver* open(bool reopened = false)
    {
        board = dzMenuArcadeGameOver::create(manager, reopened);
        EXPECT_NE(board, nullptr);
        controller.push(board);
        frame();
        return board;
    }
    // The leaderboards busy (opening), then ready after the storefront's callbacks.
    void leaderboardsBusy() { dzLeaderBoards::getInstance()->createArenaBoards(); }
    void leaderboardsReady()
    {
        leaderboardsBusy();
        // Running the storefront's callbacks completes the boards that were being created, so
        // their state becomes Ready.
        steam::Storefront::get()->runCallbacks();
        ASSERT_EQ(dzLeaderBoards::getInstance()->getState(), dzLeaderBoards::Ready);
    }
    // Null while the menu has no current cell.
    dzMenuItem* current() const { return board->menu->currentCell ? board->menu->currentCell->item : nullptr; }
    template <typename T> std::vector<T*> onBoard() const
    {
        std::vector<T*> found;
        // Only direct children of the board node are searched.
        for (Node* child : board->board->getChildren()) {
            if (auto* node = dynamic_cast<T*>(child)) {
                found.push_back(node);
            }
        }
        return found;
    }
    std::string buttonText() const { return board->leaderboardsButton->label->getString(); }

    dzGameSetup saved;
    tvtest::TempDir storefrontFolder;
    dzGmArcadeManager* manager = nullptr;
    dzMenuArcadeGameOver* board = nullptr;
};

TEST_F(dzMenuArcadeGameOverTest, BoardDropsBouncesAndSettlesBeforeItsMenuAnswers)
{
    open();
    const std::vector<std::string> played = audio.played();
    EXPECT_EQ(std::count(played.begin(), played.end(), "event:/Interface/menuBoard"), 1);
    EXPECT_TRUE(tvtest::same(board->board->getPosition(), dzMenuArcadeGameOver::kStartPosition));
    EXPECT_EQ(current(), board->retryButton);

    float highestAfterFall = 0.0f;
    // Right is tapped on each of the first 28 frames, and the menu must stay on retry. From frame
    // 19 on, the board's highest y is recorded to measure the bounce.
    for (int f = 0; f < 28; ++f) {
        tap(kDzControlMenuRight);
        EXPECT_EQ(current(), board->retryButton) << "frame " << f << ": no move during the drop";
        frame();
        if (f >= 19) {
            highestAfterFall = std::max(highestAfterFall, board->board->getPositionY());
        }
    }
    EXPECT_NEAR(highestAfterFall, 41.0f, 1.0f) << "the bounce rises 14 units";
    // After four more frames (32 in all) the board is at rest and a tap moves the selection.
    frames(4);
    EXPECT_TRUE(tvtest::same(board->board->getPosition(), dzMenuArcadeGameOver::kRestPosition));
    tap(kDzControlMenuRight);
    EXPECT_NE(current(), board->retryButton);
    EXPECT_EQ(current()->getPositionX(), 347.0f) << "the offline leaderboards button is skipped";
}

TEST_F(dzMenuArcadeGameOverTest, RowsShowTheRunOnFlipCardsFromFourTenthsOfASecond)
{
    open();
    const std::vector<dzFlipCardStripScore*> strips = onBoard<dzFlipCardStripScore>();
    const std::vector<dzFlipCardStripTime*> times = onBoard<dzFlipCardStripTime>();
    const std::vector<dzFlipCardIcon*> icons = onBoard<dzFlipCardIcon>();
    ASSERT_EQ(strips.size(), 4u);
    ASSERT_EQ(times.size(), 1u);
    // Four score strips, one time strip made of three parts, and five icons.
    ASSERT_EQ(icons.size(), 5u);
    EXPECT_EQ(strips[0]->cards.front()->big, 1);
    EXPECT_TRUE(tvtest::same(strips[0]->getPosition(), Vec2(231.0f, 193.0f)));
    EXPECT_EQ(strips[2]->caption->getString(), "Coins collected");
    EXPECT_EQ(times[0]->strips.size(), 3u);

    frames(20);
    // 20 frames is about 0.33 s, still inside the 0.4 s wait; 10 more frames pass it.
    EXPECT_EQ(strips[0]->cards.front()->getFlap(), nullptr) << "the counts wait 0.4 s";
    EXPECT_NE(icons[0]->getFlap(), nullptr) << "icons are covered while they wait";
    frames(10);
    EXPECT_NE(strips[0]->cards.front()->getFlap(), nullptr);
    frames(100);
    // Counts are left-aligned over six cards with blanks after them. The 1234567 coins do not fit
    // in six digits and show as 999999.
    EXPECT_EQ(faces(strips[0]), "15____");
    EXPECT_EQ(faces(strips[1]), "0_____");
    EXPECT_EQ(faces(strips[2]), "999999");
    std::string time;
    for (dzFlipCardStripScore* part : times[0]->strips) {
        time += faces(part);
    }
    EXPECT_EQ(time, "01:02:05");
    for (dzFlipCardIcon* icon : icons) {
        EXPECT_EQ(icon->getFlap(), nullptr);
    }
}

TEST_F(dzMenuArcadeGameOverTest, ARunBeyondTheBestBeforeItRocksTheBarrelIcon)
{
    struct Case {
        int32_t bestBefore;
        bool rocks;
    };
    // The run holds 15 barrels; the stat already shows them as the best.
    for (const Case& c : { Case { 14, true }, Case { 0, true }, Case { 15, false }, Case { 40, false },
             Case { -1, false } }) {
        SCOPED_TRACE(c.bestBefore);
        manager->bestBeforeRound = c.bestBefore;
        open();
        ASSERT_NE(board->smashedIcon, nullptr);
        EXPECT_EQ(board->smashedIcon, onBoard<dzFlipCardIcon>().front());
        Sprite* icon = board->smashedIcon->icon;
        // 41 frames are just under 0.7 s, so the icon has not turned yet.
        frames(41);
        EXPECT_EQ(icon->getRotation(), 0.0f) << "still for 0.7 s";
        float lowest = 0.0f;
        float highest = 0.0f;
        for (int f = 0; f < 60; ++f) {
            frame();
            lowest = std::min(lowest, icon->getRotation());
            highest = std::max(highest, icon->getRotation());
        }
        if (c.rocks) {
            // Turns of 12 degrees in 0.08 s, seen once a frame.
            EXPECT_GT(highest, 3.0f);
            EXPECT_LE(highest, 6.0f);
            EXPECT_LT(lowest, -3.0f);
            EXPECT_GE(lowest, -6.0f);
            // A single action is still running, so the icon keeps rocking after the sampled
            // second.
            EXPECT_EQ(icon->getNumberOfRunningActions(), 1) << "it rocks on";
        } else {
            EXPECT_EQ(highest, 0.0f);
            EXPECT_EQ(lowest, 0.0f);
        }
        // Each case clears the stack so the next one opens a fresh board.
        controller.clear();
        frame();
    }
}

TEST_F(dzMenuArcadeGameOverTest, LeaderboardsButtonFollowsTheLeaderboardsState)
{
    // No boards were ever created, so the button is disabled and reads Offline.
    open();
    EXPECT_TRUE(board->leaderboardsButton->isDisabled());
    EXPECT_EQ(buttonText(), "Offline");
    controller.clear();

    leaderboardsBusy();
    open(true);
    EXPECT_TRUE(board->leaderboardsButton->isDisabled());
    EXPECT_EQ(current(), board->retryButton) << "a disabled button is not selected when reopened";
    std::vector<std::string> texts { buttonText() };
    // Records each change of the button text over 80 frames; the dots climb to three and start
    // over while the boards stay busy.
    for (int f = 0; f < 80; ++f) {
        frame();
        if (texts.back() != buttonText()) {
            texts.push_back(buttonText());
        }
    }
    EXPECT_EQ(texts, (std::vector<std::string> { "Loading", "Loading.", "Loading..", "Loading...", "Loading",
                         "Loading.", "Loading.." }));
    // The callbacks make the boards ready; within 13 frames the button is enabled and reads
    // Leaderboards.
    steam::Storefront::get()->runCallbacks();
    frames(13);
    EXPECT_FALSE(board->leaderboardsButton->isDisabled());
    EXPECT_EQ(buttonText(), "Leaderboards");
}

TEST_F(dzMenuArcadeGameOverTest, LeaderboardsAndBackComeToAFreshBoardWithLeaderboardsSelected)
{
    leaderboardsReady();
    open();
    EXPECT_EQ(current(), board->retryButton);
    // 35 frames take the board past its drop, so its menu takes input.
    frames(35);
    tap(kDzControlMenuRight);
    ASSERT_EQ(current(), board->leaderboardsButton);
    tap(kDzControlConfirm);
    auto* leaderboards = dynamic_cast<dzMenuArcadeLeaderboards*>(controller.top());
    ASSERT_NE(leaderboards, nullptr);
    // The leaderboards screen ignores Back during its own drop-in, so 35 frames pass first.
    frames(35);
    tap(kDzControlBack);
    frame();
    auto* again = dynamic_cast<dzMenuArcadeGameOver*>(controller.top());
    ASSERT_NE(again, nullptr);
    board = again;
    // Back builds a new board in the reopened state. That board selects the leaderboards button
    // and drops in again from the start.
    EXPECT_TRUE(again->reopened);
    EXPECT_EQ(current(), again->leaderboardsButton);
    EXPECT_TRUE(tvtest::same(again->board->getPosition(), dzMenuArcadeGameOver::kStartPosition)) << "the drop runs again";
}

TEST_F(dzMenuArcadeGameOverTest, MainMenuFadesToTheHubOnTheRoundsArenaWithArcadeChosen)
{
    open();
    frames(35);
    // With the leaderboards offline, Right from retry skips that button and reaches the main-menu
    // button.
    tap(kDzControlMenuRight);
    tap(kDzControlConfirm);
    frame();
    TransitionScene* transition = nullptr;
    // incoming also hands back the transition that carries the hub scene in.
    auto* hub = incoming<dzArenaSelectScene>(&transition);
    ASSERT_NE(hub, nullptr);
    EXPECT_NE(dynamic_cast<TransitionFade*>(transition), nullptr);
    EXPECT_FLOAT_EQ(transition->getDuration(), 0.35f);
    // The hub opens on arena 1, taken from the game setup, with mode index 0 chosen.
    EXPECT_EQ(hub->getArena(), 1);
    EXPECT_EQ(hub->getModeIndex(), 0);
    EXPECT_TRUE(hub->isReturning());
}

TEST(ArcadeGameOverLoadingText, DotsCountUpToThreeAndStartOver)
{
    const std::string loading = "Loading...";
    // loadingBase drops trailing dots; a text without dots comes back unchanged.
    EXPECT_EQ(dzMenuArcadeGameOver::loadingBase(loading), "Loading");
    EXPECT_EQ(dzMenuArcadeGameOver::loadingBase("Laden"), "Laden");
    EXPECT_EQ(dzMenuArcadeGameOver::nextLoadingText("Loading", loading), "Loading.");
    EXPECT_EQ(dzMenuArcadeGameOver::nextLoadingText("Loading..", loading), "Loading...");
    // Three dots wrap back to none.
    EXPECT_EQ(dzMenuArcadeGameOver::nextLoadingText("Loading...", loading), "Loading");
    // The polled form steps through the same texts in one kept buffer.
    std::string shown = "Loading";
    std::string next;
    for (const char* expected : { "Loading.", "Loading..", "Loading...", "Loading", "Loading." }) {
        // This overload writes into next, so one buffer is reused for every step.
        dzMenuArcadeGameOver::nextLoadingText(shown, "Loading", next);
        EXPECT_EQ(next, expected);
        shown = next;
    }
}

} // namespace
