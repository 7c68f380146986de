#pragma once

#include "engine/foundation/math/Vec2.h"
#include "game/app/data/dzCardDefinition.h"
#include "game/arena/pickups/dzActiveCardDelegate.h"
#include "game/arena/pickups/dzPickupDelegate.h"
#include "game/modes/dzBaseManager.h"

#include <cstdint>
#include <vector>

class dzCard;
class dzGmArcadeManager;
struct dzCardCatalogueEntry;

// The arcade's power-up cards: the owned cards, their definitions, a deck of
// up to four, the card sent into the arena every fifteenth counted barrel and
// the card worn now. Held by value by the arcade manager, which drives its
// clock (card time against duration) and outlives it; the entity world must
// outlive it too. Activation and wear-off are announced with
// "cardmanager_card_activated" and "cardmanager_card_deactivated", a
// dzCardActivation as user data. Main thread only.
class dzCardManager : public dzBaseManager, public dzPickupDelegate, public dzActiveCardDelegate {
public:
    // Counted barrels per card sent.
    static constexpr int32_t kBarrelsPerCard = 15;
    static constexpr size_t kDeckSize = 4;
    // Where a card starts its flight (top left of the arena) and how long it flies.
    static constexpr float kCardStartX = 30.0f;
    static constexpr float kCardStartY = 565.0f;
    static constexpr float kCardFlight = 0.5f;
    // Distance of a card's landing cell from player 0, and the height above it.
    static constexpr float kCardMinDistance = 350.0f;
    static constexpr float kCardLift = 80.0f;

    dzCardManager() = default;
    // A card still on the field forgets this manager.
    ~dzCardManager() override;

    // Stores both pointers, reads the owned cards from the card catalogue and
    // the definitions from "TVL_cards.dat" (an unreadable file leaves none,
    // logged); no card worn.
    void init(dzEntityWorld* world, dzGmArcadeManager* arcade);
    // The kinds of the entries, in their order. A name no kind has is skipped
    // with a log line, so no owned card is ever kDzCardTypeNone.
    static std::vector<kDzCardType> ownedCardTypes(const std::vector<dzCardCatalogueEntry*>& entries);
    // Tops the deck up to four cards (all owned ones when fewer are owned)
    // with owned cards it does not hold yet, in random order. Nothing when it
    // holds four or more.
    void refillDeck();
    // Counts a barrel unless a card is worn or on the field; every fifteenth
    // counted barrel sends the next deck card to a platform at least 350
    // points from player 0.
    void onBarrelGrabbed();
    // Sends deck[nextCardIndex] flying from (30, 565) to target in 0.5 s and
    // moves the index on round the deck. False when the deck is empty or the
    // card cannot be made (logged); nothing changes then.
    bool spawnCard(const engine::Vec2& target);
    // Ends the worn card first, plays the sounds, wears the card (an empty
    // definition when the file lacks it) with the duration of its "duration"
    // parameter (-1, no limit, without one) and announces it.
    void activateCard(kDzCardType type);
    // Ends the worn card; nothing when none is worn. Duration and card time
    // keep their values.
    void deactivateCard() override;

    // A caught card is worn and leaves the field.
    void pickupCollected(dzPickup* pickup, dzSpriteEntity* by) override;
    // The card on the field is gone.
    void pickupRemoved(dzPickup* pickup) override;

    std::vector<kDzCardType> ownedCards;
    dzCardTable definitions;
    kDzCardType activeCard = kDzCardTypeNone;
    // Seconds; -1 for no limit.
    float duration = 0.0f;
    float cardTime = 0.0f;
    std::vector<kDzCardType> deck;
    int32_t nextCardIndex = 0;
    int32_t barrelCounter = 0;
    dzCard* cardOnField = nullptr;
    dzGmArcadeManager* arcadeManager = nullptr;
};
