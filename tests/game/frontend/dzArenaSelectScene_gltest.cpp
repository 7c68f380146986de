/*
 * Drives the arena-select hub through the director in the same way a player would: with taps,
 * mouse events and whole frames. It checks the selector's arena, mode and spot, the highlight
 * overlays, and the map node's zoom and focus. It also checks the transition each choice starts
 * and the game setup it fills. The fixture opens every arena in the save, and show() puts one new
 * hub alone on the stack and enters it. Tests step frames between visits so that the previous
 * hub's transitions finish before the next show().
 */
#include "game/frontend/dzArenaSelectScene.h"

#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/transitions/TransitionCrossFade.h"
#include "engine/scenegraph/transitions/TransitionFade.h"
#include "game/frontend/dzMenuCampaign.h"
#include "game/frontend/dzMenuMultiplayerType.h"
#include "game/frontend/dzMenuShop.h"
#include "game/frontend/dzStartGame.h"
#include "game/round/dzGameScene.h"
#include "game/ui/widgets/dzArenaButton.h"
#include "game/ui/widgets/dzArrowButton.h"
#include "game/ui/widgets/dzGameModeButton.h"
#include "tests/game/frontend/FrontEndTest.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SameValue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <typeinfo>

namespace {

using namespace engine;

class dzArenaSelectSceneTest : public tvtest::FrontEndTest {
protected:
    // The same stage as the decorations fixture, but with no seed and with both later arenas
    // already at 2, so no lock or unlock animation interferes.
    void SetUp() override
    {
        FrontEndTest::SetUp();
        withResidentSheets();
        FileUtils::getInstance()->setSearchPaths({ files.str(), std::string(TOVSHOLT_RESOURCES_DIR),
            std::string(TOVSHOLT_RESOURCES_DIR) + "balancing/" });
        dzGameScene::installServices();
        currentGameSetup = dzGameSetup();
        // Every arena open; the locks have tests of their own.
        dzSettingsFile* save = withSave();
        save->setInt("Arena_Two", 2);
        save->setInt("Arena_Three", 2);
    }
    void TearDown() override
    {
        // The shop test sets this shared callback; clearing it here keeps a left-over callback
        // from reaching the next test.
        shopClosedCallback = nullptr;
        FrontEndTest::TearDown();
    }

    // The hub alone on the director's stack, entered.
    dzArenaSelectScene* show(int arena, int mode, bool returning)
    {
        hub = dzArenaSelectScene::create(arena, mode, returning);
        EXPECT_NE(hub, nullptr);
        Scene* scene = Scene::create();
        scene->addChild(hub);
        _director->replaceScene(scene);
        frame();
        return hub;
    }
    int plays(const std::string& path) const
    {
        const std::vector<std::string> played = audio.played();
        return static_cast<int>(std::count(played.begin(), played.end(), path));
    }
    static std::string text(const char* key) { return dzLocalization::getInstance()->getText(key); }
    // The visible overlays, arena 0 to 2 then entrance and shop.
    std::vector<bool> overlays() const
    {
        return { hub->arenaOverlays[0]->isVisible(), hub->arenaOverlays[1]->isVisible(),
            hub->arenaOverlays[2]->isVisible(), hub->entranceOverlay->isVisible(),
            hub->shopOverlay->isVisible() };
    }
    dzArenaButton* building(int column) const
    {
        return static_cast<dzArenaButton*>(hub->menu->getChildren().at(static_cast<size_t>(column)));
    }
    // The map node's resting position; the zoomed views place it at this point plus twice the
    // focus.
    Vec2 centre() const
    {
        return Vec2(tvtest::MenuStage::kWindowWidth / 2, tvtest::MenuStage::kWindowHeight / 2);
    }

