/*
 * Tests the card manager that an arcade manager owns, on the arcade round that ArcadeTest builds.
 * Tests drive it directly through onBarrelGrabbed (via countBarrels), spawnCard, activateCard,
 * deactivateCard and pickupCollected. They then check the deck, the barrel counter, the card on
 * the field and the fixture's ordered log of sounds and events. expireCard removes the card on the
 * field and steps the world, after which cardOnField must be null. Several tests loop over
 * dzRandom seeds so that a property holds for more than one random draw.
 */
#include "game/modes/cards/dzCardManager.h"

#include "game/app/cards/dzCardActivation.h"
#include "game/app/cards/dzCardCatalogue.h"
#include "game/arena/pickups/dzCard.h"
#include "tests/game/modes/ArcadeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using engine::Vec2;

class CardManagerTest : public tvtest::ArcadeTest {
protected:
    void SetUp() override
    {
        ArcadeTest::SetUp();
        // cards points into this manager; setUpManager deletes and replaces the manager, so after
        // it use manager->cardManager, as the catalogue test does.
        cards = &manager->cardManager;
    }

    // The barrel count as the arcade reports it, n times.
    void countBarrels(int n)
    {
        for (int i = 0; i < n; ++i) {
            cards->onBarrelGrabbed();
        }
    }

    // The card on the field leaves uncaught, as an expired card does.
    void expireCard()
    {
        ASSERT_NE(cards->cardOnField, nullptr);
        // Marking the card removed and stepping lets the world drop it; the manager must then
        // clear cardOnField itself.
        cards->cardOnField->setRemoved(true);
        step();
        EXPECT_EQ(cards->cardOnField, nullptr);
    }

    dzCardManager* cards = nullptr;
};

TEST_F(CardManagerTest, SetUpReadsTheShippedCardsAndWearsNone)
{
    EXPECT_EQ(cards->arcadeManager, manager);
    EXPECT_EQ(cards->entityWorld, entityWorld.get());
    EXPECT_EQ(entityWorld->cardManager, cards);
    EXPECT_EQ(cards->activeCard, kDzCardTypeNone);
    EXPECT_EQ(cards->definitions.size(), 14u);
    EXPECT_TRUE(cards->ownedCards.empty()) << "nothing is bought without a save";
}

TEST_F(CardManagerTest, OwnedCardsComeFromTheCatalogueAndUnknownNamesAreLeftOut)
{
    const auto entry = [](const char* name) {
        dzCardCatalogueEntry made;
        made.name = name;
        return made;
    };
    dzCardCatalogueEntry greed = entry("greed");
    // Names are matched exactly, so the capitalised "Shield" is unknown and logged in quotes; the
    // empty name is also left out, and the order of the known names is kept.
    dzCardCatalogueEntry shouted = entry("Shield");
    dzCardCatalogueEntry barrels = entry("barrels");
    dzCardCatalogueEntry empty = entry("");
    tvtest::LogCapture logs;
    EXPECT_EQ(dzCardManager::ownedCardTypes({ &greed, &shouted, &barrels, &empty }),
        (std::vector<kDzCardType> { kDzCardTypeGreed, kDzCardTypeBarrels }));
    EXPECT_NE(logs.text().find("'Shield'"), std::string::npos);

    dzCardCatalogue* catalogue = dzCardCatalogue::getInstance();
    // The bought marks are set before setUpManager because the new manager reads its owned cards
    // during set-up.
    catalogue->findEntry("mini")->state = dzCardCatalogueEntry::Bought;
    catalogue->findEntry("shield")->state = dzCardCatalogueEntry::Bought;
    setUpManager(tvtest::kArcadeConfig);
    catalogue->loadStates();
    // Catalogue order: mini comes before shield.
    EXPECT_EQ(
        manager->cardManager.ownedCards, (std::vector<kDzCardType> { kDzCardTypeMini, kDzCardTypeShield }));
}

