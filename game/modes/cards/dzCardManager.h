#pragma once

#include "engine/foundation/math/Vec2.h"
#include "game/app/data/dzCardDefinition.h"
#include "game/arena/pickups/dzPickupDelegate.h"
#include "game/modes/dzBaseManager.h"

#include <cstdint>
#include <vector>

class dzCard;
class dzGmArcadeManager;

// The arcade's power-up cards: the owned cards, their definitions, a deck of
// up to four, the card sent into the arena every fifteenth counted barrel and
// the card worn now. Owned by the arcade manager, which drives its clock.
class dzCardManager : public dzBaseManager, public dzPickupDelegate {
public:
    dzCardManager() = default;
    ~dzCardManager() override;

    void init(dzEntityWorld* world, dzGmArcadeManager* arcade);
    void refillDeck();
    void onBarrelGrabbed();
    bool spawnCard(const engine::Vec2& target);
    void activateCard(kDzCardType type);
    // Ends the worn card; nothing when none is worn.
    void deactivateCard();

    void pickupCollected(dzPickup* pickup, dzSpriteEntity* by) override;
    void pickupRemoved(dzPickup* pickup) override;

    std::vector<kDzCardType> ownedCards;
    dzCardTable definitions;
    kDzCardType activeCard = kDzCardTypeNone;
    float duration = 0.0f;
    float cardTime = 0.0f;
    std::vector<kDzCardType> deck;
    int32_t nextCardIndex = 0;
    int32_t barrelCounter = 0;
    dzCard* cardOnField = nullptr;
    dzGmArcadeManager* arcadeManager = nullptr;
};
