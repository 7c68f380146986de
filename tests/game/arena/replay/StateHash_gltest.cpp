/*
 * Tests hashRoundState and encodeRoundState over a fixture arena holding a player, a projectile
 * trap, a pickup and an extra entity, with the random generator seeded to 5. The first test
 * applies each listed change, expects the hash to differ and then expects the start hash back
 * after undoing it. The random state, exact float bits including the sign of zero, a flag,
 * removal, pickup type and tag must therefore all feed the hash. The second test checks that the
 * order of pending traps changes the hash.
 */
#include "tests/support/StateHash.h"

#include "game/app/dzRandom.h"
#include "tests/game/arena/ArenaTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>

namespace {

// An arena with a player, a trap, a pickup and an extra entity.
class StateHashTest : public tvtest::ArenaTest {
protected:
    void SetUp() override
    {
        ArenaTest::SetUp();
        // The "random draw" change undoes itself by seeding with 5 again, so this seed sets the
        // start state.
        dzRandom::seed(5);
        player = addPlayer(0, 100.0f, 200.0f);
        trap = addTrap(kDzEntityKindTrapProjectile, 3, 300.0f, 300.0f);
        pickup = addPickup(3, 500.0f, 100.0f);
        extra = tvtest::TestEntity::create();
        tvtest::giveBody(extra, &world, 700.0f, 50.0f, 8.0f, 8.0f);
        entityWorld->addEntity(extra, 20);
    }

    gbxPlayer* player = nullptr;
    tvtest::TestTrap* trap = nullptr;
    tvtest::TestPickup* pickup = nullptr;
    tvtest::TestEntity* extra = nullptr;
};

TEST_F(StateHashTest, EqualStatesHashEquallyAndEveryPartCounts)
{
    const uint64_t start = tvtest::hashRoundState(*entityWorld);
    EXPECT_EQ(tvtest::hashRoundState(*entityWorld), start);
    EXPECT_EQ(tvtest::encodeRoundState(*entityWorld), tvtest::encodeRoundState(*entityWorld));

    // Each change is undone after it has been seen, so the next one starts from `start`.
    const std::pair<const char*, std::function<void(bool)>> changes[] = {
        { "random draw", [](bool on) { on ? (void)dzRandom::next() : dzRandom::seed(5); } },
        { "player speed by one ulp",
            [this](bool on) { player->body->velocity.x = on ? std::nextafter(0.0f, 1.0f) : 0.0f; } },
        { "player flag", [this](bool on) { player->leftHeld = on; } },
        { "trap removed", [this](bool on) { trap->removed = on; } },
        { "pickup type", [this](bool on) { pickup->type = on ? 0 : 3; } },
        { "extra entity tag", [this, tag = extra->getTag()](bool on) { extra->setTag(on ? tag + 1 : tag); } },
        { "negative zero", [this](bool on) { extra->body->velocity.y = on ? -0.0f : 0.0f; } },
    };
    // The ulp and negative-zero changes undo by writing +0.0f, so both values must already be zero
    // for the hash to return to start.
    ASSERT_EQ(player->body->velocity.x, 0.0f);
    ASSERT_EQ(extra->body->velocity.y, 0.0f);
    for (const auto& [name, change] : changes) {
        change(true);
        EXPECT_NE(tvtest::hashRoundState(*entityWorld), start) << name;
        change(false);
        // Each undo must give back the exact start hash, or the next change would be measured
        // against a different state.
        EXPECT_EQ(tvtest::hashRoundState(*entityWorld), start) << name;
    }
}

TEST_F(StateHashTest, ListOrderCounts)
{
    const uint64_t start = tvtest::hashRoundState(*entityWorld);
    tvtest::TestTrap* second = addTrap(kDzEntityKindTrapProjectile, 3, 300.0f, 300.0f);
    // Moving the second trap to 310 makes it differ from the first, so swapping them is a real
    // change of order.
    second->setPosition(310.0f, 300.0f);
    const uint64_t withSecond = tvtest::hashRoundState(*entityWorld);
    EXPECT_NE(withSecond, start);
    // The two traps are expected at indices 0 and 1 of pendingObjects.
    std::swap(entityWorld->trapsController.pendingObjects[0], entityWorld->trapsController.pendingObjects[1]);
    EXPECT_NE(tvtest::hashRoundState(*entityWorld), withSecond);
}

} // namespace
