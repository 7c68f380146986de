/*
 * Checks what all rocket carriers share and how the single launchers behave. The first test builds
 * each rocket carrier type straight from the factory at levels 0 to 4, then checks its tag, motion
 * and timings. The second runs a plain launcher and a heat-seeking launcher through one cycle: a
 * held, inactive rocket is fired, goes live, and is replaced at idle. The third fills the rails
 * with three kinds of rocket carrier, dismisses them all, and checks that no rocket is left
 * behind.
 */
#include "game/traps/rockets/dzTrapCarrierRocket.h"

#include "game/traps/rockets/dzTrapCarrierRocketRow.h"
#include "game/traps/rockets/dzTrapCarrierRocketTripod.h"
#include "tests/game/traps/rockets/RocketTestSupport.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;

// A launcher cart: rail speed 60, a 2 second cycle, and rockets that fly at 300 for 4 seconds.
const std::map<std::string, float> kLauncher = {
    { "carrierMoveSpeed", 60.0f },
    { "carrierAttackInterval", 2.0f },
    { "objectMoveSpeed", 300.0f },
    { "objectLifeDuration", 4.0f },
};

class RocketCarrierTest : public tvtest::RocketTest { };

TEST_F(RocketCarrierTest, EveryRocketCarrierWarnsByLevel)
{
    // Warning length by level 0 to 4. Idle takes the rest of the 2 second interval, so level 3
    // warns for 1.2 and idles for 0.8.
    const float warnings[] = { 0.3f, 0.4f, 0.6f, 1.2f, 1.2f };
    const std::pair<kDzTrapType, int32_t> kinds[] = {
        { kDzTrapTypeRocket, kDzCarrierFollow },
        { kDzTrapTypeRocketHeat, kDzCarrierMirror },
        { kDzTrapTypeRocketRow, 3 },
        { kDzTrapTypeRocketRowArenaThree, 3 },
        { kDzTrapTypeRocketTripod, kDzCarrierMirror },
    };
    for (const auto& [type, motion] : kinds) {
        carts[type] = cartOf(type, { { "carrierAttackInterval", 2.0f }, { "carrierAmount", 4.0f } });
        for (int32_t level = 0; level < 5; ++level) {
            SCOPED_TRACE(testing::Message() << "type " << type << " level " << level);
            // The third field, 1, puts the carrier on the bottom rail, which the 180 degree
            // rotation below checks.
            const dzCarrierSpawnInfo info { &carts[type], level, 1 };
            dzTrapCarrier* carrier = dzTrapCarrierFactory::createCarrier(&info);
            ASSERT_NE(carrier, nullptr);
            EXPECT_EQ(carrier->getTag(), type);
            EXPECT_EQ(carrier->motion, motion);
            EXPECT_FLOAT_EQ(carrier->warningDuration, warnings[level]);
            EXPECT_FLOAT_EQ(carrier->idleDuration, 2.0f - warnings[level]);
            EXPECT_FLOAT_EQ(carrier->recoverDuration, 0.5f);
            EXPECT_FLOAT_EQ(carrier->attackDuration, -1.0f);
            EXPECT_FLOAT_EQ(carrier->getRotation(), 180.0f) << "turned over on the bottom rail";
        }
    }
}

TEST_F(RocketCarrierTest, ALauncherHoldsOneRocketFiresItAtTheAttackAndReloadsAtIdle)
{
    struct Case {
        kDzTrapType type;
        int32_t rocketTag;
        const char* charge;
        int shots;
        float heldRise;
    };
    // heldRise is the allowed x distance between the held rocket and the carrier. The straight
    // rocket sits above the carrier, while the heat seeker's turning tube can move its rocket up
    // to 30 to the side. Only the heat launcher plays a shoot sound.
    const Case cases[] = {
        { kDzTrapTypeRocket, kDzTrapTypeRocket, "event:/Traps/rocket/charge", 0, 45.0f },
        { kDzTrapTypeRocketHeat, kDzTrapTypeRocketHeat, "event:/Traps/rocketheat/charge", 1, 30.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        played.clear();
        auto* carrier = static_cast<dzTrapCarrierRocket*>(spawn(c.type, kLauncher, 1));
        ASSERT_NE(carrier, nullptr);
        EXPECT_EQ(carrier->heatSeeking, c.type == kDzTrapTypeRocketHeat);
        auto* held = static_cast<dzTrapPojectileRocket*>(carrier->heldObject);
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(held->getTag(), c.rocketTag);
        EXPECT_FALSE(held->active);
        // Even while held, the rocket is already a child of the arena layer at rocket depth, not a
        // child of the carrier.
        EXPECT_EQ(held->getParent(), layer);
        EXPECT_EQ(held->getLocalZOrder(), dzTrapPojectileRocket::kRocketZ);

        stepUntilPhase(carrier, kDzCarrierWarning);
        EXPECT_EQ(countPlayed(c.charge), 1);
        // Held, the rocket rides above the carrier (the heat seeker's tube
        // turns, so its rocket sits on a circle of 30 around a point 30 up).
        EXPECT_NEAR(held->getPositionX(), carrier->getPositionX(), c.heldRise);
        EXPECT_GT(held->getPositionY(), carrier->getPositionY());

        stepUntilPhase(carrier, kDzCarrierRecover);
        EXPECT_EQ(carrier->heldObject, nullptr);
        EXPECT_TRUE(held->active);
        EXPECT_EQ(held->ownerCarrier, carrier);
        EXPECT_EQ(countPlayed("event:/Traps/rocketheat/shoot"), c.shots);
        EXPECT_EQ(countPlayed(c.rocketTag == kDzTrapTypeRocket ? "event:/Traps/rocket/travel"
                                                               : "event:/Traps/rocketheat/travel"),
            1);
        // Once fired the rocket is pending, and one more step moves it into the live set.
        step();
        EXPECT_TRUE(isLive(held));

        stepUntilPhase(carrier, kDzCarrierIdle);
        ASSERT_NE(carrier->heldObject, nullptr);
        EXPECT_NE(carrier->heldObject, held);
        // Removed so the second case's carrier is the only one stepping.
        carrier->removeFromParent();
    }
}

TEST_F(RocketCarrierTest, ACarrierLeavingTheSceneTakesItsLoadedRocketsAlong)
{
    // A top-rail launcher holds 1 rocket. A bottom row of 6 tubes with 2 holes loads 4. A top
    // tripod, spawned through the controller's own spawn path, loads 3.
    spawn(kDzTrapTypeRocket, kLauncher, 0);
    spawn(kDzTrapTypeRocketRow, { { "carrierAmount", 6.0f }, { "carrierHolesAmount", 2.0f } }, 1);
    carts[kDzTrapTypeRocketTripod] = cartOf(kDzTrapTypeRocketTripod, kLauncher);
    const dzCarrierSpawnInfo tripod { &carts[kDzTrapTypeRocketTripod], 0, 0 };
    entityWorld->trapsController.spawnCarrier(&tripod);
    step();
    // One step lets the controller's spawn go through before the rockets are counted.
    EXPECT_EQ(rocketsOnLayer().size(), 1u + 4u + 3u);
    // Dismissed carriers must take their loaded, never-fired rockets off the layer. The 20 steps
    // give them time to leave.
    entityWorld->trapsController.dismissAll();
    for (int i = 0; i < 20; ++i) {
        step();
    }
    EXPECT_TRUE(entityWorld->trapsController.liveObjects.empty());
    EXPECT_TRUE(rocketsOnLayer().empty());
}

} // namespace
