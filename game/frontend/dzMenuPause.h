#pragma once

#include "game/ui/dzMenuScene.h"

#include <functional>

namespace engine {
class Sprite;
}
class dzLabelButton;
class dzMenu;
class dzMenuItem;

// The board that drops in over a paused round: resume, settings, show the
// pool of bought cards and leave for the hub. The round's scene creates it,
// sets the resume callback and pushes it on its own screen stack; settings
// (and the card pool) are pushed on the same stack above it and come back to
// it without a second drop-in. Controls and the mouse count once the board has
// settled (kInputDelay); the back control answers as resume.
//
// Show-pool is enabled only in an arcade round with at least one bought card
// of category "cards"; it pushes the card collection on the same stack.
// Main thread only.
class dzMenuPause : public dzMenuScene {
public:
    static constexpr float kRestY = 46.0f;
    static constexpr float kDelay = 0.2f;
    // The board's fall and bounce, then the delay.
    static constexpr float kInputDelay = 0.7f;
    static constexpr float kHubFadeSeconds = 0.35f;

    // Autoreleased; null when the screen cannot be set up.
    static dzMenuPause* create();
    ~dzMenuPause() override;

    bool init() override;

    // Replaces the resume callback; an empty one empties it.
    void setOnResume(std::function<void()> callback);

    // Calls the resume callback when one is set.
    void onResume(dzMenuItem* item);
    // Pushes the in-game settings on this screen's stack.
    void onSettings(dzMenuItem* item);
    // Pushes the card collection on this screen's stack.
    void onShowPool(dzMenuItem* item);
    // The hub on the round's arena and mode, returning, through a fade.
    void onMainMenu(dzMenuItem* item);

    // An arcade round with a bought card of category "cards".
    static bool hasPoolToShow();
    // The hub's mode index of a game mode: arcade 0, campaign 1, versus and co-op 2.
    static int32_t hubModeIndex(int32_t gameMode);

    dzLabelButton* showPoolButton = nullptr;
    dzLabelButton* settingsButton = nullptr;
    engine::Sprite* board = nullptr;
    dzMenu* menu = nullptr;

protected:
    dzMenuPause() = default;

private:
    std::function<void()> _onResume;
};
