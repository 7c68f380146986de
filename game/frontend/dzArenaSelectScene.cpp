/*
 * Builds and runs the arena-select hub. init loads the hub's sheet, then makes the five overlays,
 * the mode selector and a five-column menu of map buttons, wires each button's select and activate
 * callbacks, centres the map, and finally calls buildMapDecorations and showArenaLock. Selecting a
 * building moves the selector there and leaves only that building's overlay visible. Activating
 * one either starts a round, or zooms the map through startZoom and pushes a campaign, multiplayer
 * or shop screen onto menuSceneController. The zoomed flag stops zooms from stacking, the
 * controller's count decides what back does, and callbackOwner ties the static button and shop
 * callbacks to the live hub so the destructor can clear them.
 */
#include "game/frontend/dzArenaSelectScene.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scenegraph/ActionInstant.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/SpriteFrameCache.h"
#include "engine/scenegraph/actions/ActionEase.h"
#include "engine/scenegraph/actions/ActionInterval.h"
#include "engine/scenegraph/actions/FadeTo.h"
#include "engine/scenegraph/actions/MoveBy.h"
#include "engine/scenegraph/actions/ScaleTo.h"
#include "engine/scenegraph/actions/Sequence.h"
#include "engine/scenegraph/actions/Spawn.h"
#include "game/frontend/dzMenuCampaign.h"
#include "game/frontend/dzMenuMultiplayerType.h"
#include "game/frontend/dzMenuShop.h"
#include "game/frontend/dzSceneChange.h"
#include "game/frontend/dzStartGame.h"
#include "game/modes/dzGmChallengeManager.h"
#include "game/ui/dzMainMenuScene.h"
#include "game/ui/dzMenu.h"
#include "game/ui/widgets/dzArenaButton.h"
#include "game/ui/widgets/dzGameModeButton.h"

namespace {

// The overlays and the selector share z 400 in the map node, and the clouds sit one above them so
// they cover both.
constexpr int32_t kOverlayZ = 400;
constexpr int32_t kCloudZ = 401;
// The shop opens 0.25 s after its zoom starts, while the 0.3 s zoom is still running.
constexpr float kShopOpenDelay = 0.25f;
// The pause after a zoom-out ends and before the menu takes input again.
constexpr float kMenuWakeDelay = 0.1f;
constexpr float kRibbonFadeSeconds = 0.25f;

// Where the map centres on while zoomed in on an arena.
const engine::Vec2 kArenaFocus[] = { { 39.0f, 15.0f }, { -250.0f, -105.0f }, { -430.0f, 75.0f } };
// Map-space focus points for startZoom, which moves the map to centre + focus * kMapScale; for the
// shop that is centre + (566, -260).
const engine::Vec2 kShopFocus { 283.0f, -130.0f };
const engine::Vec2 kEntranceFocus { 430.0f, 75.0f };

// The sheets a round leaves loaded.
const char* const kRoundSheets[] = {
    "spritesheets/menu/TVL_menu_card_shuffle.plist",
    "spritesheets/backgrounds/TVL_background_arena_1.plist",
    "spritesheets/backgrounds/TVL_background_arena_2.plist",
    "spritesheets/backgrounds/TVL_background_arena_3.plist",
    "spritesheets/director/TVL_gonzo.plist",
};

// The hub whose selector the arena buttons' pressed callback and the shop's
// closed callback reach; they are emptied when it goes, so no later button or
// shop calls into a destroyed hub.
const dzArenaSelectScene* callbackOwner = nullptr;

// One menu column: its x in map space and a factory. A plain function pointer works because the
// lambdas in init capture nothing.
struct MapButton {
    float x;
    dzArenaButton* (*make)();
};

} // namespace

// If init fails, the raw object is deleted before autorelease, so a half-built layer never reaches
// the pool.
dzArenaSelectScene* dzArenaSelectScene::create(int32_t arena, int32_t modeIndex, bool returning)
{
    auto* hub = new dzArenaSelectScene();
    if (!hub->init(arena, modeIndex, returning)) {
        delete hub;
        return nullptr;
    }
    hub->autorelease();
    return hub;
}

