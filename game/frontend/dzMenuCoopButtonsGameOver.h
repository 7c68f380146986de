#pragma once

#include "game/ui/dzMenuScene.h"

#include <cstdint>

namespace engine {
class Sprite;
}
class dzMenu;
class dzMenuItem;
class dzFlipCardStripScore;

// The board that drops in when a co-op round ends: the buttons the pair
// completed and the arena's best, each beside both heads, with retry and main
// menu. Building it raises the arena's co-op high score when this game beat
// it; the stats store saves the change on its next update. Controls and the
// mouse count once the board has settled; back does nothing. Main thread only.
class dzMenuCoopButtonsGameOver : public dzMenuScene {
public:
    static constexpr float kHubFadeSeconds = 0.35f;

    // Autoreleased; null when the screen cannot be set up.
    static dzMenuCoopButtonsGameOver* create();
    ~dzMenuCoopButtonsGameOver() override;

    bool init() override;

    // The hub on the arena of currentGameSetup with its multiplayer menu
    // open, through a 0.35 s fade; the versus board's main menu too.
    static void onMainMenu(dzMenuItem* item);
    // The best of the arena (0 to 2) once `count` is recorded: the stat
    // "high_score_coop_buttons_arena_..." raised to count when count beats
    // it, which marks the store dirty. Another arena reads nothing: 0. A
    // stat the store does not know is logged and count is the best.
    static int32_t recordBest(int32_t arena, int32_t count);

    // Children of the board; not owned.
    engine::Sprite* board = nullptr;
    dzMenu* menu = nullptr;
    dzFlipCardStripScore* scoreStrip = nullptr;
    dzFlipCardStripScore* bestStrip = nullptr;

protected:
    dzMenuCoopButtonsGameOver() = default;
};
