/*
 * Builds the settings screen in one of two layouts, chosen by the factory. initInGame drops a
 * board with three switches and a back button that pops this screen. initForMainMenu lays out a
 * sprite-sheet page with the same switches, a language selector and a back button that shows the
 * main menu. Both layouts build the switches with addSwitches, which reads their start states from
 * the defaults file. Each switch handler flips its value, writes it through defaults() and shows
 * the result on the switch. Language steps change the global localisation, then refreshTexts
 * relabels every text the screen holds, skipping fields that this layout leaves null.
 */
#include "game/frontend/dzMenuSettings.h"

#include "engine/director/Director.h"
#include "engine/foundation/Log.h"
#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/SpriteFrameCache.h"
#include "engine/scenegraph/actions/FadeTo.h"
#include "engine/window/GLView.h"
#include "game/app/audio/dzAudioManager.h"
#include "game/app/localisation/dzLocalization.h"
#include "game/app/settings/dzSettingsManager.h"
#include "game/frontend/dzBoardParts.h"
#include "game/frontend/dzSceneChange.h"
#include "game/ui/dzLabelSelector.h"
#include "game/ui/dzMenu.h"
#include "game/ui/dzMenuSceneController.h"
#include "game/ui/dzRetainScope.h"
#include "game/ui/widgets/dzArrowButton.h"
#include "game/ui/widgets/dzBigButton.h"
#include "game/ui/widgets/dzLabelButton.h"
#include "game/ui/widgets/dzSwitch.h"
#include "game/ui/widgets/dzWidgetLook.h"

namespace {

constexpr const char* kMusicKey = "musicOn";
constexpr const char* kSfxKey = "sfxOn";
constexpr const char* kFullscreenKey = "fullscreenOn";
constexpr const char* kTitleKey = "button_settings";
constexpr const char* kBackKey = "button_back";
constexpr const char* kMusicTextKey = "settings_switch_music";
constexpr const char* kSfxTextKey = "settings_switch_sfx";
constexpr const char* kFullscreenTextKey = "settings_switch_fullScr";
constexpr const char* kLanguageTextKey = "settings_language";
constexpr const char* kHintTextKey = "settings_additional";
constexpr const char* kBackground = "TVL_mainmenu_settings.png";
// The index of the last language; reaching it disables the right arrow.
constexpr int kLastLanguage = dzLocalization::kLanguageCount - 1;

const engine::Vec2 kBoardTitle(189.0f, 149.0f);
// Switch rows 3, 2 and 1, 24 apart, above the back button's row 0 at y 24.
const engine::Vec2 kBoardSwitches[3] = { { 215.0f, 96.0f }, { 215.0f, 72.0f }, { 215.0f, 48.0f } };
const engine::Vec2 kBoardBack(175.0f, 24.0f);
const engine::Vec2 kHint(0.0f, -130.0f);
const engine::Vec2 kPageTitle(0.0f, 124.0f);
// Page rows 4, 3 and 2, 36 apart, above the language selector (row 1) and the back button (row 0).
const engine::Vec2 kPageSwitches[3] = { { 20.0f, 64.0f }, { 20.0f, 28.0f }, { 20.0f, -8.0f } };
const engine::Vec2 kSelector(58.0f, -48.0f);
const engine::Vec2 kLanguageCaption(-15.0f, -46.0f);
const engine::Vec2 kPageBack(0.0f, -117.0f);

std::string text(const char* key)
{
    return dzLocalization::getInstance()->getText(key);
}

// Callers treat a null view as not full screen.
engine::GLView* window()
{
    return engine::Director::getInstance()->getOpenGLView();
}

// A caption at the position, added to the parent; null when no label can be made.
engine::Label* addCaption(
    engine::Node* parent, const char* fontFile, const char* key, const engine::Vec2& position)
{
    engine::Label* label = dzBoardParts::createCaption(fontFile, text(key));
    if (label) {
        label->setPosition(position);
        parent->addChild(label);
    }
    return label;
}

// Flips a boolean setting and writes it; the new value, which holds for this run even when the write fails.
bool flipSetting(dzSettingsFile* file, const char* key, bool current)
{
    // The stored value wins over what the switch shows: if the file holds true and the switch
    // shows false, the result is false. A missing key counts as true. With no file, the switch's
    // own state is flipped.
    const bool value = !(file ? file->getBool(key, true) : current);
    if (file) {
        file->setBool(key, value, true);
    }
    return value;
}

} // namespace