    dzArenaSelectScene* hub = nullptr;
};

TEST_F(dzArenaSelectSceneTest, FromTheMainMenuTheSelectorGlidesOntoArenaOneWithCampaign)
{
    show(0, 1, false);
    EXPECT_EQ(hub->currentArena, 0);
    EXPECT_EQ(hub->modeSelector->currentMode(), 1);
    EXPECT_EQ(hub->modeSelector->label->getString(), text("game_mode_campaign"));
    EXPECT_EQ(hub->menuSceneController.count(), 0u);
    EXPECT_FALSE(hub->zoomed);
    EXPECT_EQ(overlays(), (std::vector<bool> { true, false, false, false, false }));
    EXPECT_TRUE(tvtest::same(hub->mapNode->getPosition(), centre()));
    EXPECT_FLOAT_EQ(hub->mapNode->getScale(), 2.0f);
    EXPECT_EQ(plays("event:/Interface/gameModeSelect"), 2);
    EXPECT_EQ(loopStarts("event:/Interface/menu"), 1);
    const Vec2 start = hub->modeSelector->getPosition();
    // The selector starts away from arena one's spot and reaches (-15, 68) within 13 frames of
    // glide.
    EXPECT_FALSE(tvtest::same(start, Vec2(-15.0f, 68.0f)));
    frames(13);
    EXPECT_NEAR(hub->modeSelector->getPositionX(), -15.0f, 0.01f);
    EXPECT_NEAR(hub->modeSelector->getPositionY(), 68.0f, 0.01f);
    EXPECT_EQ(hub->getOpacity(), 255);
}

TEST_F(dzArenaSelectSceneTest, TheHighlightWalksTheBuildingsWithoutWrapping)
{
    show(0, 0, false);
    struct Step {
        kDzControl control;
        int arena;
        std::vector<bool> overlays;
        const char* title;
        Vec2 spot;
    };
    // From arena 0, left goes first to the shop and then to the entrance, and a further left stays
    // put; right walks back and stops at arena 2. On buildings the title reads arcade, because the
    // hub was opened in mode 0.
    const Step steps[] = {
        { kDzControlMenuLeft, 0, { false, false, false, false, true }, "map_arena_shop_name", { -100, 122 } },
        { kDzControlMenuLeft, 0, { false, false, false, true, false }, "button_main_menu", { -189, 28 } },
        { kDzControlMenuLeft, 0, { false, false, false, true, false }, "button_main_menu", { -189, 28 } },
        { kDzControlMenuRight, 0, { false, false, false, false, true }, "map_arena_shop_name",
            { -100, 122 } },
        { kDzControlMenuRight, 0, { true, false, false, false, false }, "game_mode_arcade", { -15, 68 } },
        { kDzControlMenuRight, 1, { false, true, false, false, false }, "game_mode_arcade", { 98, 113 } },
        { kDzControlMenuRight, 2, { false, false, true, false, false }, "game_mode_arcade", { 188, 46 } },
        { kDzControlMenuRight, 2, { false, false, true, false, false }, "game_mode_arcade", { 188, 46 } },
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        const Step& step = steps[i];
        tap(step.control);
        // Fifteen frames let each glide end before the spot is checked.
        frames(15);
        EXPECT_EQ(hub->currentArena, step.arena) << i;
        EXPECT_EQ(overlays(), step.overlays) << i;
        EXPECT_EQ(hub->modeSelector->label->getString(), text(step.title)) << i;
        EXPECT_NEAR(hub->modeSelector->getPositionX(), step.spot.x, 0.01f) << i;
        EXPECT_NEAR(hub->modeSelector->getPositionY(), step.spot.y, 0.01f) << i;
    }
    // On a building the selector is locked: up and down change nothing.
    tap(kDzControlMenuLeft);
    tap(kDzControlMenuLeft);
    tap(kDzControlMenuLeft);
    tap(kDzControlMenuUp);
    EXPECT_EQ(hub->modeSelector->currentMode(), 0);
}

TEST_F(dzArenaSelectSceneTest, BackZoomsInOnTheGateAndCrossFadesToTheMainMenu)
{
    show(1, 0, false);
    tap(kDzControlBack);
    // One frame starts the zoom on the gate; the menu is switched off at once, so presses made
    // during the zoom do nothing.
    frame();
    EXPECT_TRUE(hub->zoomed);
    EXPECT_FALSE(hub->menu->enabled);
    EXPECT_EQ(incoming<dzMainMenuScene>(), nullptr) << "not before the zoom ends";
    // Once the zoom has ended the cross-fade to the main menu is started. The map ends at scale
    // 5.6 and at an offset of (860, 150), twice (430, 75).
    frames(18);
    TransitionScene* transition = nullptr;
    ASSERT_NE(incoming<dzMainMenuScene>(&transition), nullptr);
    EXPECT_EQ(typeid(*transition), typeid(TransitionCrossFade));
    EXPECT_FLOAT_EQ(transition->getDuration(), 0.35f);
    EXPECT_FLOAT_EQ(hub->mapNode->getScale(), 5.6f);
    EXPECT_TRUE(tvtest::same(hub->mapNode->getPosition(), centre() + Vec2(860.0f, 150.0f)));
    // Once the hub has gone, no building's press reaches it any more.
    EXPECT_TRUE(static_cast<bool>(dzArenaButton::onPressedChanged));
    // After 30 more frames the transition has finished and the hub is gone, so the static press
    // callback it set has been cleared.
    frames(30);
    EXPECT_FALSE(static_cast<bool>(dzArenaButton::onPressedChanged));
}

TEST_F(dzArenaSelectSceneTest, ReturningReopensTheModesMenuZoomedInOnThePlayedArena)
{
    struct Case {
        int arena;
        int mode;
        bool zoomed;
        Vec2 focus;
    };
    const Case cases[] = {
        { 1, 1, true, { -250, -105 } },
        { 2, 2, true, { -430, 75 } },
        { 2, 0, false, { 0, 0 } },
    };
    for (const Case& c : cases) {
        show(c.arena, c.mode, true);
        EXPECT_EQ(hub->zoomed, c.zoomed) << c.mode;
        EXPECT_EQ(hub->currentArena, c.arena);
        EXPECT_FLOAT_EQ(hub->mapNode->getScale(), c.zoomed ? 5.6f : 2.0f) << c.mode;
        // The focus is scaled by the rest scale 2; for example (-250, -105) puts the map at the
        // centre plus (-500, -210).
        EXPECT_TRUE(tvtest::same(hub->mapNode->getPosition(), centre() + c.focus * 2.0f)) << c.mode;
        EXPECT_EQ(hub->modeSelector->currentMode(), c.mode);
        dzMenuScene* top = hub->menuSceneController.top();
        EXPECT_EQ(top != nullptr && dynamic_cast<dzMenuCampaign*>(top) != nullptr, c.mode == 1);
        EXPECT_EQ(top != nullptr && dynamic_cast<dzMenuMultiplayerType*>(top) != nullptr, c.mode == 2);
        frames(20);
    }
    // Back from the reopened screen zooms out; the buildings wake 0.1 s after the zoom.
    show(1, 1, true);
    // Back closes the reopened list and starts the zoom out at once.
    hub->onBack();
    EXPECT_EQ(hub->menuSceneController.count(), 0u);
    EXPECT_FALSE(hub->zoomed);
    frames(19);
    EXPECT_FLOAT_EQ(hub->mapNode->getScale(), 2.0f);
    EXPECT_FALSE(hub->menu->enabled);
    // 25 frames in all: the zoom out has ended by frame 19, and the buildings are enabled about
    // six frames (0.1 s) later.
    frames(6);
    EXPECT_TRUE(hub->menu->enabled);
    EXPECT_TRUE(hub->modeSelector->isVisible());
}

TEST_F(dzArenaSelectSceneTest, TheShopOpensAfterItsZoomAndItsBackReturnsToTheMap)
{
    show(0, 1, false);
    // One press left from arena 0 highlights the shop, so the confirm starts the shop's zoom.
    tap(kDzControlMenuLeft);
    frame();
    tap(kDzControlConfirm);
    frame();
    EXPECT_TRUE(hub->zoomed);
    // A second confirm during the zoom must not open a second shop.
    tap(kDzControlConfirm);
    frames(16);
    ASSERT_EQ(hub->menuSceneController.count(), 1u) << "one shop for two confirms";
    EXPECT_NE(dynamic_cast<dzMenuShop*>(hub->menuSceneController.top()), nullptr);
    EXPECT_TRUE(static_cast<bool>(shopClosedCallback));
    frames(4);
    // The shop's focus is (283, -130), scaled by 2.
    EXPECT_TRUE(tvtest::same(hub->mapNode->getPosition(), centre() + Vec2(566.0f, -260.0f)));

    // The shop's board takes input once it has dropped in.
    frames(30);
    // Back closes the shop, which clears its closed callback and starts the zoom back to the map's
    // rest position.
    tap(kDzControlBack);
    EXPECT_EQ(hub->menuSceneController.count(), 0u);
    EXPECT_FALSE(static_cast<bool>(shopClosedCallback));
    EXPECT_FALSE(hub->zoomed);
    frames(30);
    EXPECT_TRUE(hub->menu->enabled);
    EXPECT_TRUE(tvtest::same(hub->mapNode->getPosition(), centre()));
}

TEST_F(dzArenaSelectSceneTest, PressingABuildingPressesTheSelectorAndOnlyDrawnPixelsTakeTheMouse)
{
    show(0, 0, false);
    frames(15);
    dzArenaButton* arena = building(3);
    // A corner of the building's rectangle is transparent, its middle drawn.
    const Vec2 middle = arena->convertToWorldSpace(
        Vec2(arena->getContentSize().width / 2, arena->getContentSize().height / 2));
    // Pixel (1, 1) of the building is transparent, so neither the hover nor the press may reach
    // the building.
    const Vec2 corner = arena->convertToWorldSpace(Vec2(1.0f, 1.0f));
    tvtest::sendMouse(_director->getEventDispatcher(), EventMouse::MouseEventType::MOUSE_MOVE, corner);
    EXPECT_EQ(hub->currentArena, 0);
    tvtest::sendMouse(_director->getEventDispatcher(), EventMouse::MouseEventType::MOUSE_DOWN, corner);
    EXPECT_FALSE(arena->isPressed());
    EXPECT_FALSE(hub->modeSelector->isPressed());

    // Hovering over a drawn pixel of column 3 selects arena index 1.
    tvtest::sendMouse(_director->getEventDispatcher(), EventMouse::MouseEventType::MOUSE_MOVE, middle);
    EXPECT_EQ(hub->currentArena, 1);
    tvtest::sendMouse(_director->getEventDispatcher(), EventMouse::MouseEventType::MOUSE_DOWN, middle);
    EXPECT_TRUE(arena->isPressed());
    EXPECT_TRUE(hub->modeSelector->isPressed());
    // Releasing the press confirms arcade on that arena, and the round's transition begins within
    // the next frame.
    tvtest::sendMouse(_director->getEventDispatcher(), EventMouse::MouseEventType::MOUSE_UP, middle);
    EXPECT_FALSE(hub->modeSelector->isPressed());
    frame();
    // Arcade on arena 2 (index 1) started.
    TransitionScene* transition = nullptr;
    EXPECT_NE(incoming<dzGameScene>(&transition), nullptr);
    EXPECT_EQ(currentGameSetup.arena, 1);
}

TEST_F(dzArenaSelectSceneTest, ConfirmOnArenaThreeWithArcadeFadesIntoItsRound)
{
    show(0, 1, false);
    tap(kDzControlMenuRight);
    tap(kDzControlMenuRight);
    // Two presses right reach arena 2, and down moves from mode 1 to arcade (mode 0).
    tap(kDzControlMenuDown);
    frames(15);
    EXPECT_EQ(hub->modeSelector->currentMode(), 0);
    // Cleared so that only the confirm's audio calls are searched.
    audio.clear();
    tap(kDzControlConfirm);
    frame();
    TransitionScene* transition = nullptr;
    ASSERT_NE(incoming<dzGameScene>(&transition), nullptr);
    EXPECT_EQ(typeid(*transition), typeid(TransitionFade));
    EXPECT_FLOAT_EQ(transition->getDuration(), 0.2f);
    EXPECT_EQ(currentGameSetup.arena, 2);
    EXPECT_EQ(currentGameSetup.gameMode, kDzGameModeArcade);
    EXPECT_EQ(currentGameSetup.params.at("identifier").asString(), "ARCADE_ARENA_THREE");
    // A StopAllLoops call with no name is what stops the menu music.
    const auto stop = std::find_if(audio.calls.begin(), audio.calls.end(), [](const dzAudioCall& call) {
        return call.kind == dzAudioCall::Kind::StopAllLoops && call.name.empty();
    });
    EXPECT_NE(stop, audio.calls.end()) << "the menu music stops";
}

TEST_F(dzArenaSelectSceneTest, StartGameFillsTheSetupAndLeadsToTheRoundOrTheAct)
{
    show(1, 0, false);
    hub->startGame(kDzGameModeVersus, kDzGameSubModeVersusButtons, 5);
    EXPECT_EQ(currentGameSetup.params.at("NumberOfButtons").asInt(), 5);
    // Twenty frames let the transition run before the next show() replaces the scene.
    frames(20);
    show(1, 0, false);
    hub->startGame(kDzGameModeCoop, kDzGameSubModeCoop, 0);
    EXPECT_EQ(currentGameSetup.gameMode, kDzGameModeCoop);
    EXPECT_EQ(currentGameSetup.params.count("NumberOfButtons"), 0u) << "the params are replaced whole";
    frames(20);

    // A mode outside 0 to 3 starts nothing.
    show(0, 0, false);
    tvtest::LogCapture log;
    const dzGameSetup kept = currentGameSetup;
    // Mode 4 lies outside the range; the setup is kept unchanged and only the log line is written.
    hub->startGame(static_cast<kDzGameMode>(4), kDzGameSubModeUnknown, 0);
    frame();
    EXPECT_EQ(incoming<Node>(), nullptr);
    EXPECT_EQ(currentGameSetup.arena, kept.arena);
    EXPECT_EQ(log.count("startGame: no round"), 1);
    frames(20);

    // Challenge 1 plays its arena's act first, over 2.0 s; the setup stays.
    show(2, 1, false);
    const dzGameSetup before = currentGameSetup;
    hub->startGame(kDzGameModeCampaign, kDzGameSubModeUnknown, 1);
    frame();
    TransitionScene* transition = nullptr;
    ASSERT_NE(incoming<Node>(&transition), nullptr);
    EXPECT_FLOAT_EQ(transition->getDuration(), 2.0f);
    EXPECT_EQ(currentGameSetup.gameMode, before.gameMode);
    // 130 frames cover the act's 2.0 s transition, which is 120 frames.
    frames(130);

    // Other challenges come from the challenge table straight into the round.
    show(2, 1, false);
    // Any challenge other than 1 loads its entry from the challenge table and fades in 0.2 s.
    hub->startGame(kDzGameModeCampaign, kDzGameSubModeUnknown, 4);
    frame();
    ASSERT_NE(incoming<dzGameScene>(&transition), nullptr);
    EXPECT_FLOAT_EQ(transition->getDuration(), 0.2f);
    EXPECT_EQ(currentGameSetup.gameMode, kDzGameModeCampaign);
    EXPECT_EQ(currentGameSetup.arena, 2);
    EXPECT_EQ(currentGameSetup.params.at("challengeNum").asInt(), 4);
    frames(20);
}

} // namespace