std::string dzArenaSelectScene::getGameModeName(int modeIndex)
{
    return dzGameModeButton::modeName(modeIndex);
}

// Arenas 0 to 2 are looked up by index, and kEntrance (3) and kShop (4) by enum value; any other
// value gives the map origin.
engine::Vec2 dzArenaSelectScene::selectorSpot(int building)
{
    switch (building) {
    case 0:
        return { -15.0f, 68.0f };
    case 1:
        return { 98.0f, 113.0f };
    case 2:
        return { 188.0f, 46.0f };
    case kEntrance:
        // Here the selector's board, with its widest caption, still rests inside
        // the visible 960 points.
        return { -189.0f, 28.0f };
    case kShop:
        return { -100.0f, 122.0f };
    default:
        return { 0.0f, 0.0f };
    }
}

// Input is restored first, so a hub destroyed mid-unlock does not leave the dispatcher off. The
// static callbacks are cleared only when this hub installed them last, so a newer hub's callbacks
// survive an older hub's destruction.
dzArenaSelectScene::~dzArenaSelectScene()
{
    releaseUnlockInput();
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheet);
    getEventDispatcher()->removeEventListenersForTarget(this, false);
    if (callbackOwner == this) {
        callbackOwner = nullptr;
        dzArenaButton::onPressedChanged = nullptr;
        shopClosedCallback = nullptr;
    }
}

