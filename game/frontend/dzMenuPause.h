#pragma once

#include "game/frontend/dzMenuBoard.h"

#include <functional>

// The pause screen over a running round. Confirm or back asks to resume
// through resumeCallback, which the round's scene sets; the scene decides
// whether it may (and pops this screen when it does).
class dzMenuPause : public dzMenuBoard {
public:
    static dzMenuPause* create();

    void onControlPressed(kDzControl control) override;

    std::function<void()> resumeCallback;

private:
    friend dzMenuPause* createMenuBoard<dzMenuPause>();
    dzMenuPause() = default;
};
