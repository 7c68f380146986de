#pragma once

class dzMenuScene;

// The settings page. Until its switches and language selector come, the main
// menu's variant is a titled page whose back button slides the main menu in
// from the bottom.
class dzMenuSettings {
public:
    static constexpr float kSlideSeconds = 0.3f;

    // Autoreleased; null when the page cannot be set up.
    static dzMenuScene* createForMainMenu();
};
