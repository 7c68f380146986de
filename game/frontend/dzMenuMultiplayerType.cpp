#include "game/frontend/dzMenuMultiplayerType.h"

dzMenuMultiplayerType* dzMenuMultiplayerType::create()
{
    auto* screen = new dzMenuMultiplayerType();
    if (!screen->initWithTitleKey("game_mode_multiplayer", screen->onBack)) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}
