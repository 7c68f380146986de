#include "game/frontend/dzMenuMultiplayerType.h"

#include "game/app/localisation/dzLocalization.h"

dzMenuMultiplayerType* dzMenuMultiplayerType::create()
{
    auto* screen = new dzMenuMultiplayerType();
    if (!screen->initWithTitle(dzLocalization::getInstance()->getText("game_mode_multiplayer"), [screen] {
            if (screen->onBack) {
                screen->onBack();
            }
        })) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}
