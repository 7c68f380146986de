/*
 * Runs the arcade's power-up cards. init stores the worlds and loads the owned cards and their
 * definitions, and refillDeck shuffles owned cards the deck lacks into it. onBarrelGrabbed counts
 * barrels, and every fifteenth one calls spawnCard, which flies the next deck card onto a platform
 * with this manager as its delegate. Catching that card calls pickupCollected, which wears it
 * through activateCard; the arcade manager's update calls deactivateCard once card time passes the
 * duration. cardOnField and activeCard together stop barrels from being counted, and each
 * activation and wear-off is dispatched as a custom event carrying a stack dzCardActivation.
 */
#include "game/modes/cards/dzCardManager.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/foundation/Log.h"
#include "game/app/cards/dzCardActivation.h"
#include "game/app/cards/dzCardCatalogue.h"
#include "game/app/data/dzScrambledDataFile.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/entities/dzEntityWorld.h"
#include "game/arena/pickups/dzCard.h"
#include "game/arena/player/gbxPlayer.h"
#include "game/modes/dzGmArcadeManager.h"

#include <algorithm>
#include <utility>

namespace {

// A high z is passed to addPickupNow so the card sits above pickups added with smaller z, such as
// the arcade's coins (1) and barrels (2).
constexpr int32_t kCardZ = 99999;

} // namespace

// Clears the delegate of the card still on the field. Then, if init stored an entity world, its
// pickups controller drops this manager from any other pickup; without a world there is nothing to
// reach.
dzCardManager::~dzCardManager()
{
    if (cardOnField) {
        cardOnField->delegate = nullptr;
    }
    if (!entityWorld) {
        return;
    }
    // Any other card still reporting here (one the world has not dropped yet)
    // must not reach a freed manager.
    entityWorld->pickupsController.forgetDelegate(this);
}

// Resets the card index and the worn card and reloads the definitions on every call, so a second
// init starts from an empty table; deck and barrelCounter keep their values.
void dzCardManager::init(dzEntityWorld* world, dzGmArcadeManager* arcade)
{
    entityWorld = world;
    arcadeManager = arcade;
    nextCardIndex = 0;
    ownedCards = ownedCardTypes(dzCardCatalogue::getInstance()->getBoughtEntries("cards"));
    activeCard = kDzCardTypeNone;
    definitions.clear();
    // loadDataFile fills definitions through parseCardsData; clearing the table first keeps out
    // entries of an earlier load.
    loadDataFile("TVL_cards.dat", &parseCardsData, definitions);
}

// Each name goes through cardTypeFromName; for example, two known names and one unknown give a
// two-element vector in catalogue order.
std::vector<kDzCardType> dzCardManager::ownedCardTypes(const std::vector<dzCardCatalogueEntry*>& entries)
{
    std::vector<kDzCardType> types;
    for (const dzCardCatalogueEntry* entry : entries) {
        const kDzCardType type = cardTypeFromName(entry->name.c_str());
        if (type == kDzCardTypeNone) {
            engine::logMessage(
                "dzCardManager: owned card '%s' is no card kind; left out", entry->name.c_str());
            continue;
        }
        types.push_back(type);
    }
    return types;
}

// Draws only from owned cards the deck does not hold, so a refill adds no card the deck already
// has.
void dzCardManager::refillDeck()
{
    if (deck.size() >= kDeckSize) {
        return;
    }
    std::vector<kDzCardType> pool;
    for (kDzCardType card : ownedCards) {
        if (std::find(deck.begin(), deck.end(), card) == deck.end()) {
            pool.push_back(card);
        }
    }
    const auto& random = dzArenaServices::get().random;
    // Fisher–Yates shuffle: each position i swaps with a position drawn from 0..i by the arena's
    // random source.
    for (size_t i = 1; i < pool.size(); ++i) {
        std::swap(pool[i], pool[static_cast<size_t>(random()) % (i + 1)]);
    }
    // Target size is four, or the owned count when that is lower; for example, three owned with
    // one already in the deck gives a pool of two, both are added, and the deck reaches three.
    const size_t wanted = std::min(kDeckSize, ownedCards.size());
    for (size_t i = 0; deck.size() < wanted && i < pool.size(); ++i) {
        deck.push_back(pool[i]);
    }
}

