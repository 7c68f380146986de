#pragma once

#include "game/ui/dzMenuScene.h"

class dzMenuItem;

// The main menu's screen: one row of four big buttons, play, settings,
// credits and exit, that left and right move along without wrapping; the
// back control does nothing here.
//
// Entering it first drops the sprite frames and textures only the caches
// still hold; it loads its own sheet and removes the sheet's frames when it is
// destroyed. Main thread only.
class dzMenuMainMenu : public dzMenuScene {
public:
    static constexpr const char* kSheet = "spritesheets/menu/TVL_menu_mainMenu.plist";
    static constexpr float kHubFadeSeconds = 0.35f;
    static constexpr float kSlideSeconds = 0.3f;

    // Autoreleased; null when the screen cannot be set up.
    static dzMenuMainMenu* create();
    ~dzMenuMainMenu() override;

    bool init() override;

    // The hub on the first arena with the campaign preselected, through a fade.
    static void onPlay(dzMenuItem* item);
    // The settings scene, sliding in from the top.
    static void onSettings(dzMenuItem* item);
    // The credits, sliding in from the top.
    static void onCredits(dzMenuItem* item);
    // Pops the last scene: the director ends and the run loop returns.
    static void onExitGame(dzMenuItem* item);

protected:
    dzMenuMainMenu() = default;
};
