#include "game/modes/cards/dzCardManager.h"

// Stand-in bodies until the card manager lands.
dzCardManager::~dzCardManager() = default;

void dzCardManager::init(dzEntityWorld* world, dzGmArcadeManager* arcade)
{
    entityWorld = world;
    arcadeManager = arcade;
}

void dzCardManager::refillDeck() { }

void dzCardManager::onBarrelGrabbed() { }

bool dzCardManager::spawnCard(const engine::Vec2& /*target*/)
{
    return false;
}

void dzCardManager::activateCard(kDzCardType type)
{
    activeCard = type;
}

void dzCardManager::deactivateCard()
{
    activeCard = kDzCardTypeNone;
}

void dzCardManager::pickupCollected(dzPickup* /*pickup*/, dzSpriteEntity* /*by*/) { }

void dzCardManager::pickupRemoved(dzPickup* /*pickup*/)
{
    cardOnField = nullptr;
}
