#include "game/frontend/dzMenuPause.h"

dzMenuPause* dzMenuPause::create()
{
    return createMenuBoard<dzMenuPause>();
}

void dzMenuPause::onControlPressed(kDzControl control)
{
    if ((control != kDzControlConfirm && control != kDzControlBack) || !resumeCallback) {
        return;
    }
    // The callback may pop and release this screen: it lives to the end of the frame.
    retain();
    autorelease();
    resumeCallback();
}
