#include "game/traps/dzRailManager.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"

// Stand-in until the round plan lands: rounds are counted, nothing spawns.
dzRailManager::~dzRailManager() = default;

void dzRailManager::init(dzEntityWorld* world, const std::string& /*progressionPath*/)
{
    entityWorld = world;
    started = false;
    round = 1;
    spawnRequested = false;
}

void dzRailManager::update(float /*dt*/) { }

void dzRailManager::spawnCarriersForRound(int32_t /*round*/)
{
    spawnRequested = false;
}

void dzRailManager::requestNewRound()
{
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("event_new_round", nullptr);
}

void dzRailManager::requestDismissAllCarts()
{
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("event_dimiss_all_cards", nullptr);
}
