#pragma once

#include "game/ui/dzMenuScene.h"

#include <cstdint>

namespace engine {
class Sprite;
}
class dzFlipCardStripScore;
class dzMenu;
class dzMenuItem;
class dzNumberButton;

// The board that drops in when a versus-buttons round ends: each player's
// captured buttons, the winner named with its victory animation, a number
// button that retries with the number of buttons it shows, and main menu.
// Player 1 wins only with more buttons than player 0. Controls and the mouse
// count once the board has settled; back does nothing. Main thread only.
class dzMenuVersusButtonsGameOver : public dzMenuScene {
public:
    // Autoreleased; null when the screen cannot be set up.
    static dzMenuVersusButtonsGameOver* create();
    ~dzMenuVersusButtonsGameOver() override;

    bool init() override;

    // The index (0 or 1) of the player with more buttons; 0 on a tie.
    static int32_t winnerIndex();
    // Stores the number button's value as "NumberOfButtons" of
    // currentGameSetup and starts the next round at once, without a transition.
    void onRetry(dzMenuItem* item);

    // Children of the board; not owned.
    engine::Sprite* board = nullptr;
    dzMenu* menu = nullptr;
    dzNumberButton* retryButton = nullptr;
    dzFlipCardStripScore* winStrips[2] = { nullptr, nullptr };
    // Shows the winner's first frame until its animation runs.
    engine::Sprite* winner = nullptr;

protected:
    dzMenuVersusButtonsGameOver() = default;
};
