/*
 * Tests the card pickup: only in-range card kinds can be created, a card is collected only after
 * its fly-in lands, and it is removed after a fixed run of updates. spawn sets the recording
 * delegate and then passes the card to the pickups controller. tick drives the engine scheduler,
 * so the card's flight advances. The tests interleave tick with the shared fixture's step, so
 * flight and collision checks take turns.
 */
#include "game/arena/pickups/dzCard.h"

#include "engine/foundation/Scheduler.h"
#include "tests/game/arena/ArenaTestSupport.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;

class CardTest : public tvtest::ArenaTest {
protected:
    dzCard* spawn(kDzCardType cardType)
    {
        dzCard* card = dzCard::create(cardType);
        card->delegate = &delegate;
        entityWorld->pickupsController.spawnAfterDelay(card, -1.0f, nullptr);
        return card;
    }
    // The first pass of a new action only starts its clock.
    void tick(float seconds)
    {
        engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
        scheduler->update(0.0f);
        // Only this second pass moves actions forward, so tick(0.5f) advances a just-started
        // flight by the full 0.5 s.
        scheduler->update(seconds);
    }
};

TEST_F(CardTest, OnlyTheFourteenKindsMakeCards)
{
    // Values on both sides of the accepted range, including the first one past it, must each give
    // null.
    for (int value : { -1, 14, 15, 99 }) {
        EXPECT_EQ(dzCard::create(static_cast<kDzCardType>(value)), nullptr) << value;
    }
    dzCard* card = dzCard::create(kDzCardTypeVerticalLoop);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->type, kDzPickupCard);
    EXPECT_EQ(card->body, nullptr);
    EXPECT_EQ(card->cardType, kDzCardTypeVerticalLoop);
    // A negative local z-order puts the glow behind the card.
    EXPECT_EQ(card->glow->getLocalZOrder(), -2);
}

TEST_F(CardTest, ACardInFlightCannotBeCollectedOnlyALandedOne)
{
    const Vec2 target = addPlayer(0, 300, 300)->body->box.centre;
    dzCard* card = spawn(kDzCardTypeShield);
    // The whole path lies on the player.
    card->setPosition(target);
    // The one-second flight ends one point from where it starts. At 0.5 s the card is still
    // flying, though it overlaps the player. After another 0.6 s the flight is over, and the next
    // step collects the landed card.
    card->flyTo(target + Vec2(0, 1), 1.0f);
    step();
    tick(0.5f);
    step();
    EXPECT_FALSE(card->landed);
    EXPECT_TRUE(delegate.calls.empty());
    tick(0.6f);
    step();
    EXPECT_TRUE(card->landed);
    EXPECT_EQ(delegate.calls, std::vector<std::string> { "collected" });
    // Comparing the running-action count before and after shows that flyTo on a landed card starts
    // nothing.
    const int running = card->getNumberOfRunningActions();
    card->flyTo(Vec2(10, 10), 1.0f);
    EXPECT_EQ(card->getNumberOfRunningActions(), running) << "a landed card ignores another fly-in";
}

TEST_F(CardTest, GoneAfterTenSecondsOfUpdates)
{
    dzCard* card = spawn(kDzCardTypeMagnet);
    card->flyTo(Vec2(500, 500), 0.1f);
    // Updated from the step it joins in: 600 updates are ten seconds.
    for (int i = 0; i < 600; ++i) {
        step();
    }
    // Six hundred steps leave the card in place, and the 601st removes it.
    EXPECT_FALSE(card->removed);
    step();
    EXPECT_TRUE(card->removed);
}

} // namespace
