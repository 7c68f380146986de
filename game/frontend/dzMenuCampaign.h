#pragma once

#include "game/ui/dzMenuScene.h"

#include <cstdint>
#include <functional>

class dzMenu;

// The campaign's ten challenges of one arena, shown over the zoomed hub: two
// rows of five challenge buttons (1 to 5 above, 6 to 10 below) with a back
// button to their left. Challenge c of arena a is campaign challenge
// n = a x 10 + c; it is unlocked when n is 1 or challenge n - 1 is completed
// in "save.sav", so the chain runs across the arenas. The highest unlocked
// challenge is selected when the screen opens. The unlocks are read once, by
// init. A challenge missing from the challenge table is shown locked.
//
// The screen only reports: the owner sets both callbacks after creating it,
// before it takes input. Main thread only.
class dzMenuCampaign : public dzMenuScene {
public:
    static constexpr int32_t kChallenges = 10;
    static constexpr int32_t kBackColumn = -1;

    // Autoreleased; null when the screen cannot be set up.
    static dzMenuCampaign* create(int32_t arena);
    ~dzMenuCampaign() override;

    using dzMenuScene::init;
    bool init(int32_t arena);

    // Whether challenge c (1 to 10) of the arena can be played; false (logged)
    // for a challenge missing from the challenge table.
    static bool isUnlocked(int32_t arena, int32_t challenge);

    // The chosen unlocked challenge (1 to 10), and back.
    std::function<void(int)> onChallengeSelected;
    std::function<void()> onBack;

    dzMenu* menu = nullptr;

protected:
    dzMenuCampaign() = default;
};