bool dzArenaSelectScene::init(int32_t arena, int32_t modeIndex, bool returning)
{
    // The sheet must be loaded before any createWithSpriteFrameName below; the destructor removes
    // it again.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet, false);
    if (!initWithColor(engine::Color4B(0, 0, 0, 255))) {
        return false;
    }
    _arena = arena;
    _modeIndex = modeIndex;
    _returning = returning;
    // Challenges are loaded here because showArenaLock reads arena states at the end of init.
    dzGmChallengeManager::loadChallenges();
    menuSceneController.init(this, 1);
    zoomed = false;
    currentArena = arena;
    newOfferRibbon = nullptr;

    // Everything on the map is a child of this one node, so a zoom only moves and scales mapNode.
    mapNode = engine::Node::create();
    mapNode->setScale(kMapScale);
    addChild(mapNode, 0);

    entranceOverlay = engine::Sprite::createWithSpriteFrameName("TVL_levelselect_entrance_overlay.png");
    shopOverlay = engine::Sprite::createWithSpriteFrameName("TVL_levelselect_shop_overlay.png");
    for (int i = 0; i < 3; ++i) {
        arenaOverlays[static_cast<size_t>(i)] = engine::Sprite::createWithSpriteFrameName(
            "TVL_levelselect_" + std::to_string(i + 1) + "_overlay.png");
    }
    // Gathering the overlays gives one null check and one opacity setting for all five; any
    // missing frame fails init.
    const std::array<engine::Sprite*, 5> overlays { arenaOverlays[0], arenaOverlays[1], arenaOverlays[2],
        entranceOverlay, shopOverlay };
    for (engine::Sprite* overlay : overlays) {
        if (!overlay) {
            return false;
        }
        overlay->setOpacity(kOverlayOpacity);
    }

    modeSelector = dzGameModeButton::create(modeIndex);
    if (!modeSelector) {
        return false;
    }
    modeSelector->setOnActivate([this](dzMenuItem*) { onSelectorActivated(); });
    // Static, shared by every arena button: a press shows the pressed look on the selector.
    // callbackOwner records which hub installed it.
    dzArenaButton::onPressedChanged = [this](bool pressed) { modeSelector->setPressed(pressed); };
    callbackOwner = this;

    // Columns run entrance, shop, arena 0, 1, 2, left to right. Each x is in map space and each
    // index is also the button's menu cell column.
    const MapButton buttons[] = {
        { -200.0f, [] { return static_cast<dzArenaButton*>(dzArenaButtonEntrance::create()); } },
        { -103.0f, [] { return static_cast<dzArenaButton*>(dzArenaButtonShop::create()); } },
        { 4.0f, [] { return dzArenaButton::create(0); } },
        { 107.0f, [] { return dzArenaButton::create(1); } },
        { 200.0f, [] { return dzArenaButton::create(2); } },
    };
    menu = dzMenu::create();
    if (!menu) {
        return false;
    }
    menu->wrapColumns = false;
    menu->swallowEvents = false;
    // The buttons are kept by column so their callbacks can be wired after all five are in the
    // menu.
    std::array<dzArenaButton*, 5> made {};
    for (int column = 0; column < 5; ++column) {
        dzArenaButton* button = buttons[column].make();
        if (!button) {
            return false;
        }
        button->setPositionX(buttons[column].x);
        menu->addItem(button, { { column, 0 } });
        made[static_cast<size_t>(column)] = button;
    }
    // The menu selects its first item as it is added; the selector follows
    // the highlight only from the arena's selection on.
    made[0]->setOnSelect([this](dzMenuItem*) { onEntranceSelected(); });
    // Entrance activation zooms to the gate; shop activation runs the shop sequence.
    made[0]->setOnActivate([this](dzMenuItem*) { onEntranceActivated(); });
    made[1]->setOnSelect([this](dzMenuItem*) { onShopSelected(); });
    made[1]->setOnActivate([this](dzMenuItem*) { onShopActivated(); });
    // Arena buttons sit in columns 2 to 4. arenaIndex is captured by value, so each lambda selects
    // its own arena.
    for (int arenaIndex = 0; arenaIndex < 3; ++arenaIndex) {
        dzArenaButton* button = made[static_cast<size_t>(arenaIndex) + 2];
        button->setOnSelect([this, arenaIndex](dzMenuItem*) { selectArena(arenaIndex, false); });
        button->setOnActivate([this](dzMenuItem*) { onSelectorActivated(); });
    }
    // The cell column is arena + 2, so arena 1 selects column 3.
    menu->selectCell({ arena + 2, 0 });
    menu->setBackItem(made[0]);

    for (engine::Sprite* overlay : overlays) {
        mapNode->addChild(overlay, kOverlayZ);
    }
    mapNode->addChild(modeSelector, kOverlayZ);
    mapNode->addChild(menu, 0);
    mapNode->setPosition(layerCentre());

    if (engine::Sprite* clouds
        = engine::Sprite::createWithSpriteFrameName("TVL_levelselect_cloud_only.png")) {
        clouds->setPosition(0.0f, 0.0f);
        mapNode->addChild(clouds, kCloudZ);
    }
    buildMapDecorations();

    // When returning with campaign or multiplayer, the map snaps to the zoomed view without
    // animation, that mode's menu is pushed, and the selector is placed directly. Otherwise the
    // selector glides to the arena.
    if (returning && modeIndex != 0) {
        zoomIn(true);
        if (modeIndex == 1) {
            openCampaignMenu();
        } else {
            openMultiplayerMenu();
        }
        selectArena(arena, true);
    } else {
        selectArena(arena, false);
    }
    // Only arenas 1 and 2 (columns 3 and 4) can be locked. This runs last, so an unlock's zoomOut
    // and onBack act on the view just built.
    showArenaLock(made[3], 1);
    showArenaLock(made[4], 2);
    return true;
}

engine::Vec2 dzArenaSelectScene::layerCentre() const
{
    return engine::Vec2(getContentSize().width / 2.0f, getContentSize().height / 2.0f);
}

void dzArenaSelectScene::onEnter()
{
    engine::LayerColor::onEnter();
    dzMainMenuScene::startMenuMusic();
}

// A finished transition re-enables input, so while an unlock runs it is switched off again.
void dzArenaSelectScene::onEnterTransitionDidFinish()
{
    engine::LayerColor::onEnterTransitionDidFinish();
    if (unlockRunning) {
        // The finished transition enabled input again.
        getEventDispatcher()->setEnabled(false);
    }
    for (const char* sheet : kRoundSheets) {
        engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(sheet);
    }
}

// Input is restored before the base exit, so leaving mid-unlock does not keep the dispatcher off.
void dzArenaSelectScene::onExit()
{
    releaseUnlockInput();
    engine::LayerColor::onExit();
}

