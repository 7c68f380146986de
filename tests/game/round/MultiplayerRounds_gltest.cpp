// Two-player rounds of the game's own managers through their end: the board
// each shows over the round, and where its buttons lead. With
// TOVSHOLT_SCREENSHOT_DIR set the boards are written there.

#include "engine/director/Director.h"
#include "engine/rendering/text/Label.h"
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
#include "game/app/input/dzInputDispatcher.h"
#include "game/app/stats/dzStats.h"
#include "game/round/dzGameModeTable.h"
#include "game/ui/dzMenu.h"
#include "game/ui/widgets/dzArrowButton.h"
#include "game/ui/widgets/dzNumberButton.h"
#include "tests/engine/scenegraph/DrawingTestSupport.h"
#include "tests/game/round/SceneTestSupport.h"
#include "tests/support/MenuStage.h"
#include "tests/support/Palette.h"
#include "tests/support/WindowPng.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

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

// What a player does with the keys around the end of a versus round to 7
// buttons, on the keyboard as the game maps it (Up: player one's jump and the
// menus' up). The board drops in 0.25 s after the end and takes input 0.5 s
// later; only a press and release the number button saw after that steps it.
TEST_F(MultiplayerRoundTest, TheRematchNumberStepsOnlyForKeysPressedOnceTheBoardTakesInput)
{
    using Key = engine::EventKeyboard::KeyCode;
    // Made on each round's director.
    std::unique_ptr<dzInputDispatcher> keys;
    const auto up = [&keys](bool pressed) {
        pressed ? keys->onKeyPressed(Key::KEY_UP_ARROW, nullptr) : keys->onKeyReleased(Key::KEY_UP_ARROW, nullptr);
    };
    const auto tapKey = [&keys](Key key) {
        keys->onKeyPressed(key, nullptr);
        keys->onKeyReleased(key, nullptr);
    };
    struct Moment {
        dzGameScene* scene = nullptr;
        dzMenuVersusButtonsGameOver* board = nullptr;
    };
    struct Case {
        const char* what;
        std::function<void(Moment&)> inPlay;
        std::function<void(Moment&)> inDropIn;
        std::function<void(Moment&)> afterDropIn;
        int16_t offered;
    };
    const auto nothing = [](Moment&) {};
    const auto wheelUp = [](Moment& at) {
        dzNumberButton* button = at.board->retryButton;
        const engine::Size& size = button->getContentSize();
        tvtest::sendMouse(engine::Director::getInstance()->getEventDispatcher(),
            engine::EventMouse::MouseEventType::MOUSE_SCROLL,
            button->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)), -1.0f);
    };
    const Case cases[] = {
        { "a jump pressed and released inside the drop-in", nothing,
            [&](Moment&) {
                up(true);
                frames(9);
                up(false);
            },
            nothing, 7 },
        { "a jump pressed inside the drop-in and released after it", nothing, [&](Moment&) { up(true); },
            [&](Moment&) { up(false); }, 7 },
        { "a jump pressed in play and released after the drop-in", [&](Moment&) { up(true); }, nothing,
            [&](Moment&) { up(false); }, 7 },
        { "the wheel turned inside the drop-in", nothing, wheelUp, nothing, 7 },
        { "up pressed and released after the drop-in", nothing, nothing,
            [&](Moment&) {
                up(true);
                frames(9);
                up(false);
            },
            8 },
        { "up held on main menu and carried onto the number", nothing, nothing,
            [&](Moment& at) {
                tapKey(Key::KEY_RIGHT_ARROW);
                EXPECT_FALSE(at.board->retryButton->isSelected());
                up(true);
                tapKey(Key::KEY_LEFT_ARROW);
                EXPECT_TRUE(at.board->retryButton->upArrow->isPressed()) << "the held press shows on selection";
                up(false);
            },
            8 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Moment at;
        at.scene = startFromHub(kDzGameModeVersus, kDzGameSubModeVersusButtons, 7);
        ASSERT_NE(at.scene, nullptr);
        keys = std::make_unique<dzInputDispatcher>();
        frames(10);
        dzGmVersusButtonsManager::playerWins = { { 0, 7 }, { 1, 3 } };
        c.inPlay(at);
        frame();
        at.scene->gameModeDidFinish(at.scene->modeManager, true);
        ASSERT_TRUE(runner->runUntil(
            [&] { return (at.board = dynamic_cast<dzMenuVersusButtonsGameOver*>(at.scene->menuController.top())); },
            60));
        ASSERT_FALSE(at.board->menu->enabled) << "the board has only begun to drop in";
        c.inDropIn(at);
        ASSERT_TRUE(runner->runUntil([&] { return at.board->menu->enabled; }, 60));
        frame();
        c.afterDropIn(at);
        frames(12);
        EXPECT_EQ(at.board->retryButton->value, c.offered);
        EXPECT_EQ(at.board->retryButton->numberLabel->getString(), std::to_string(c.offered));
        tapKey(Key::KEY_SPACE);
        EXPECT_EQ(currentGameSetup.params["NumberOfButtons"].asInt(), c.offered) << "the rematch is played to it";
        frame();
        keys.reset();
    }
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
