// The end of a real arcade round: the game-over board drops in over the
// arena, answers only once it has settled, and leads to a new round, the hub
// or the leaderboards with the storefront's scripted entries. Screenshots
// (TOVSHOLT_SCREENSHOT_DIR) are checked by pixel probes on the buttons.
#include "engine/foundation/io/FileUtils.h"
#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/transitions/TransitionFade.h"
#include "game/app/localisation/dzLocalization.h"
#include "game/app/stats/dzLeaderBoards.h"
#include "game/frontend/dzArenaSelectScene.h"
#include "game/frontend/dzMenuArcadeGameOver.h"
#include "game/frontend/dzMenuArcadeLeaderboards.h"
#include "game/ui/dzMenu.h"
#include "game/ui/widgets/dzBigButton.h"
#include "platform/steam/Storefront.h"
#include "platform/steam/UserStats.h"
#include "tests/engine/scenegraph/DrawingTestSupport.h"
#include "tests/game/round/SceneTestSupport.h"
#include "tests/support/Palette.h"
#include "tests/support/WindowPng.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using tvtest::Rgba;

// The placeholder looks of a selected and a resting big button.
constexpr Rgba kSelected = tvtest::rgba(resgen::kSelected);
// Both looks are compared with a tolerance of 20 per channel in looks().
constexpr Rgba kResting = tvtest::rgba(resgen::kNormal);

// The leaderboards test checks the button label against the English text "Leaderboards".
class ArcadeGameOverRoundTest : public tvtest::InEnglish<tvtest::SceneTest> {
protected:
    // An arcade round in which player one grabs one barrel and falls out;
    // the board on the scene's stack once it is pushed, or null.
    dzMenuArcadeGameOver* playToGameOver()
    {
        // Each call resets the mode table and reloads card states, so the second round in the
        // retry test starts from the same footing as the first.
        dzGameModeTable::reset();
        dzCardCatalogue::getInstance()->loadStates();
        scene = start(kDzGameModeArcade);
        auto* arcade = scene ? dynamic_cast<dzGmArcadeManager*>(scene->modeManager) : nullptr;
        if (!arcade) {
            ADD_FAILURE() << "no arcade round";
            return nullptr;
        }
        // Puts an entry for user 42, named "Rival" below, on the arena-one board, so the
        // leaderboards view has a rival to list above the player.
        steam::Storefront::get()->userStats().addLeaderboardEntry("ArcadeArenaOne", 42, 30, false);
        steam::Storefront::get()->setPersonaName(42, "Rival");
        dzPickupsController& pickups = scene->entityWorld.pickupsController;
        // Waits up to 120 frames for the first barrel, then moves player one onto it to grab it.
        if (!runner->runUntil([&] { return !pickups.getBarrels().empty(); }, 120)) {
            ADD_FAILURE() << "no barrel";
            return nullptr;
        }
        runner->placePlayer(0, pickups.getBarrels().front()->getPosition());
        runner->runUntil([&] { return arcade->barrelsGrabbed == 1; }, 60);
        // A point below the arena, so the player falls out and the round ends; up to 240 frames
        // are allowed for the board to show.
        runner->placePlayer(0, engine::Vec2(480.0f, -60.0f));
        runner->runUntil([&] { return board() != nullptr; }, 240);
        return board();
    }
    dzMenuArcadeGameOver* board() const
    {
        // Null unless the top of the menu stack is the arcade game-over board.
        return scene ? dynamic_cast<dzMenuArcadeGameOver*>(scene->menuController.top()) : nullptr;
    }
    static dzMenuItem* current(const dzMenuArcadeGameOver* shown)
    {
        return shown->menu->currentCell ? shown->menu->currentCell->item : nullptr;
    }
    void tap(kDzControl control)
    {
        // Press and release, then one frame so the menu handles the input.
        dzInputDispatcher::dispatchControl(control, true, 0);
        dzInputDispatcher::dispatchControl(control, false, 0);
        runner->runFrames(1);
    }
    // The colour of a button's face left of its text, as drawn.
    static Rgba faceOf(const dzBigButton* button)
    {
        const engine::Vec2 world = button->convertToWorldSpace(engine::Vec2(12.0f, 20.0f));
        // The window shows the middle 960 points of a wider stage, so half the extra width is
        // taken off x; a 1136-wide window gives 88.
        const float hidden = (engine::Director::getInstance()->getWinSize().width - 960.0f) * 0.5f;
        return tvtest::pixelAt(static_cast<int>(world.x - hidden), static_cast<int>(world.y));
    }
    static ::testing::AssertionResult looks(const dzBigButton* button, const Rgba& expected)
    {
        const Rgba seen = faceOf(button);
        if (tvtest::near(seen, expected, 20)) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
            << int(seen[0]) << "," << int(seen[1]) << "," << int(seen[2]) << " is not " << int(expected[0]) << ","
            << int(expected[1]) << "," << int(expected[2]);
    }

    dzGameScene* scene = nullptr;
};