void dzCardManager::onBarrelGrabbed()
{
    // No counting while a card flies or is worn, so barrels grabbed during a card's effect do not
    // advance toward the next card.
    if (cardOnField || activeCard != kDzCardTypeNone) {
        return;
    }
    ++barrelCounter;
    // Passes at counts 15, 30 and so on. Without an arcade manager the count still rises, but no
    // card can be placed.
    if (barrelCounter % kBarrelsPerCard != 0 || !arcadeManager) {
        return;
    }
    std::vector<engine::Vec2> avoid;
    // Only player 0 is avoided; with no such player the avoid list stays empty.
    if (const gbxPlayer* player = arcadeManager->findPlayer(0)) {
        avoid.push_back(player->getPosition());
    }
    // candidateCells are the arcade's inner solid cells, the same list the barrels use.
    const int cell
        = arcadeManager->chooseSpawnCell(avoid, arcadeManager->candidateCells, nullptr, kCardMinDistance);
    if (cell < 0) {
        engine::logMessage("dzCardManager: no platform for the card of barrel %d", barrelCounter);
        return;
    }
    // The landing point is the chosen cell's position lifted by kCardLift.
    spawnCard(arcadeManager->getCellPosition(cell, engine::Vec2::ZERO) + engine::Vec2(0.0f, kCardLift));
}

bool dzCardManager::spawnCard(const engine::Vec2& target)
{
    if (deck.empty()) {
        return false;
    }
    // The modulo keeps an index left from a larger deck in range; for example, index 5 with a
    // four-card deck picks deck[1].
    const auto index = static_cast<size_t>(nextCardIndex) % deck.size();
    dzCard* card = dzCard::create(deck[index]);
    if (!card) {
        engine::logMessage("dzCardManager: deck card %zu of kind %d cannot be made", index, deck[index]);
        return false;
    }
    card->setPosition(kCardStartX, kCardStartY);
    card->flyTo(target, kCardFlight);
    // The delegate is set before adding so collection and removal reach this manager. It is reset
    // on failure so the card left behind reports nowhere.
    card->delegate = this;
    if (!addPickupNow(card, kCardZ)) {
        card->delegate = nullptr;
        return false;
    }
    // The index advances only after a successful add; with four cards, index 3 wraps to 0.
    nextCardIndex = static_cast<int32_t>((index + 1) % deck.size());
    // Stored without a reference; pickupCollected or pickupRemoved clears it.
    cardOnField = card;
    return true;
}

void dzCardManager::pickupCollected(dzPickup* pickup, dzSpriteEntity* /*by*/)
{
    // Only cards matter here; other pickups sharing this delegate are ignored.
    if (!pickup || pickup->type != kDzPickupCard) {
        return;
    }
    activateCard(static_cast<dzCard*>(pickup)->cardType);
    pickup->setRemoved(true);
    // The caught card lingers until the entity world drops it, possibly after
    // this manager is gone; nothing it reports from now on matters here.
    if (pickup->delegate == this) {
        pickup->delegate = nullptr;
    }
    cardOnField = nullptr;
}

// Any removal report clears the field slot, whatever the pickup, and this lets onBarrelGrabbed
// count again.
void dzCardManager::pickupRemoved(dzPickup* /*pickup*/)
{
    cardOnField = nullptr;
}

void dzCardManager::activateCard(kDzCardType type)
{
    // The old card's wear-off event is dispatched before the new card's activation, so listeners
    // see them in that order.
    if (activeCard != kDzCardTypeNone) {
        deactivateCard();
    }
    const auto& playEvent = dzArenaServices::get().playEvent;
    playEvent("event:/Cards/activate");
    if (type == kDzCardTypeAthlete) {
        playEvent("event:/Cards/athlete");
    }
    activeCard = type;
    // operator[] inserts an empty definition when the data file lacks this type, and the type is
    // written into it so listeners can read it.
    dzCardDefinition& definition = definitions[type];
    definition.type = type;
    // The activation lives on the stack and is valid only during the dispatch below; listeners
    // must copy what they need.
    dzCardActivation activation { this, &definition, 0, 0.0f };
    cardTime = 0.0f;
    // Per the header, -1 when the definition has no "duration" parameter, and update treats -1 as
    // no limit.
    duration = activation.getParameter("duration");
    activation.duration = duration;
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        "cardmanager_card_activated", &activation);
}

void dzCardManager::deactivateCard()
{
    if (activeCard == kDzCardTypeNone) {
        return;
    }
    dzArenaServices::get().playEvent("event:/Cards/wearOff");
    // definitions[activeCard] already exists because activateCard created it.
    dzCardActivation activation { this, &definitions[activeCard], 0, 0.0f };
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        "cardmanager_card_deactivated", &activation);
    // Cleared only after the dispatch, so listeners still see the card as worn.
    activeCard = kDzCardTypeNone;
}