// The in-game layout; createForMainMenu builds the page layout from the same class.
dzMenuSettings* dzMenuSettings::create()
{
    auto* screen = new dzMenuSettings();
    if (!screen->initInGame()) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

dzMenuScene* dzMenuSettings::createForMainMenu()
{
    auto* screen = new dzMenuSettings();
    if (!screen->initForMainMenu()) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

dzSettingsFile* dzMenuSettings::defaults()
{
    // Logged on every lookup that finds the file missing; every handler looks it up again.
    dzSettingsFile* file = dzSettingsManager::getInstance()->getFile(kDefaultsFile);
    if (!file) {
        engine::logMessage("settings: '%s' is not loaded; changes hold for this run only", kDefaultsFile);
    }
    return file;
}

bool dzMenuSettings::addSwitches(
    const engine::Vec2 (&positions)[3], int32_t topRow, bool fullscreenFromWindow)
{
    // Read directly, so a missing file is not logged here; with no file or no key, every switch
    // starts on.
    dzSettingsFile* file = dzSettingsManager::getInstance()->getFile(kDefaultsFile);
    auto setting = [file](const char* key) { return file ? file->getBool(key, true) : true; };
    // The page reads full screen from the window; the in-game board reads the stored setting.
    const bool fullscreen
        = fullscreenFromWindow ? window() && window()->isFullscreen() : setting(kFullscreenKey);
    musicSwitch = dzSwitch::create(text(kMusicTextKey), setting(kMusicKey));
    sfxSwitch = dzSwitch::create(text(kSfxTextKey), setting(kSfxKey));
    fullscreenSwitch = dzSwitch::create(text(kFullscreenTextKey), fullscreen);
    if (!musicSwitch || !sfxSwitch || !fullscreenSwitch) {
        return false;
    }
    musicSwitch->setOnActivate([this](dzMenuItem* item) { onMusicSwitch(item); });
    sfxSwitch->setOnActivate([this](dzMenuItem* item) { onSfxSwitch(item); });
    fullscreenSwitch->setOnActivate([this](dzMenuItem* item) { onFullscreenSwitch(item); });
    dzSwitch* switches[3] = { musicSwitch, sfxSwitch, fullscreenSwitch };
    for (int i = 0; i < 3; ++i) {
        switches[i]->setPosition(positions[i]);
        // Rows go topRow, topRow - 1 and topRow - 2 from the top; for example, topRow 3 gives rows
        // 3, 2 and 1.
        menu->addItem(switches[i], { { 0, topRow - i } });
    }
    return true;
}

bool dzMenuSettings::initInGame()
{
    if (!dzMenuScene::init()) {
        return false;
    }
    // The backdrop is not checked; a missing board or menu fails init.
    dzBoardParts::addBackdrop(this);
    board = dzBoardParts::addBoard(this);
    menu = dzMenu::create();
    if (!board || !menu) {
        return false;
    }
    title = addCaption(board, dzBoardParts::kTitleFont, kTitleKey, kBoardTitle);
    if (!addSwitches(kBoardSwitches, 3, false)) {
        return false;
    }
    dzLabelButton* back = dzLabelButton::create(text(kBackKey), dzBoardParts::kButtonFont);
    if (!back) {
        return false;
    }
    back->setPosition(kBoardBack);
    back->setOnActivate([this](dzMenuItem* item) { onBackInGame(item); });
    // The hint is added to the screen rather than the board, so it does not drop with the board.
    // It fades from 0 to 255 over kHintFadeSeconds.
    if (engine::Label* hint = addCaption(this, "fonts/TVL_gobly.fnt", kHintTextKey, kHint)) {
        hint->setOpacity(0);
        hint->runAction(engine::FadeTo::create(kHintFadeSeconds, 255));
    }
    menu->swallowEvents = true;
    menu->addItem(back, { { 0, 0 } });
    menu->setBackItem(back);
    // The back button is the only button on the board, and it has focus first.
    menu->selectItem(back);
    board->addChild(menu);
    dzBoardParts::dropIn(board, menu, engine::Vec2(0.0f, kRestY), kDelay);
    return true;
}

bool dzMenuSettings::initForMainMenu()
{
    if (!dzMenuScene::init()) {
        return false;
    }
    // The sheet is loaded first so frames.createSprite can find the background frame in it.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    dzWidgetFrames frames("settings page");
    if (engine::Sprite* background = frames.createSprite(kBackground)) {
        addChild(background);
    }
    title = addCaption(this, dzBoardParts::kTitleFont, kTitleKey, kPageTitle);
    menu = dzMenu::create();
    // The menu must exist before addSwitches, which adds the switches into it.
    if (!menu || !addSwitches(kPageSwitches, 4, true)) {
        return false;
    }
    dzLocalization* localization = dzLocalization::getInstance();
    languageSelector
        = dzLabelSelector::create(localization->getLanguageDisplayName(), dzBoardParts::kButtonFont, true);
    backButton = dzBigButton::createPrev(text(kBackKey));
    if (!languageSelector || !backButton) {
        return false;
    }
    // Focus leaving the selector leaves no arrow highlighted.
    auto unselectArrows = [this](dzMenuItem*) {
        languageSelector->rightArrow->unselect();
        languageSelector->leftArrow->unselect();
    };
    // Only the switches clear the arrows; moving to the back button does not.
    for (dzSwitch* item : { musicSwitch, sfxSwitch, fullscreenSwitch }) {
        item->setOnSelect(unselectArrows);
    }
    languageSelector->setPosition(kSelector);
    languageSelector->setOnNext([this](dzLabelSelector* selector) { onNextLanguage(selector); });
    languageSelector->setOnPrevious([this](dzLabelSelector* selector) { onPreviousLanguage(selector); });
    const int language = localization->getLanguageIndex();
    // The arrow at the current end starts disabled. With a single language, index 0 is also the
    // last, so only the right arrow is disabled.
    if (language == kLastLanguage) {
        languageSelector->rightArrow->setDisabled(true);
    } else if (language == 0) {
        languageSelector->leftArrow->setDisabled(true);
    }
    languageCaption = addCaption(this, dzBoardParts::kButtonFont, kLanguageTextKey, kLanguageCaption);
    if (languageCaption) {
        // Anchored at its right edge, so the caption ends at its x, to the left of the selector.
        languageCaption->setAnchorPoint(engine::Vec2(1.0f, 0.5f));
    }
    backButton->setPosition(kPageBack);
    backButton->setOnActivate([this](dzMenuItem* item) { onBackToMainMenu(item); });
    menu->addItem(languageSelector, { { 0, 1 } });
    menu->addItem(backButton, { { 0, 0 } });
    menu->setBackItem(backButton);
    // On the page the music switch has focus first.
    menu->selectItem(musicSwitch);
    addChild(menu);
    return true;
}

void dzMenuSettings::onMusicSwitch(dzMenuItem* item)
{
    // The item is the switch this handler was wired to in addSwitches.
    auto* toggle = static_cast<dzSwitch*>(item);
    const bool on = flipSetting(defaults(), kMusicKey, toggle->on);
    // Audio and the switch both follow the returned value, so they agree even when no file is
    // loaded.
    dzAudioManager::getInstance()->setMusicOn(on);
    toggle->setOn(on);
}

void dzMenuSettings::onSfxSwitch(dzMenuItem* item)
{
    auto* toggle = static_cast<dzSwitch*>(item);
    const bool on = flipSetting(defaults(), kSfxKey, toggle->on);
    dzAudioManager::getInstance()->setSfxOn(on);
    toggle->setOn(on);
}

void dzMenuSettings::onFullscreenSwitch(dzMenuItem* item)
{
    // The window decides: a switch it refused, or one made elsewhere, is what gets stored.
    engine::GLView* view = window();
    if (view) {
        // With no window, nothing toggles and the switch shows off.
        view->toggleFullscreen();
    }
    const bool fullscreen = view && view->isFullscreen();
    if (dzSettingsFile* file = defaults()) {
        // The window's state after the toggle is stored, not the state that was asked for.
        file->setBool(kFullscreenKey, fullscreen, true);
    }
    static_cast<dzSwitch*>(item)->setOn(fullscreen);
}

void dzMenuSettings::onNextLanguage(dzLabelSelector* selector)
{
    stepLanguage(selector, 1);
}

void dzMenuSettings::onPreviousLanguage(dzLabelSelector* selector)
{
    stepLanguage(selector, -1);
}

void dzMenuSettings::stepLanguage(dzLabelSelector* selector, int by)
{
    dzLocalization* localization = dzLocalization::getInstance();
    // end is the bound in the step's direction. For example, with five languages at index 3,
    // stepping by 1 reaches 4, which equals end, so the right arrow is disabled. At the end
    // already, the language does not change.
    const int end = by > 0 ? kLastLanguage : 0;
    if (localization->getLanguageIndex() != end) {
        // The language is set by its code at the neighbouring index.
        localization->setLanguage(dzLocalization::languageCodeAt(localization->getLanguageIndex() + by));
    }
    if (localization->getLanguageIndex() == end) {
        (by > 0 ? selector->rightArrow : selector->leftArrow)->setDisabled(true);
    }
    // The old display name moves to outgoing before current takes the new one, even when the
    // language did not change.
    selector->outgoing->setString(selector->current->getString());
    selector->current->setString(localization->getLanguageDisplayName());
    refreshTexts();
}

void dzMenuSettings::refreshTexts()
{
    // The in-game layout has no back button field, selector or language caption, and addCaption
    // can leave title null, so each field is checked.
    if (backButton) {
        backButton->setText(text(kBackKey));
    }
    if (title) {
        title->setString(text(kTitleKey));
    }
    const std::pair<dzSwitch*, const char*> switches[] = { { musicSwitch, kMusicTextKey },
        { sfxSwitch, kSfxTextKey }, { fullscreenSwitch, kFullscreenTextKey } };
    for (const auto& [item, key] : switches) {
        if (item && item->label) {
            item->label->setString(text(key));
        }
    }
    if (languageCaption) {
        languageCaption->setString(text(kLanguageTextKey));
    }
}

void dzMenuSettings::onBackInGame(dzMenuItem*)
{
    // Without a controller the press does nothing.
    if (controller) {
        const dzRetainScope keep(this);
        controller->pop();
    }
}

void dzMenuSettings::onBackToMainMenu(dzMenuItem*)
{
    // Shows the main menu, sliding in from the bottom over kSlideSeconds.
    dzShowMainMenu(dzSceneTransition::SlideInFromBottom, kSlideSeconds);
}
