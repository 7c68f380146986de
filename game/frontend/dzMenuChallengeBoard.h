#pragma once

#include "game/ui/dzMenuScene.h"

#include <string>

namespace engine {
class Label;
class Sprite;
} // namespace engine
class dzBigButton;
class dzMenu;
class dzMenuItem;

// What the failed and the won challenge boards share: the veil, the board
// that drops from above the screen to rest at (4, 32), its title and message,
// and the retry and main-menu buttons 10 units below its lower edge. The menu
// takes input once the drop (and the board's delay) has ended; there is no
// back item, so the back control does nothing. Coordinates are screen-local,
// the board's children board-local. Main thread only.
class dzMenuChallengeBoard : public dzMenuScene {
public:
    static constexpr float kStartX = 4.0f;
    static constexpr float kStartY = 340.0f;
    static constexpr float kRestY = 32.0f;
    static constexpr float kButtonY = -10.0f;
    static constexpr float kButtonGap = 10.0f;
    static constexpr float kHubFadeSeconds = 0.35f;

    // The same challenge again at once, without its introduction.
    void onRetry(dzMenuItem* item);
    // The hub on the arena of currentGameSetup with its campaign list, through a 0.35 s fade.
    void onMainMenu(dzMenuItem* item);

    engine::Sprite* board = nullptr;
    dzMenu* menu = nullptr;
    engine::Label* message = nullptr;
    dzBigButton* retryButton = nullptr;
    dzBigButton* mainMenuButton = nullptr;

protected:
    dzMenuChallengeBoard() = default;

    struct Look {
        const char* frame;
        const char* titleKey;
        const char* messageKey;
        // The main-menu button's x, board-local.
        float mainMenuX;
    };
    // The common steps up to the menu with retry (column 0) and main menu
    // (column 1); false when the screen, the board or a button cannot be made.
    bool build(const Look& look);
    // The x distance between the main-menu button and its neighbours.
    float buttonPitch() const;
    // Drops the board in, the menu enabled `delay` after it settled, and plays the board's sound.
    void dropIn(float delay);
};
