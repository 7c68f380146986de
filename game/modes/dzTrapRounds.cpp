/*
 * Sends the two rail requests as custom events through the director's dispatcher, so a manager
 * reaches the rails without holding the rail manager.
 */
#include "game/modes/dzTrapRounds.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"

void dzTrapRounds::requestNewRound()
{
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("event_new_round", nullptr);
}

void dzTrapRounds::requestDismissAllCarts()
{
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        "event_dimiss_all_cards", nullptr);
}
