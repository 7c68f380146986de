#pragma once

#include "game/frontend/dzMenuMultiplayerType.h"
#include "game/ui/dzMenuScene.h"

class dzMenuItem;
class dzNumberButton;

// The versus set-up: the number of buttons of the round on a number button
// (5 to 99, starting at 10) beside back. Activating the number starts a
// versus-buttons round with it; back pops this screen. Main thread only.
class dzMenuVersusButtonSelect : public dzMenuScene {
public:
    // Autoreleased; null when the screen cannot be set up.
    static dzMenuVersusButtonSelect* create();
    ~dzMenuVersusButtonSelect() override;

    bool init() override;

    void setOnStart(const dzMenuMultiplayerType::StartCallback& callback);
    void onNumberChosen(dzMenuItem* item);
    void onBackButton(dzMenuItem* item);

    dzMenuMultiplayerType::StartCallback onStart;
    // A child of the screen's menu.
    dzNumberButton* numberButton = nullptr;

protected:
    dzMenuVersusButtonSelect() = default;
};
