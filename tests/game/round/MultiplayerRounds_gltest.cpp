// Two-player rounds of the game's own managers through their end: the board
// each shows over the round, and where its buttons lead. With
// TOVSHOLT_SCREENSHOT_DIR set the boards are written there.

#include "engine/director/Director.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/transitions/TransitionFade.h"
#include "game/frontend/dzArenaSelectScene.h"
#include "game/frontend/dzMenuCoopButtonsGameOver.h"
#include "game/frontend/dzMenuMultiplayerType.h"
#include "game/frontend/dzMenuVersusButtonsGameOver.h"
#include "game/frontend/dzStartGame.h"
#include "game/modes/dzGmCoopKofthManager.h"
#include "game/modes/dzGmVersusButtonsManager.h"
#include "game/app/localisation/dzLocalization.h"
#include "game/app/stats/dzStats.h"
#include "game/round/dzGameModeTable.h"
#include "game/ui/dzMenu.h"
#include "game/ui/widgets/dzNumberButton.h"
#include "tests/engine/scenegraph/DrawingTestSupport.h"
#include "tests/game/round/SceneTestSupport.h"
#include "tests/support/Palette.h"
#include "tests/support/WindowPng.h"

#include <gtest/gtest.h>

namespace {

using namespace tvtest;

// The placeholder art's board colour (a gentle gradient, hence the
// tolerance), and the stage's hidden margin on each side of the 960-pixel window.
constexpr Rgba kBoardColour = tvtest::rgba(resgen::kBoard);
constexpr float kHiddenMargin = (1138.0f - 960.0f) / 2.0f;

class MultiplayerRoundTest : public SceneTest {
protected:
    // A round of the hub's set-up for the mode, with the game's managers.
    dzGameScene* startFromHub(kDzGameMode mode, kDzGameSubMode subMode, int buttons, int arena = 0)
    {
        dzGameModeTable::reset();
        const std::optional<dzGameSetup> setup = dzHubGameSetup(arena, mode, subMode, buttons);
        dzGameScene* scene = setup ? startRound(*setup, true) : nullptr;
        // The boards' texts in English, from the resources the runner found.
        dzLocalization::getInstance()->setLanguage("en");
        return scene;
    }
    void TearDown() override
    {
        SceneTest::TearDown();
        dzLocalization::resetInstance();
    }
    // Ends the round as its manager would and runs past the board's delay and drop-in.
    template <typename Board> Board* endOn(dzGameScene* scene)
    {
        scene->gameModeDidFinish(scene->modeManager, true);
        frames(15 + 32);
        return dynamic_cast<Board*>(scene->menuController.top());
    }
    // A window pixel of the board's own colour, at a board-local point off its texts.
    static bool boardShowsAt(engine::Node* board, const engine::Vec2& local)
    {
        const engine::Vec2 world = board->convertToWorldSpace(local);
        const Rgba seen = pixelAt(static_cast<int>(world.x - kHiddenMargin), static_cast<int>(world.y));
        const bool onBoard = near(seen, kBoardColour, 20);
        EXPECT_TRUE(onBoard) << int(seen[0]) << "," << int(seen[1]) << "," << int(seen[2]) << " at " << world.x << ","
                           << world.y;
        return onBoard;
    }
    static void tapControl(kDzControl control)
    {
        sendControl(control, true);
        sendControl(control, false);
    }
};

TEST_F(MultiplayerRoundTest, AVersusEndShowsItsBoardAndRetryStartsTheNextRoundAtOnceWithTheNewNumber)
{
    dzGameScene* scene = startFromHub(kDzGameModeVersus, kDzGameSubModeVersusButtons, 7);
    ASSERT_NE(scene, nullptr);
    auto* versus = dynamic_cast<dzGmVersusButtonsManager*>(scene->modeManager);
    ASSERT_NE(versus, nullptr);
    EXPECT_EQ(versus->target, 7);
    dzGmVersusButtonsManager::playerWins = { { 0, 2 }, { 1, 7 } };

    auto* board = endOn<dzMenuVersusButtonsGameOver>(scene);
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->menu->enabled);
    EXPECT_EQ(board->retryButton->value, 7);
    EXPECT_EQ(dzMenuVersusButtonsGameOver::winnerIndex(), 1);
    frames(60);
    EXPECT_TRUE(saveScreenshot("versus_board.png", 960, 640));
    EXPECT_TRUE(boardShowsAt(board->board, engine::Vec2(20.0f, 20.0f)));
    EXPECT_TRUE(boardShowsAt(board->board, engine::Vec2(440.0f, 40.0f)));

    tapControl(kDzControlMenuUp);
    tapControl(kDzControlMenuUp);
    EXPECT_EQ(board->retryButton->value, 9);
    tapControl(kDzControlConfirm);
    EXPECT_EQ(currentGameSetup.params["NumberOfButtons"].asInt(), 9);
    frame();
    dzGameScene* next = roundOnStage();
    ASSERT_NE(next, nullptr) << "the new round without a transition";
    EXPECT_NE(next, scene);
    auto* nextVersus = dynamic_cast<dzGmVersusButtonsManager*>(next->modeManager);
    ASSERT_NE(nextVersus, nullptr);
    EXPECT_EQ(nextVersus->target, 9);
    EXPECT_TRUE(dzGmVersusButtonsManager::playerWins.empty() || dzGmVersusButtonsManager::getTotalWins() == 0);
}

TEST_F(MultiplayerRoundTest, ACoopEndSavesTheBestAndItsMainMenuOpensTheHubsMultiplayerMenuOnTheArena)
{
    dzGameScene* scene = startFromHub(kDzGameModeCoop, kDzGameSubModeCoop, 0, 1);
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(dynamic_cast<dzGmCoopKofthManager*>(scene->modeManager), nullptr);
    // The storefront's stats arrive with the first frames.
    frames(2);
    dzGmCoopKofthManager::score = 4;

    auto* board = endOn<dzMenuCoopButtonsGameOver>(scene);
    ASSERT_NE(board, nullptr);
    frames(60);
    EXPECT_TRUE(saveScreenshot("coop_board.png", 960, 640));
    EXPECT_TRUE(boardShowsAt(board->board, engine::Vec2(20.0f, 20.0f)));
    dzStats* stats = dzStats::getInstance();
    EXPECT_EQ(stats->findStat("high_score_coop_buttons_arena_two")->value.asInt(), 4);
    EXPECT_FALSE(stats->isDirty()) << "saved by the stats updates since";
    // A fresh store reads the saved best back from the storefront.
    stats = dzStats::resetInstance(true);
    for (int i = 0; i < 3; ++i) {
        stats->update(0.0f);
    }
    EXPECT_EQ(stats->findStat("high_score_coop_buttons_arena_two")->value.asInt(), 4);

    tapControl(kDzControlMenuRight);
    tapControl(kDzControlConfirm);
    frames(30);
    engine::Scene* running = runningScene();
    ASSERT_NE(running, nullptr);
    auto* hub = running->getChildrenCount() > 0 ? dynamic_cast<dzArenaSelectScene*>(running->getChildren().at(0)) : nullptr;
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->currentArena, 1);
    EXPECT_NE(dynamic_cast<dzMenuMultiplayerType*>(hub->menuSceneController.top()), nullptr);
}

} // namespace
