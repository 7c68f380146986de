#pragma once

#include "game/app/dzGameSetup.h"
#include "game/ui/dzMenuScene.h"

#include <functional>

class dzMenuItem;

// The choice between co-operative and versus play, shown over the zoomed
// hub: back, versus and co-operative in one row, versus selected. Co-op
// starts at once; versus first asks for the number of buttons on a
// dzMenuVersusButtonSelect pushed on the same controller. Main thread only.
class dzMenuMultiplayerType : public dzMenuScene {
public:
    // A round to start: mode, sub-mode and the number of buttons (0 for co-op).
    using StartCallback = std::function<void(kDzGameMode, kDzGameSubMode, int)>;

    // Autoreleased; null when the screen cannot be set up.
    static dzMenuMultiplayerType* create();
    ~dzMenuMultiplayerType() override;

    bool init() override;

    void onCooperative(dzMenuItem* item);
    void onVersus(dzMenuItem* item);
    void onBackButton(dzMenuItem* item);

    // Both set by the owner after creation, before the screen takes input.
    StartCallback onStart;
    std::function<void()> onBack;

protected:
    dzMenuMultiplayerType() = default;
};
