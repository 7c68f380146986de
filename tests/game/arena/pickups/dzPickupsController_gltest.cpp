/*
 * Tests the pickups controller through the arena fixture. queue() gives a test pickup a body in
 * the shared world, points it at the recording delegate and hands it to spawnAfterDelay with a
 * callback that logs each spawned node. A spawned pickup joins the layer at z-order 2 and the
 * controller's list, and the same step can already collect it. reset ends pickups still waiting.
 * The magnet card pulls only coins in range and flags every player.
 */
#include "game/arena/pickups/dzPickupsController.h"

#include "tests/game/arena/ArenaTestSupport.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;
using tvtest::TestPickup;

class PickupsControllerTest : public tvtest::ArenaTest {
protected:
    // Elapsed time must exceed the delay, so a delay of 0 or below joins in the first step.
    TestPickup* queue(int32_t type, float x, float y, float delay)
    {
        TestPickup* pickup = TestPickup::create(type);
        tvtest::giveBody(pickup, &world, x, y, 20, 20);
        pickup->delegate = &delegate;
        controller().spawnAfterDelay(pickup, delay, [this](engine::Node* node) { spawned.push_back(node); });
        return pickup;
    }
    dzPickupsController& controller() { return entityWorld->pickupsController; }

    std::vector<engine::Node*> spawned;
};

TEST_F(PickupsControllerTest, ADelayedPickupJoinsOnceTheDelayIsExceededAndCanBeCollectedAtOnce)
{
    addPlayer(0, 300, 300);
    TestPickup* touching = queue(kDzPickupBarrel, 300, 300, 0.0f);
    // Its delay is exactly one step, so after one step elapsed only equals it and the pickup still
    // waits.
    TestPickup* oneStep = queue(kDzPickupCoin, 600, 300, tvtest::kArenaStep);
    EXPECT_EQ(touching->getParent(), nullptr);

    step();
    EXPECT_EQ(touching->getParent(), layer);
    EXPECT_EQ(touching->getLocalZOrder(), 2);
    EXPECT_EQ(touching->entityWorld, entityWorld.get());
    EXPECT_EQ(delegate.calls, std::vector<std::string> { "collected" });
    EXPECT_EQ(delegate.collectors[0], players[0]);
    EXPECT_EQ(oneStep->getParent(), nullptr) << "elapsed must exceed the delay";

    step();
    EXPECT_EQ(oneStep->getParent(), layer);
    EXPECT_EQ(spawned, (std::vector<engine::Node*> { touching, oneStep }));
    EXPECT_EQ(controller().pickups, (std::vector<dzPickup*> { touching, oneStep }));
    EXPECT_EQ(controller().getBarrels(), std::vector<dzPickup*> { touching });
}

TEST_F(PickupsControllerTest, RemovedPickupsLeaveAndWaitingOnesEndOnReset)
{
    TestPickup* live = queue(kDzPickupBarrel, 100, 300, 0.0f);
    TestPickup* waiting = queue(kDzPickupBarrel, 200, 300, 10.0f);
    // The extra references keep both pickups alive after the controller lets them go, so the
    // counts can be read after reset.
    live->retain();
    waiting->retain();
    // Empties the autorelease pool: the controller and the test hold the
    // pickups.
    frame();
    step();
    live->setRemoved(true);
    step();
    EXPECT_TRUE(controller().pickups.empty());
    EXPECT_EQ(live->getParent(), nullptr);
    EXPECT_EQ(delegate.calls, std::vector<std::string> { "removed" });

    controller().reset();
    EXPECT_EQ(delegate.calls, (std::vector<std::string> { "removed", "removed" }));
    // Reset reports the waiting pickup as removed and gives up the controller's reference, leaving
    // only the test's own.
    EXPECT_EQ(waiting->getReferenceCount(), 1u);
    EXPECT_TRUE(controller().pendingSpawns.empty());
    live->release();
    waiting->release();
}

TEST_F(PickupsControllerTest, TheMagnetPullsNearbyCoinsAndEveryPlayerHearsIt)
{
    gbxPlayer* wearer = addPlayer(0, 100, 100);
    gbxPlayer* other = addPlayer(1, 800, 100);
    wearer->activeCard = gbxPlayer::kCardMagnet;
    wearer->magnetRadius = 150.0f;
    wearer->magnetForce = 0.5f;
    TestPickup* near = queue(kDzPickupCoin, 200, 100, -1.0f);
    TestPickup* barrel = queue(kDzPickupBarrel, 200, 150, -1.0f);
    TestPickup* far = queue(kDzPickupCoin, 400, 100, -1.0f);
    step();
    // The coin 100 units away lies inside the 150 radius and is pulled towards the wearer, in -x;
    // the barrel is in range but is no coin, and the coin 200 units away is out of range.
    EXPECT_FLOAT_EQ(near->body->force.x, -50.0f);
    EXPECT_FLOAT_EQ(barrel->body->force.x, 0.0f);
    EXPECT_FLOAT_EQ(far->body->force.x, 0.0f);
    EXPECT_TRUE(wearer->magnetPulling);
    EXPECT_TRUE(other->magnetPulling);

    // With no coin left in range, the pull flag turns off for both players.
    near->setPosition(600, 600);
    step();
    EXPECT_FALSE(wearer->magnetPulling);
    EXPECT_FALSE(other->magnetPulling);
}

} // namespace