TEST_F(ArcadeGameOverRoundTest, BoardDropsInAndItsMenuAnswersOnlyAfterTheDrop)
{
    dzMenuArcadeGameOver* shown = playToGameOver();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->board->getPositionY(), dzMenuArcadeGameOver::kStartPosition.y);
    float lowest = 1000.0f;
    float highestAfter = 0.0f;
    // For 28 frames of the drop every MenuRight tap is ignored, so retry stays selected. Heights
    // within 0.5 of the lowest so far count as the fall; anything higher after that is the bounce.
    for (int f = 0; f < 28; ++f) {
        tap(kDzControlMenuRight);
        ASSERT_EQ(current(shown), shown->retryButton) << "frame " << f;
        const float y = shown->board->getPositionY();
        if (y < lowest + 0.5f) {
            lowest = std::min(lowest, y);
        } else {
            highestAfter = std::max(highestAfter, y);
        }
    }
    // The board falls to 27, bounces up to about 41, then settles back at 27.
    EXPECT_NEAR(lowest, 27.0f, 0.5f);
    EXPECT_NEAR(highestAfter, 41.0f, 1.0f) << "the bounce rises 14 units";
    runner->runFrames(120);
    EXPECT_EQ(shown->board->getPositionY(), 27.0f);
    EXPECT_TRUE(tvtest::saveScreenshot("arcade_game_over.png", 960, 640));
    EXPECT_TRUE(looks(shown->retryButton, kSelected));

    // Once settled the board answers, so the same tap now moves the selection off retry.
    tap(kDzControlMenuRight);
    EXPECT_NE(current(shown), shown->retryButton);
    // One more frame so the screenshot shows the new selection.
    runner->runFrames(1);
    EXPECT_TRUE(tvtest::saveScreenshot("arcade_game_over_moved.png", 960, 640));
    EXPECT_TRUE(looks(shown->retryButton, kResting));
    EXPECT_TRUE(looks(static_cast<dzBigButton*>(current(shown)), kSelected));
}

TEST_F(ArcadeGameOverRoundTest, RetryStartsTheNextRoundAtOnceAndMainMenuFadesToTheHub)
{
    dzMenuArcadeGameOver* shown = playToGameOver();
    ASSERT_NE(shown, nullptr);
    // 40 frames let the board settle so the confirm is taken.
    runner->runFrames(40);
    engine::Scene* before = runningScene();
    tap(kDzControlConfirm);
    runner->runFrames(1);
    engine::Scene* next = runningScene();
    // Retry puts a new game scene straight on stage, with no transition scene between.
    ASSERT_NE(next, before);
    EXPECT_EQ(next->getName(), "dzGameScene") << "no transition before the new round";

    shown = playToGameOver();
    ASSERT_NE(shown, nullptr);
    runner->runFrames(40);
    // Selects the last cell, which this test treats as the main menu button.
    shown->menu->selectItem(shown->menu->cells.back()->item);
    tap(kDzControlConfirm);
    // Leaving for the hub goes through a 0.35-second fade whose incoming scene holds the arena
    // select scene, set to arena 0 and mode 0.
    auto* fade = dynamic_cast<engine::TransitionFade*>(runningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.35f);
    auto* hub = dynamic_cast<dzArenaSelectScene*>(fade->getInScene()->getChildren().at(0));
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->getArena(), 0);
    EXPECT_EQ(hub->getModeIndex(), 0);
}

TEST_F(ArcadeGameOverRoundTest, LeaderboardsShowTheStorefrontsEntriesOnceReady)
{
    dzMenuArcadeGameOver* shown = playToGameOver();
    ASSERT_NE(shown, nullptr);
    // The leaderboards button stays disabled until the board is ready; up to 600 frames are
    // allowed, and a failure prints the label it showed.
    ASSERT_TRUE(runner->runUntil([&] { return !shown->leaderboardsButton->isDisabled(); }, 600))
        << shown->leaderboardsButton->label->getString();
    EXPECT_EQ(shown->leaderboardsButton->label->getString(), "Leaderboards");
    runner->runFrames(30);
    // One MenuRight from retry reaches the leaderboards button.
    tap(kDzControlMenuRight);
    ASSERT_EQ(current(shown), shown->leaderboardsButton);
    tap(kDzControlConfirm);
    auto* leaderboards = dynamic_cast<dzMenuArcadeLeaderboards*>(scene->menuController.top());
    ASSERT_NE(leaderboards, nullptr);
    // 120 frames let the entries arrive and the view lay them out.
    runner->runFrames(120);
    EXPECT_TRUE(tvtest::saveScreenshot("arcade_leaderboards.png", 960, 640));
    // The first view with entries lists the rival above the player's own run.
    std::vector<std::string> names;
    bool ownSeen = false;
    // Only visible rows count; the rival must come first and the player's own row must be among
    // them.
    for (auto* row : leaderboards->rows) {
        if (row->isVisible()) {
            names.push_back(row->nameLabel->getString());
            ownSeen |= row->isOwn;
        }
    }
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "Rival");
    EXPECT_TRUE(ownSeen);

    // Back returns to a reopened game-over board with the leaderboards button still selected.
    tap(kDzControlBack);
    auto* again = dynamic_cast<dzMenuArcadeGameOver*>(scene->menuController.top());
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->reopened);
    EXPECT_EQ(current(again), again->leaderboardsButton);
}

} // namespace