// Passing null hides all five overlays.
void dzArenaSelectScene::showOnlyOverlay(engine::Sprite* shown)
{
    for (engine::Sprite* overlay :
        { arenaOverlays[0], arenaOverlays[1], arenaOverlays[2], entranceOverlay, shopOverlay }) {
        overlay->setVisible(overlay == shown);
    }
}

// An arena outside 0 to 2 hides every overlay. A locked selector gets its mode caption back in
// place of the entrance or shop caption. immediate snaps the selector instead of moving it.
void dzArenaSelectScene::selectArena(int arena, bool immediate)
{
    showOnlyOverlay(arena >= 0 && arena < 3 ? arenaOverlays[static_cast<size_t>(arena)] : nullptr);
    currentArena = arena;
    if (modeSelector->isLocked()) {
        modeSelector->restoreModeTitle();
    }
    if (immediate) {
        modeSelector->setPosition(selectorSpot(arena));
    } else {
        modeSelector->moveTo(selectorSpot(arena));
    }
}

// currentArena is left unchanged, so a later zoomIn still focuses on the last arena selected.
void dzArenaSelectScene::onEntranceSelected()
{
    modeSelector->showMainMenuTitle();
    modeSelector->moveTo(selectorSpot(kEntrance));
    showOnlyOverlay(entranceOverlay);
}

void dzArenaSelectScene::onShopSelected()
{
    modeSelector->showShopTitle();
    modeSelector->moveTo(selectorSpot(kShop));
    showOnlyOverlay(shopOverlay);
}

// Mode 0 starts arcade at once; modes 1 and 2 zoom onto the current arena and push their menu; any
// other value does nothing.
void dzArenaSelectScene::onSelectorActivated()
{
    switch (modeSelector->currentMode()) {
    case 0:
        startGame(kDzGameModeArcade, kDzGameSubModeUnknown, 0);
        break;
    case 1:
        zoomIn(false);
        openCampaignMenu();
        break;
    case 2:
        zoomIn(false);
        openMultiplayerMenu();
        break;
    default:
        break;
    }
}

void dzArenaSelectScene::startGame(kDzGameMode mode, kDzGameSubMode subMode, int number)
{
    dzStartGame(currentArena, mode, subMode, number);
}

// zoomed is set and input is disabled before anything moves. For example, arena 0's focus (39, 15)
// targets centre + (78, 30). The immediate path snaps and never runs then; only zoomIn uses it,
// and it passes no follow-up.
void dzArenaSelectScene::startZoom(
    const engine::Vec2& focus, bool easeIn, bool immediate, engine::FiniteTimeAction* then)
{
    zoomed = true;
    menu->enabled = false;
    modeSelector->setDisabled(true);
    const engine::Vec2 target = layerCentre() + focus * kMapScale;
    if (immediate) {
        mapNode->setPosition(target);
        mapNode->setScale(kZoomScale);
        return;
    }
    // Stops a running zoom-out so two movements do not fight over the node.
    mapNode->stopAllActions();
    auto* spawn = engine::Spawn::create(engine::MoveTo::create(kZoomSeconds, target),
        engine::ScaleTo::create(kZoomSeconds, kZoomScale), nullptr);
    // Shop and gate zooms use EaseIn at rate 0.5; arena zooms use EaseInOut at rate 2.
    engine::FiniteTimeAction* zoom = easeIn
        ? static_cast<engine::FiniteTimeAction*>(engine::EaseIn::create(spawn, 0.5f))
        : static_cast<engine::FiniteTimeAction*>(engine::EaseInOut::create(spawn, 2.0f));
    mapNode->runAction(then ? engine::Sequence::create(zoom, then, nullptr) : zoom);
}

// Does nothing while zoomed. An arena outside 0 to 2 focuses on the map origin.
void dzArenaSelectScene::zoomIn(bool immediate)
{
    if (zoomed) {
        return;
    }
    const engine::Vec2 focus
        = currentArena >= 0 && currentArena < 3 ? kArenaFocus[currentArena] : engine::Vec2(0.0f, 0.0f);
    startZoom(focus, false, immediate, nullptr);
}

