#include "game/frontend/dzMenuArcadeCardShuffle.h"

dzMenuArcadeCardShuffle* dzMenuArcadeCardShuffle::create(
    dzCardManager* cardManager, dzEntityWorld* entityWorld, gbxGrid* grid, gbxPlayer* firstPlayer)
{
    auto* menu = new dzMenuArcadeCardShuffle();
    if (!menu->init()) {
        delete menu;
        return nullptr;
    }
    menu->cardManager = cardManager;
    menu->entityWorld = entityWorld;
    menu->grid = grid;
    menu->player = firstPlayer;
    menu->autorelease();
    return menu;
}
