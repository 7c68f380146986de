/*
 * Tests the sticky smoke gun, a carrier spawned through the fixture's spawn with a cart of
 * parameters. It turns toward a target, keeping its aim within 45 degrees of the vertical pointing
 * into the arena, and rotates its barrel to match. When it attacks, it plays its shoot sound and,
 * if it has a world, queues a smoke grenade in the traps controller's pending objects, pushed
 * along its aim.
 */
#include "game/traps/smoke/dzTrapCarrierStickySmoke.h"

#include "engine/scenegraph/Sprite.h"
#include "game/arena/physics/gbxMovableObject.h"
#include "game/traps/smoke/dzTrapPojectileSmokeGrenade.h"
#include "tests/game/traps/TrapTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Vec2;

class StickySmokeTest : public tvtest::TrapTest {
protected:
    // Cart: moves at 100 for at least 200 points, attacks every 2 seconds, and its grenades live 4
    // seconds. isBottom picks the rail and level is passed on as is.
    dzTrapCarrierStickySmoke* spawnGun(int32_t isBottom, int32_t level = 0)
    {
        return static_cast<dzTrapCarrierStickySmoke*>(spawn(kDzTrapTypeStickySmoke,
            { { "carrierMoveSpeed", 100.0f }, { "carrierMinMoveDistance", 200.0f },
                { "carrierAttackInterval", 2.0f }, { "objectLifeDuration", 4.0f } },
            isBottom, level));
    }
};

TEST_F(StickySmokeTest, AimsWithinFortyFiveDegreesOfTheVerticalOnBothRails)
{
    struct Case {
        const char* name;
        int32_t isBottom;
        Vec2 offset;
        float aim;
        float barrel;
    };
    // The aim is clamped to -135..-45 on the top rail and 45..135 on the bottom. The barrel turns
    // relative to the gun: on the top rail it is -(aim + 90), so an aim of -60 gives -30. On the
    // bottom rail it is 90 - aim, so 135 gives -45. A target on the gun itself falls back to the
    // first clamp bound, -45 or 45.
    const Case cases[] = {
        { "top, straight below", 0, { 0.0f, -300.0f }, -90.0f, 0.0f },
        { "top, far right", 0, { 500.0f, -10.0f }, -45.0f, -45.0f },
        { "top, far left", 0, { -500.0f, -10.0f }, -135.0f, 45.0f },
        { "top, slanting", 0, { 100.0f, -173.2f }, -60.0f, -30.0f },
        { "top, on the gun", 0, { 0.0f, 0.0f }, -45.0f, -45.0f },
        { "bottom, straight above", 1, { 0.0f, 300.0f }, 90.0f, 0.0f },
        { "bottom, far right", 1, { 500.0f, 10.0f }, 45.0f, 45.0f },
        { "bottom, far left", 1, { -500.0f, 10.0f }, 135.0f, -45.0f },
        { "bottom, on the gun", 1, { 0.0f, 0.0f }, 45.0f, 45.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dzTrapCarrierStickySmoke* gun = spawnGun(c.isBottom);
        ASSERT_NE(gun, nullptr);
        EXPECT_FLOAT_EQ(gun->getRotation(), c.isBottom == 1 ? 180.0f : 0.0f);
        // fixedTarget keeps the target the test sets instead of one the gun picks.
        gun->fixedTarget = true;
        gun->targetPosition = gun->getPosition() + c.offset;
        gun->update(0.0f);
        // Set again relative to the gun's position after the first zero-time update, so the second
        // update aims from exactly c.offset.
        gun->targetPosition = gun->getPosition() + c.offset;
        gun->update(0.0f);
        EXPECT_NEAR(gun->aimAngle, c.aim, 0.01f);
        EXPECT_NEAR(gun->barrel->getRotation(), c.barrel, 0.01f);
        gun->setRemoved(true);
        step();
    }
}

TEST_F(StickySmokeTest, FiresAGrenadeAlongItsAimAtEachAttack)
{
    // Level 3 gives the warning, recover and idle durations checked below.
    dzTrapCarrierStickySmoke* gun = spawnGun(0, 3);
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->motion, kDzCarrierPatrol);
    EXPECT_FALSE(gun->fixedTarget);
    EXPECT_FLOAT_EQ(gun->warningDuration, 1.2f);
    EXPECT_FLOAT_EQ(gun->recoverDuration, 0.2f);
    EXPECT_FLOAT_EQ(gun->idleDuration, 0.8f);
    EXPECT_FLOAT_EQ(gun->minimumMoveDistance, 200.0f);
    EXPECT_EQ(gun->barrel->getLocalZOrder(), -1);
    EXPECT_EQ(gun->heldObject, nullptr);

    stepUntilPhase(gun, kDzCarrierRecover, 900);
    EXPECT_EQ(countPlayed("event:/Traps/smokeGun/shoot"), 1);
    EXPECT_EQ(gun->heldObject, nullptr);
    ASSERT_FALSE(entityWorld->trapsController.pendingObjects.empty());
    auto* grenade
        = dynamic_cast<dzTrapPojectileSmokeGrenade*>(entityWorld->trapsController.pendingObjects.back());
    ASSERT_NE(grenade, nullptr);
    EXPECT_TRUE(grenade->active);
    EXPECT_EQ(grenade->ownerCarrier, gun);
    EXPECT_FLOAT_EQ(grenade->lifeTime, 4.0f);
    EXPECT_FLOAT_EQ(grenade->getPositionY(), 640.0f);
    // Along the aim of the step before (the gun aims again after firing),
    // within 45 degrees of straight down.
    const Vec2 force = grenade->body->force;
    // The launch force has magnitude 1200 whatever the aim.
    EXPECT_NEAR(force.getDistance(Vec2()), 1200.0f, 0.1f);
    const float degrees = std::atan2(force.y, force.x) * 180.0f / static_cast<float>(M_PI);
    // The bounds allow 0.01 degrees of rounding on the 45-degree clamp.
    EXPECT_GE(degrees, -135.01f);
    EXPECT_LE(degrees, -44.99f);
    EXPECT_EQ(grenade->getLocalZOrder(), dzTrapCarrierStickySmoke::kGrenadeZ);
}

TEST_F(StickySmokeTest, PlaysTheShootSoundEvenWithoutAGrenade)
{
    dzTrapCarrierStickySmoke* gun = spawnGun(1);
    ASSERT_NE(gun, nullptr);
    // With no world, the gun has nothing to create a grenade in.
    gun->setWorld(nullptr);
    stepUntilPhase(gun, kDzCarrierRecover, 900);
    EXPECT_EQ(countPlayed("event:/Traps/smokeGun/shoot"), 1);
    EXPECT_TRUE(entityWorld->trapsController.pendingObjects.empty());
}

} // namespace