// The selector is enabled at once, but the menu only 0.1 s after the animation ends, so input
// during the return cannot move the highlight.
void dzArenaSelectScene::zoomOut()
{
    if (!zoomed) {
        return;
    }
    zoomed = false;
    modeSelector->setDisabled(false);
    mapNode->stopAllActions();
    auto* spawn = engine::Spawn::create(engine::MoveTo::create(kZoomSeconds, layerCentre()),
        engine::ScaleTo::create(kZoomSeconds, kMapScale), nullptr);
    mapNode->runAction(engine::Sequence::create(engine::EaseInOut::create(spawn, 2.0f),
        engine::DelayTime::create(kMenuWakeDelay), engine::CallFunc::create([this] { menu->enabled = true; }),
        nullptr));
}

void dzArenaSelectScene::zoomToShop()
{
    if (zoomed) {
        return;
    }
    startZoom(kShopFocus, true, false, nullptr);
}

// The campaign list is pushed before its callbacks are set. A chosen challenge starts a campaign
// round in currentArena.
void dzArenaSelectScene::openCampaignMenu()
{
    dzMenuCampaign* campaign = dzMenuCampaign::create(currentArena);
    if (!campaign) {
        return;
    }
    menuSceneController.push(campaign);
    campaign->onChallengeSelected
        = [this](int challenge) { startGame(kDzGameModeCampaign, kDzGameSubModeUnknown, challenge); };
    campaign->onBack = [this] { onBack(); };
}

void dzArenaSelectScene::openMultiplayerMenu()
{
    dzMenuMultiplayerType* multiplayer = dzMenuMultiplayerType::create();
    if (!multiplayer) {
        return;
    }
    menuSceneController.push(multiplayer);
    multiplayer->onStart
        = [this](kDzGameMode mode, kDzGameSubMode subMode, int number) { startGame(mode, subMode, number); };
    multiplayer->onBack = [this] { onBack(); };
}

// With no screen open, back goes to the main menu. With one open, the map zooms out and the screen
// is popped. With more, only the top screen is popped.
void dzArenaSelectScene::onBack()
{
    switch (menuSceneController.count()) {
    case 0:
        goToMainMenu();
        break;
    case 1:
        zoomOut();
        menuSceneController.pop();
        break;
    default:
        menuSceneController.pop();
        break;
    }
}

void dzArenaSelectScene::goToMainMenu()
{
    dzShowMainMenu(dzSceneTransition::CrossFade, kBackSeconds);
}

// The cross-fade runs only after the gate zoom ends. The zoomed guard stops repeated presses from
// queuing another transition.
void dzArenaSelectScene::onEntranceActivated()
{
    if (zoomed) {
        return;
    }
    startZoom(kEntranceFocus, true, false, engine::CallFunc::create([this] { goToMainMenu(); }));
}

// Ignored while any screen is open. The zoom starts now and the shop follows after kShopOpenDelay.
// The ribbon fades out, and the field is cleared only once the ribbon is removed.
void dzArenaSelectScene::onShopActivated()
{
    if (menuSceneController.count() > 0) {
        return;
    }
    runAction(engine::Sequence::create(engine::CallFunc::create([this] { zoomToShop(); }),
        engine::DelayTime::create(kShopOpenDelay), engine::CallFunc::create([this] { openShop(); }),
        nullptr));
    if (newOfferRibbon) {
        newOfferRibbon->runAction(engine::Sequence::create(engine::FadeOut::create(kRibbonFadeSeconds),
            engine::CallFunc::create([this] {
                newOfferRibbon->removeFromParent();
                newOfferRibbon = nullptr;
            }),
            nullptr));
    }
}

void dzArenaSelectScene::openShop()
{
    // A second activation queued before the zoom began opens no second shop.
    if (menuSceneController.count() > 0) {
        return;
    }
    // The callback is set before the push, and callbackOwner is marked so the destructor can clear
    // it if the hub goes first.
    dzMenuShop* shop = dzMenuShop::create(0);
    if (!shop) {
        return;
    }
    shopClosedCallback = [this] { onShopClosed(); };
    callbackOwner = this;
    menuSceneController.push(shop);
}

// The callback is dropped before zoomOut; the menu wakes again when the zoom-out finishes.
void dzArenaSelectScene::onShopClosed()
{
    shopClosedCallback = nullptr;
    zoomOut();
}