TEST_F(CardManagerTest, RefillTopsTheDeckUpWithDistinctOwnedCards)
{
    const std::vector<kDzCardType> six { kDzCardTypeShield, kDzCardTypeMagnet, kDzCardTypeGreed,
        kDzCardTypeAthlete, kDzCardTypeClouds, kDzCardTypeMini };
    struct Case {
        size_t owned;
        std::vector<kDzCardType> deckBefore;
        size_t deckAfter;
    };
    // Refill caps the deck at four distinct owned cards. For example, 6 owned with an empty deck
    // gives 4, 2 owned gives 2 and 0 gives 0, one greed already held with 6 owned is topped up to
    // 4, and 3 owned with two already held gives 3.
    const Case cases[] = { { 6, {}, 4 }, { 4, {}, 4 }, { 2, {}, 2 }, { 0, {}, 0 },
        { 6, { kDzCardTypeGreed }, 4 }, { 3, { kDzCardTypeShield, kDzCardTypeMagnet }, 3 } };
    for (const Case& c : cases) {
        for (uint32_t seed = 1; seed < 6; ++seed) {
            dzRandom::seed(seed);
            cards->ownedCards.assign(six.begin(), six.begin() + static_cast<std::ptrdiff_t>(c.owned));
            cards->deck = c.deckBefore;
            cards->refillDeck();
            const std::set<kDzCardType> distinct(cards->deck.begin(), cards->deck.end());
            EXPECT_EQ(cards->deck.size(), c.deckAfter) << c.owned << " owned";
            EXPECT_EQ(distinct.size(), cards->deck.size()) << c.owned << " owned";
            // Cards already in the deck stay at its front in their order; refill only appends.
            EXPECT_TRUE(std::equal(c.deckBefore.begin(), c.deckBefore.end(), cards->deck.begin()));
            for (kDzCardType card : cards->deck) {
                EXPECT_NE(std::find(cards->ownedCards.begin(), cards->ownedCards.end(), card),
                    cards->ownedCards.end());
            }
        }
    }
    // A deck already holding four cards is left unchanged.
    cards->ownedCards = six;
    cards->deck = { kDzCardTypeMini, kDzCardTypeClouds, kDzCardTypeShield, kDzCardTypeGreed };
    const std::vector<kDzCardType> full = cards->deck;
    cards->refillDeck();
    EXPECT_EQ(cards->deck, full);
}

TEST_F(CardManagerTest, EveryFifteenthCountedBarrelSendsTheNextDeckCard)
{
    cards->deck = { kDzCardTypeShield, kDzCardTypeMagnet };
    const kDzCardType expected[] = { kDzCardTypeShield, kDzCardTypeMagnet, kDzCardTypeShield };
    for (int round = 0; round < 3; ++round) {
        // Fourteen grabs send nothing; the fifteenth sends a card. Across rounds the counter
        // reaches 15, 30 and 45 at each card.
        countBarrels(14);
        EXPECT_EQ(cards->cardOnField, nullptr) << "after " << 15 * round + 14;
        countBarrels(1);
        ASSERT_NE(cards->cardOnField, nullptr) << "card " << round;
        dzCard* card = cards->cardOnField;
        EXPECT_EQ(card->cardType, expected[round]);
        EXPECT_EQ(card->delegate, cards);
        EXPECT_EQ(card->getParent(), layer);
        EXPECT_EQ(card->getLocalZOrder(), 99999);
        EXPECT_TRUE(card->getPosition().equals(Vec2(30, 565)));
        // Barrels grabbed while the card is on the field do not count.
        countBarrels(20);
        EXPECT_EQ(cards->barrelCounter, 15 * (round + 1));
        expireCard();
    }
    // The two-card deck cycles as shield, magnet, shield at indices 0, 1 and 0, so after three
    // cards the next index wraps back to 1.
    EXPECT_EQ(cards->nextCardIndex, 1);
}

TEST_F(CardManagerTest, ACardLandsAboveAPlatformFarFromThePlayer)
{
    cards->deck = { kDzCardTypeGreed };
    for (uint32_t seed = 1; seed < 8; ++seed) {
        dzRandom::seed(seed);
        countBarrels(15);
        dzCard* card = cards->cardOnField;
        ASSERT_NE(card, nullptr);
        // The fly-in ends where it aims.
        for (int i = 0; i < 40; ++i) {
            frame();
        }
        const Vec2 landed = card->getPosition();
        // The cell 80 points below the landing point must be solid, so a card always lands above a
        // platform, and that point must be at least 350 points from the player.
        const Vec2 cell = grid.getCellAtPosition(landed - Vec2(0, 80));
        EXPECT_GE(grid.getCellValue(static_cast<int>(cell.x), static_cast<int>(cell.y)), kGbxCellSolid);
        EXPECT_GE((landed - Vec2(0, 80)).getDistance(player->getPosition()), 350.0f);
        expireCard();
    }
}

TEST_F(CardManagerTest, NoCountWhileACardIsWorn)
{
    cards->deck = { kDzCardTypeMini };
    countBarrels(10);
    // Ten grabs are counted before the card is worn, the 20 grabs while it is worn are ignored,
    // and after it wears off 5 more grabs reach 15, so the count resumes rather than resetting.
    cards->activateCard(kDzCardTypeMagnet);
    countBarrels(20);
    EXPECT_EQ(cards->barrelCounter, 10);
    EXPECT_EQ(cards->cardOnField, nullptr);
    cards->deactivateCard();
    countBarrels(5);
    EXPECT_NE(cards->cardOnField, nullptr);
}

TEST_F(CardManagerTest, ACardThatCannotBeMadeIsNotSent)
{
    EXPECT_FALSE(cards->spawnCard(Vec2(300, 300))) << "empty deck";
    // A card kind that cannot be made fails the spawn, is logged and does not advance
    // nextCardIndex, so the same entry is tried again next time.
    cards->deck = { kDzCardTypeNone, kDzCardTypeShield };
    tvtest::LogCapture logs;
    EXPECT_FALSE(cards->spawnCard(Vec2(300, 300)));
    EXPECT_EQ(cards->cardOnField, nullptr);
    EXPECT_EQ(cards->nextCardIndex, 0);
    EXPECT_NE(logs.text().find("cannot be made"), std::string::npos);
}

