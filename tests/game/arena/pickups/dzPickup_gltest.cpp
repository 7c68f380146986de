/*
 * Checks a pickup's arena life: one that falls below the arena is flagged removed after a step,
 * and its delegate hears "lost" then "removed"; with no delegate, overlap, destroy and fall-out
 * report nothing.
 */
#include "game/arena/pickups/dzPickup.h"

#include "tests/game/arena/ArenaTestSupport.h"

#include <gtest/gtest.h>

namespace {

class PickupTest : public tvtest::ArenaTest { };

TEST_F(PickupTest, AFallOutIsLostOnceAndRemovedLater)
{
    tvtest::TestPickup* pickup = addPickup(kDzPickupBarrel, 300, 300);
    step();
    pickup->setPosition(300, -40);
    step();
    EXPECT_TRUE(pickup->removed);
    step();
    step();
    EXPECT_EQ(delegate.calls, (std::vector<std::string> { "lost", "removed" }));
}

TEST_F(PickupTest, WithoutADelegateNothingIsReported)
{
    tvtest::TestPickup* pickup = addPickup(kDzPickupCoin, 300, 300);
    // Cleared before any step, so every later event meets a null delegate.
    pickup->delegate = nullptr;
    addPlayer(0, 300, 300);
    step();
    pickup->destroyBy(nullptr);
    pickup->setPosition(300, -40);
    step();
    step();
    EXPECT_TRUE(delegate.calls.empty());
    EXPECT_EQ(pickup->splashSize, 20.0f);
    EXPECT_EQ(pickup->kind, kDzEntityKindPickup);
}

} // namespace
