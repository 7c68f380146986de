#pragma once

#include "game/ui/dzMenuHostScene.h"

#include <cstdint>

// The arena-select hub. Until its map comes, a titled page that keeps the
// menu music going and whose back button cross-fades to the main menu.
// Main thread only.
class dzArenaSelectScene : public dzMenuHostScene {
public:
    static constexpr float kBackSeconds = 0.35f;

    // Autoreleased; null when the layer cannot be set up. `arena` 0 to 2 and
    // the mode index (0 arcade, 1 campaign, 2 multiplayer) are preselected;
    // `returning` says the hub is entered from a round.
    static dzArenaSelectScene* create(int32_t arena, int32_t modeIndex, bool returning);

    // The menu music, as the main menu starts it.
    void onEnter() override;

    int32_t getArena() const { return _arena; }
    int32_t getModeIndex() const { return _modeIndex; }
    bool isReturning() const { return _returning; }

protected:
    dzArenaSelectScene() = default;

    bool initWithArena(int32_t arena, int32_t modeIndex, bool returning);

private:
    int32_t _arena = 0;
    int32_t _modeIndex = 0;
    bool _returning = false;
};
