#pragma once

#include "game/ui/dzMenuHostScene.h"

// The settings page reached from the main menu, on black. The page is the
// one the front end installs with setPageFactory. Main thread only.
class dzSettingsScene : public dzMenuHostScene {
public:
    // Autoreleased; null when the colour layer cannot be set up.
    static dzSettingsScene* create();
    // The factory of the page; an empty one removes it.
    static void setPageFactory(ScreenFactory factory);

    bool init() override;

protected:
    dzSettingsScene() = default;
};
