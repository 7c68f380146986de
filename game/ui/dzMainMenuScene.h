#pragma once

#include "game/ui/dzMenuHostScene.h"

namespace engine {
class LWFNode;
}

// The main menu over its animated background: the background movie at z 0
// fitted to the window's height, the menu screens at z 1. Its enter keeps the
// menu music going (startMenuMusic). The first screen is the main menu the
// front end installs with setMenuFactory.
//
// A background movie that cannot be loaded is logged and left out; the menu
// runs on plain black. Main thread only.
class dzMainMenuScene : public dzMenuHostScene {
public:
    static constexpr const char* kMenuMusic = "event:/Interface/menu";
    static constexpr const char* kBackgroundMovie = "cutscenes/TVL_menu_main.lwfdata/TVL_menu_main.lwf";

    // Autoreleased; null when the colour layer cannot be set up.
    static dzMainMenuScene* create();
    // The factory of the first screen; an empty one removes it.
    static void setMenuFactory(ScreenFactory factory);

    // Stops every other named loop and starts the menu music unless it plays
    // already, so the music runs on between menu scenes.
    static void startMenuMusic();

    bool init() override;
    void onEnter() override;

    // The background movie, or null when it could not be loaded.
    engine::LWFNode* getBackground() const { return _background; }

protected:
    dzMainMenuScene() = default;

private:
    void addBackground();

    engine::LWFNode* _background = nullptr;
};
