#include "game/frontend/dzMenuArcadeCardShuffle.h"

#include "game/modes/cards/dzCardManager.h"

dzMenuArcadeCardShuffle* dzMenuArcadeCardShuffle::create(
    dzCardManager* cardManager, dzEntityWorld* entityWorld, gbxGrid* grid, gbxPlayer* firstPlayer)
{
    auto* menu = new dzMenuArcadeCardShuffle();
    if (!menu->init()) {
        delete menu;
        return nullptr;
    }
    menu->cardManager = cardManager;
    // The run deals from the deck dealt here.
    if (cardManager) {
        cardManager->refillDeck();
    }
    menu->entityWorld = entityWorld;
    menu->grid = grid;
    menu->player = firstPlayer;
    menu->autorelease();
    return menu;
}
