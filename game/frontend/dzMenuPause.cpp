/*
 * Builds the pause board: a backdrop, a board sprite with a title, and a menu of four label
 * buttons stacked in one column from the kButtons table. Resume is the menu's back item. Show-pool
 * is disabled unless hasPoolToShow holds. The board then drops in through dzBoardParts::dropIn,
 * and the board sound plays. Resume runs the callback the owner stored with setOnResume. Settings
 * and the card collection are pushed on this screen's controller. Main menu replaces the whole
 * scene with the arena-select hub.
 */
#include "game/frontend/dzMenuPause.h"

#include "engine/foundation/Log.h"
#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/Sprite.h"
#include "game/app/audio/dzAudioManager.h"
#include "game/app/cards/dzCardCatalogue.h"
#include "game/app/dzGameSetup.h"
#include "game/app/localisation/dzLocalization.h"
#include "game/frontend/dzArenaSelectScene.h"
#include "game/frontend/dzBoardParts.h"
#include "game/frontend/dzMenuCollection.h"
#include "game/frontend/dzMenuSettings.h"
#include "game/frontend/dzSceneChange.h"
#include "game/ui/dzInterfaceSounds.h"
#include "game/ui/dzMenu.h"
#include "game/ui/dzMenuSceneController.h"
#include "game/ui/dzRetainScope.h"
#include "game/ui/widgets/dzLabelButton.h"

#include <array>
#include <utility>

namespace {

// Row 0 is the bottom row; resume at row 3 sits on top.
struct PauseButton {
    const char* textKey;
    int32_t row;
    void (dzMenuPause::*onActivate)(dzMenuItem*);
};

const std::array<PauseButton, 4> kButtons = { {
    { "button_resume", 3, &dzMenuPause::onResume },
    { "button_settings", 2, &dzMenuPause::onSettings },
    { "button_show_pool", 1, &dzMenuPause::onShowPool },
    { "button_main_menu", 0, &dzMenuPause::onMainMenu },
} };

constexpr float kButtonX = 168.0f;
constexpr float kRowHeight = 24.0f;
const engine::Vec2 kTitlePosition(189.0f, 149.0f);

} // namespace

dzMenuPause* dzMenuPause::create()
{
    auto* screen = new dzMenuPause();
    if (!screen->init()) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

dzMenuPause::~dzMenuPause() = default;

bool dzMenuPause::init()
{
    if (!dzMenuScene::init()) {
        return false;
    }
    // The owner supplies the callback through setOnResume after create.
    _onResume = nullptr;
    dzBoardParts::addBackdrop(this);
    board = dzBoardParts::addBoard(this);
    menu = dzMenu::create();
    // The backdrop is not checked; a missing board or menu fails init.
    if (!board || !menu) {
        return false;
    }
    dzLocalization* texts = dzLocalization::getInstance();
    // The title is optional: if no label can be made, the board has no title.
    if (engine::Label* title
        = dzBoardParts::createCaption(dzBoardParts::kTitleFont, texts->getText("pause_menu_title"))) {
        title->setPosition(kTitlePosition);
        board->addChild(title);
    }
    menu->swallowEvents = true;
    dzMenuItem* resume = nullptr;
    for (const PauseButton& entry : kButtons) {
        dzLabelButton* button
            = dzLabelButton::create(texts->getText(entry.textKey), dzBoardParts::kButtonFont);
        if (!button) {
            return false;
        }
        // Each button sits kRowHeight * (row + 1) above the board's origin: resume at 96, settings
        // at 72, show-pool at 48 and main menu at 24.
        button->setPosition(kButtonX, kRowHeight * static_cast<float>(entry.row + 1));
        button->setOnActivate(
            [this, handler = entry.onActivate](dzMenuItem* item) { (this->*handler)(item); });
        menu->addItem(button, { { 0, entry.row } });
        if (entry.onActivate == &dzMenuPause::onResume) {
            resume = button;
        } else if (entry.onActivate == &dzMenuPause::onSettings) {
            settingsButton = button;
        } else if (entry.onActivate == &dzMenuPause::onShowPool) {
            showPoolButton = button;
        }
    }
    // Resume is the back item, so the back control resumes the round.
    menu->setBackItem(resume);
    board->addChild(menu);

    // showPoolButton is set here, because the loop returns false on any button it cannot make and
    // the table holds an onShowPool entry. The check runs once, at init.
    showPoolButton->setDisabled(!hasPoolToShow());
    // The board falls to rest at (0, kRestY) after kDelay seconds.
    dzBoardParts::dropIn(board, menu, engine::Vec2(0.0f, kRestY), kDelay);
    dzAudioManager::getInstance()->playEvent(dzInterfaceSound::kMenuBoard);
    return true;
}

void dzMenuPause::setOnResume(std::function<void()> callback)
{
    _onResume = std::move(callback);
}

void dzMenuPause::onResume(dzMenuItem*)
{
    if (_onResume) {
        // The callback may pop and release this screen.
        const dzRetainScope keep(this);
        _onResume();
    }
}

void dzMenuPause::onSettings(dzMenuItem*)
{
    if (!controller) {
        engine::logMessage("pause menu: no screen stack to open the settings on");
        return;
    }
    if (dzMenuScene* settings = dzMenuSettings::create()) {
        const dzRetainScope keep(this);
        controller->push(settings);
    }
}

bool dzMenuPause::hasPoolToShow()
{
    // Both must hold: the round is arcade, and the catalogue has at least one bought entry of
    // category "cards".
    return currentGameSetup.gameMode == kDzGameModeArcade
        && !dzCardCatalogue::getInstance()->getBoughtEntries("cards").empty();
}

void dzMenuPause::onShowPool(dzMenuItem*)
{
    if (!controller) {
        engine::logMessage("pause menu: no screen stack to open the card collection on");
        return;
    }
    if (dzMenuScene* collection = dzMenuCollection::create()) {
        const dzRetainScope keep(this);
        controller->push(collection);
    }
}

int32_t dzMenuPause::hubModeIndex(int32_t gameMode)
{
    // A mode below kDzGameModeCoop is its own index; co-op and any later mode map to
    // kDzGameModeVersus.
    return gameMode < kDzGameModeCoop ? gameMode : kDzGameModeVersus;
}

void dzMenuPause::onMainMenu(dzMenuItem*)
{
    // Replaces the whole scene through a fade of kHubFadeSeconds, so the pause stack goes with it.
    // The arena and the hub index come from currentGameSetup.
    dzChangeScene(
        dzArenaSelectScene::create(currentGameSetup.arena, hubModeIndex(currentGameSetup.gameMode), true),
        dzSceneTransition::Fade, kHubFadeSeconds, "the hub");
}
