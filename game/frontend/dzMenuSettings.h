#pragma once

#include "engine/foundation/math/Vec2.h"
#include "game/ui/dzMenuScene.h"

#include <cstdint>

namespace engine {
class Label;
class Sprite;
} // namespace engine
class dzBigButton;
class dzLabelSelector;
class dzMenu;
class dzMenuItem;
class dzSettingsFile;
class dzSwitch;

// The settings screen, in two variants. In a round (create) a board drops in
// over the pause board with the music, sound-effects and full-screen switches
// and a back button that pops it. From the main menu (createForMainMenu) the
// same switches, the language selector and a back button that slides the
// main menu in from the bottom.
//
// Every change takes effect at once and is written at once to "defaults.sav"
// ("musicOn", "sfxOn", "fullscreenOn", "language"). A write that fails is
// logged by the file; the change still holds for this run and the next change
// writes the whole file again. The full-screen switch always shows what the
// window really is. Each opening reads the settings again. Main thread only.
class dzMenuSettings : public dzMenuScene {
public:
    static constexpr const char* kDefaultsFile = "defaults.sav";
    static constexpr const char* kSheet = "spritesheets/menu/TVL_menu_mainMenu.plist";
    static constexpr float kSlideSeconds = 0.3f;
    static constexpr float kRestY = 46.0f;
    static constexpr float kDelay = 0.2f;
    static constexpr float kHintFadeSeconds = 1.0f;

    // The in-game board; autoreleased, null when the screen cannot be set up.
    static dzMenuSettings* create();
    // The main menu's page; autoreleased, null when the screen cannot be set up.
    static dzMenuScene* createForMainMenu();

    bool initInGame();
    bool initForMainMenu();

    // Each flips its setting, writes it and shows the new state on the switch
    // (the item). Music and sound effects mute their buses from the next audio
    // update; full screen toggles the window first and stores what it became.
    void onMusicSwitch(dzMenuItem* item);
    void onSfxSwitch(dzMenuItem* item);
    void onFullscreenSwitch(dzMenuItem* item);
    // One step through the five languages, never past either end: loads and
    // stores the language, updates the selector and relabels the screen.
    void onNextLanguage(dzLabelSelector* selector);
    void onPreviousLanguage(dzLabelSelector* selector);
    // Every text of the screen again in the current language.
    void refreshTexts();
    // Pops this board off its stack: the pause board comes back.
    void onBackInGame(dzMenuItem* item);
    // The main menu slides in from the bottom.
    void onBackToMainMenu(dzMenuItem* item);

    engine::Label* title = nullptr;
    engine::Label* languageCaption = nullptr;
    engine::Sprite* board = nullptr;
    dzSwitch* musicSwitch = nullptr;
    dzSwitch* sfxSwitch = nullptr;
    dzSwitch* fullscreenSwitch = nullptr;
    dzBigButton* backButton = nullptr;
    dzLabelSelector* languageSelector = nullptr;
    dzMenu* menu = nullptr;

protected:
    dzMenuSettings() = default;

private:
    // "defaults.sav", or null (logged) when it was not loaded.
    static dzSettingsFile* defaults();
    // The music, sound-effects and full-screen switches from their settings,
    // added to the menu at the positions in rows topRow down to topRow - 2.
    bool addSwitches(const engine::Vec2 (&positions)[3], int32_t topRow, bool fullscreenFromWindow);
    void stepLanguage(dzLabelSelector* selector, int by);
};