TEST_F(CardManagerTest, CatchingACardWhileAnotherIsWornEndsTheOldOneFirst)
{
    cards->activateCard(kDzCardTypeMagnet);
    cards->deck = { kDzCardTypeShield };
    ASSERT_TRUE(cards->spawnCard(Vec2(300, 300)));
    dzCard* card = cards->cardOnField;
    log.clear();
    cards->pickupCollected(card, player);
    // The old card wears off and is announced before the new one activates.
    EXPECT_EQ(log,
        (std::vector<std::string> { "sound:event:/Cards/wearOff", "event:cardmanager_card_deactivated",
            "sound:event:/Cards/activate", "event:cardmanager_card_activated" }));
    EXPECT_EQ(cards->activeCard, kDzCardTypeShield);
    EXPECT_TRUE(card->removed);
    EXPECT_EQ(cards->cardOnField, nullptr);
}

// A caught card lingers on the field until the world drops it; by then the
// arcade manager (and its card manager) may be gone.
TEST_F(CardManagerTest, NoCardReportsToAManagerThatIsGone)
{
    cards->deck = { kDzCardTypeShield, kDzCardTypeMagnet };
    ASSERT_TRUE(cards->spawnCard(Vec2(300, 300)));
    dzCard* caught = cards->cardOnField;
    cards->pickupCollected(caught, player);
    // A caught card drops its delegate at once, while a flying card keeps it until the manager is
    // deleted; removing both afterwards then reports to no manager.
    EXPECT_EQ(caught->delegate, nullptr);
    ASSERT_TRUE(cards->spawnCard(Vec2(600, 300)));
    dzCard* flying = cards->cardOnField;
    ASSERT_EQ(flying->delegate, cards);

    delete manager;
    manager = nullptr;
    EXPECT_EQ(flying->delegate, nullptr);
    // Both leave the scene now and report to nobody.
    caught->setRemoved(true);
    flying->setRemoved(true);
    step();
}

TEST_F(CardManagerTest, ActivationSoundsAndDurations)
{
    std::vector<std::pair<int, float>> announced;
    engine::EventListenerCustom* listener = engine::EventListenerCustom::create(
        "cardmanager_card_activated", [&announced](engine::EventCustom* event) {
            const auto* activation = static_cast<const dzCardActivation*>(event->getUserData());
            announced.emplace_back(activation->definition->type, activation->duration);
        });
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 3);
    // With clouds erased from the definitions, activating it inserts an empty definition with no
    // duration and 0 levels, as the last check confirms.
    cards->definitions.erase(kDzCardTypeClouds);
    struct Case {
        kDzCardType type;
        std::vector<std::string> sounds;
        float duration;
    };
    const Case cases[] = {
        { kDzCardTypeAthlete, { "sound:event:/Cards/activate", "sound:event:/Cards/athlete" }, 25.0f },
        { kDzCardTypeGreed, { "sound:event:/Cards/activate" }, 20.0f },
        // The shipped shield has no duration: it lasts until the player dies.
        { kDzCardTypeShield, { "sound:event:/Cards/activate" }, -1.0f },
        // A kind the file lacks gets an empty definition.
        { kDzCardTypeClouds, { "sound:event:/Cards/activate" }, -1.0f },
    };
    for (const Case& c : cases) {
        cards->deactivateCard();
        log.clear();
        announced.clear();
        cards->activateCard(c.type);
        EXPECT_EQ(logged("sound:"), c.sounds) << c.type;
        ASSERT_EQ(announced.size(), 1u);
        // The type is cast to int because the listener stores the announced type as an int.
        EXPECT_EQ(announced[0], std::make_pair(static_cast<int>(c.type), c.duration));
        EXPECT_EQ(cards->duration, c.duration);
        EXPECT_EQ(cards->cardTime, 0.0f);
    }
    EXPECT_EQ(cards->definitions.at(kDzCardTypeClouds).levels, 0);
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
}

TEST_F(CardManagerTest, DeactivationIsOnceAndKeepsTheClock)
{
    // Deactivating when no card is worn logs nothing.
    cards->deactivateCard();
    EXPECT_TRUE(log.empty());
    cards->activateCard(kDzCardTypeGreed);
    cards->cardTime = 3.0f;
    log.clear();
    cards->deactivateCard();
    // The second call does nothing, and both cardTime and duration keep their values after the
    // card wears off.
    cards->deactivateCard();
    EXPECT_EQ(log,
        (std::vector<std::string> { "sound:event:/Cards/wearOff", "event:cardmanager_card_deactivated" }));
    EXPECT_EQ(cards->activeCard, kDzCardTypeNone);
    EXPECT_EQ(cards->cardTime, 3.0f);
    EXPECT_EQ(cards->duration, 20.0f);
}

} // namespace
