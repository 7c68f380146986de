#pragma once

#include "game/app/dzGameSetup.h"
#include "game/frontend/dzStandInPage.h"

#include <functional>

// The choice between co-operative and versus play, shown over the zoomed hub.
// Until the menus come, a titled page whose back button (and the back
// control) runs onBack. Main thread only.
class dzMenuMultiplayerType : public dzStandInPage {
public:
    using StartCallback = std::function<void(kDzGameMode, kDzGameSubMode, int)>;

    // Autoreleased; null when the screen cannot be set up.
    static dzMenuMultiplayerType* create();

    // Set by the owner after creation: a round to start (mode, sub-mode, number), and back.
    StartCallback onStart;
    std::function<void()> onBack;

protected:
    dzMenuMultiplayerType() = default;
};
