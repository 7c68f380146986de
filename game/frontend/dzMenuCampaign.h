#pragma once

#include "game/frontend/dzStandInPage.h"

#include <cstdint>
#include <functional>

// The campaign's challenge list of an arena, shown over the zoomed hub. Until
// the list comes, a titled page whose back button (and the back control) runs
// onBack. Main thread only.
class dzMenuCampaign : public dzStandInPage {
public:
    // Autoreleased; null when the screen cannot be set up.
    static dzMenuCampaign* create(int32_t arena);

    int32_t arena = 0;
    // Set by the owner after creation: the chosen challenge (1 to 10), and back.
    std::function<void(int)> onChallengeSelected;
    std::function<void()> onBack;

protected:
    dzMenuCampaign() = default;
};
