/*
 * Checks the nail-gun carrier: the nail it holds, how it fires, how it reloads and how its timings
 * scale with level. Each gun is spawned through the shared animated-trap fixture with fixed speeds
 * and durations, so the expected velocities, lifetimes and phase lengths follow from those
 * numbers. The tests drive the gun phase by phase with the fixture's stepping helpers. They then
 * read the held nail, the sounds played and the animations started along the way.
 */
#include "game/traps/nails/dzTrapCarrierNailGun.h"

#include "game/arena/physics/gbxMovableObject.h"
#include "game/traps/nails/dzTrapProjectileNail.h"
#include "tests/game/traps/AnimatedTrapTest.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;

class NailGunTest : public tvtest::AnimatedTrapTest {
protected:
    // The attack interval of 2.0 is split between idle and warning time, the object speed of 500
    // becomes the fired nail's velocity, and the life of 3.0 becomes its lifeTime.
    dzTrapCarrierNailGun* spawnGun(int32_t isBottom, int32_t level = 0)
    {
        return static_cast<dzTrapCarrierNailGun*>(spawn(kDzTrapTypeNailgun,
            { { "carrierMoveSpeed", 200.0f }, { "carrierAttackInterval", 2.0f },
                { "objectMoveSpeed", 500.0f }, { "objectLifeDuration", 3.0f } },
            isBottom, level));
    }

    // Gives null when the gun holds nothing, as it does between firing and reloading.
    dzTrapProjectileNail* held(const dzTrapCarrierNailGun* gun) const
    {
        return static_cast<dzTrapProjectileNail*>(gun->heldObject);
    }
};

TEST_F(NailGunTest, FiresItsHeldNailAcrossTheArenaAtEachAttackAndReloads)
{
    // Runs once for the top rail (0) and once for the bottom rail (1); the bottom gun is turned
    // 180 degrees.
    for (const int32_t isBottom : { 0, 1 }) {
        SCOPED_TRACE(isBottom);
        // The sound and animation records are cleared so that each rail's counts start at zero and
        // the expected count of 1 holds on both passes.
        played.clear();
        animations.clear();
        dzTrapCarrierNailGun* gun = spawnGun(isBottom);
        ASSERT_NE(gun, nullptr);
        EXPECT_EQ(gun->motion, kDzCarrierFollow);
        EXPECT_FLOAT_EQ(gun->getRotation(), isBottom == 1 ? 180.0f : 0.0f);
        dzTrapProjectileNail* nail = held(gun);
        ASSERT_NE(nail, nullptr);
        EXPECT_EQ(nail->getLocalZOrder(), dzTrapCarrierNailGun::kNailZ);
        EXPECT_FALSE(isLive(nail));
        step();
        // The top gun points down and the bottom gun points up, so with isBottom 1 the nail sits
        // 45 units above the gun and flies at +500 in y.
        const float side = isBottom == 1 ? 1.0f : -1.0f;
        EXPECT_TRUE(nail->getPosition().equals(gun->getPosition() + Vec2(0.0f, 45.0f * side)));

        // Reaching the recover phase means the attack has happened, so by now the gun must have
        // let go of its nail and launched it.
        stepUntilPhase(gun, kDzCarrierRecover);
        EXPECT_EQ(gun->heldObject, nullptr);
        EXPECT_EQ(countPlayed("event:/Traps/nailgun/charge"), 1);
        EXPECT_EQ(countAnimations("TVL_nailgun_recoil"), 1);
        EXPECT_TRUE(nail->active);
        EXPECT_TRUE(nail->body->active);
        EXPECT_EQ(nail->ownerCarrier, gun);
        EXPECT_TRUE(nail->body->velocity.equals(Vec2(0.0f, 500.0f * side)));
        EXPECT_FLOAT_EQ(nail->lifeTime, 3.0f);

        // By the next idle phase the gun holds a fresh nail, not the one it fired.
        stepUntilPhase(gun, kDzCarrierIdle);
        ASSERT_NE(held(gun), nullptr);
        EXPECT_NE(held(gun), nail);
        // Both objects are removed, and one step clears them before the next rail's gun is
        // spawned.
        gun->setRemoved(true);
        nail->setRemoved(true);
        step();
    }
}

TEST_F(NailGunTest, AHeldNailOverAPlatformNearTheBottomRailStaysLoaded)
{
    // The bottom gun's muzzle is at y 45, in row 1.
    solidRow(1, 0, 29);
    dzTrapCarrierNailGun* gun = spawnGun(1);
    ASSERT_NE(gun, nullptr);
    // Steps until the carrier's movement state turns active, so the held nail sits over the solid
    // row before the physics runs.
    while (gun->moveState != kDzCarrierActive) {
        step();
    }
    // Only physics steps run here, so the gun never reaches its attack; a held nail must neither
    // stick in the row nor move off y 45.
    for (int i = 0; i < 10; ++i) {
        physicsStep();
    }
    dzTrapProjectileNail* nail = held(gun);
    ASSERT_NE(nail, nullptr);
    EXPECT_EQ(nail->state, dzTrapProjectileNail::kFlying);
    EXPECT_EQ(nail->stuckCell, -1);
    EXPECT_NEAR(nail->getPositionY(), 45.0f, 1e-3);
}

TEST_F(NailGunTest, WarnsFasterWithEachLevel)
{
    // One warning time per level from 0 to 4; levels 3 and 4 share 1.2.
    const float warnings[] = { 0.3f, 0.4f, 0.6f, 1.2f, 1.2f };
    for (int32_t level = 0; level < 5; ++level) {
        SCOPED_TRACE(level);
        dzTrapCarrierNailGun* gun = spawnGun(0, level);
        ASSERT_NE(gun, nullptr);
        EXPECT_NEAR(gun->warningDuration, warnings[level], 1e-5);
        // Idle time is the 2.0 interval minus the warning, e.g. level 2 gives 2.0 - 0.6 = 1.4.
        EXPECT_NEAR(gun->idleDuration, 2.0f - warnings[level], 1e-5);
        EXPECT_FLOAT_EQ(gun->recoverDuration, 0.5f);
        EXPECT_FLOAT_EQ(gun->attackDuration, -1.0f);
    }
}

} // namespace
