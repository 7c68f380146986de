/*
 * Tests the smoke grenade, a projectile created with a position, direction, world and life time.
 * It leaves with a 1200 force along its direction under a fifth of normal gravity, with its body
 * delegate set to itself. Its smoke particle system sits on the arena layer above the arena and
 * stays inactive until the first contact. On that contact, the grenade drops its body, stays where
 * it is and starts the smoke at its own position. The fixture retains every smoke so tests can
 * read it after the grenade is gone, and TearDown releases them before the base teardown.
 */
#include "game/traps/smoke/dzTrapPojectileSmokeGrenade.h"

#include "engine/scenegraph/particles/ParticleSystemQuad.h"
#include "game/arena/physics/gbxMovableObject.h"
#include "tests/game/traps/TrapTestSupport.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;

class SmokeGrenadeTest : public tvtest::TrapTest {
protected:
    // A fired grenade, listed in the entity world; the test keeps a
    // reference to its smoke (the grenade goes with its node).
    dzTrapPojectileSmokeGrenade* fire(Vec2 at, Vec2 direction, float life = 5.0f)
    {
        dzTrapPojectileSmokeGrenade* grenade
            = dzTrapPojectileSmokeGrenade::create(at, direction, &world, life);
        EXPECT_NE(grenade, nullptr);
        entityWorld->trapsController.addTrapObject(grenade, 44);
        grenade->setActive(true);
        entityWorld->trapsController.trackTrapObject(grenade);
        // A grenade created without smoke adds nothing to release.
        if (grenade->smoke) {
            grenade->smoke->retain();
            smokes.push_back(grenade->smoke);
        }
        return grenade;
    }

    void TearDown() override
    {
        // Released before the base teardown, which balances the retain taken in fire.
        for (engine::ParticleSystemQuad* smoke : smokes) {
            smoke->release();
        }
        TrapTest::TearDown();
    }

    std::vector<engine::ParticleSystemQuad*> smokes;
};

TEST_F(SmokeGrenadeTest, LeavesAtTheLaunchSpeedUnderWeakGravityWithItsSmokeAboveTheArena)
{
    dzTrapPojectileSmokeGrenade* grenade = fire(Vec2(480.0f, 640.0f), Vec2(0.0f, -1.0f));
    EXPECT_EQ(grenade->getTag(), kDzTrapTypeStickySmoke);
    EXPECT_FLOAT_EQ(grenade->body->gravityScale, 0.2f);
    EXPECT_TRUE(grenade->body->force.equals(Vec2(0.0f, -1200.0f)));
    EXPECT_EQ(grenade->body->delegate, grenade);
    ASSERT_NE(grenade->smoke, nullptr);
    EXPECT_EQ(grenade->smoke->getParent(), layer);
    EXPECT_EQ(grenade->smoke->getLocalZOrder(), 100);
    EXPECT_FALSE(grenade->smoke->isActive());
    physicsStep();
    // Gravity 45 x 0.2 per step, then the damping.
    EXPECT_NEAR(grenade->body->velocity.y, (-1200.0f - 9.0f) * 0.98f, 0.5f);
    // A downward direction gives a rotation of 180.
    EXPECT_FLOAT_EQ(grenade->getRotation(), 180.0f);
}

TEST_F(SmokeGrenadeTest, SticksAtItsFirstContactAndSmokesThere)
{
    solidRow(5, 10, 20);
    // On a column edge the 2-point box meets two cells in the contact step:
    // the smoke restarts, and sounds, once for each.
    const struct {
        float x;
        int contacts;
    } cases[] = { { 470.0f, 1 }, { 480.0f, 2 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        played.clear();
        dzTrapPojectileSmokeGrenade* grenade = fire(Vec2(c.x, 600.0f), Vec2(0.0f, -1.0f));
        // The contact comes in the body step; the grenade's update that
        // follows drops the body.
        for (int i = 0; i < 60 && grenade->body; ++i) {
            physicsStep();
        }
        ASSERT_EQ(grenade->body, nullptr);
        // hit stays false even though the grenade stuck.
        EXPECT_FALSE(grenade->hit);
        EXPECT_EQ(countPlayed("event:/Traps/smokeGun/smoke"), c.contacts);
        ASSERT_NE(grenade->smoke, nullptr);
        EXPECT_TRUE(grenade->smoke->isActive());
        const Vec2 stuck = grenade->getPosition();
        EXPECT_TRUE(grenade->smoke->getPosition().equals(stuck));
        // Not below 192, the top of row 5.
        EXPECT_GE(stuck.y, 192.0f);
        for (int i = 0; i < 30; ++i) {
            physicsStep();
        }
        EXPECT_TRUE(grenade->getPosition().equals(stuck));
        // No further contact sounds once it is stuck.
        EXPECT_EQ(countPlayed("event:/Traps/smokeGun/smoke"), c.contacts);
        grenade->setRemoved(true);
        step();
    }
}

TEST_F(SmokeGrenadeTest, NeverHurtsOrPushesAPlayer)
{
    gbxPlayer* player = addPlayer(0, 480.0f, 400.0f);
    // An inactive body keeps the player at the grenade's start point.
    player->body->active = false;
    dzTrapPojectileSmokeGrenade* grenade = fire(Vec2(480.0f, 400.0f), Vec2(0.0f, 1.0f));
    EXPECT_FALSE(grenade->overlaps(player));
    step();
    physicsStep();
    EXPECT_FALSE(player->removed);
}

TEST_F(SmokeGrenadeTest, AGrenadeThatNeverHitLeavesNoEmitter)
{
    struct Case {
        const char* name;
        Vec2 from;
        Vec2 direction;
        float life;
    };
    // Each case ends without a contact: life runs out at 0.1 s in mid-air, or the grenade leaves
    // through the top or the bottom.
    const Case cases[] = {
        { "life over in flight", { 480.0f, 320.0f }, { 1.0f, 0.0f }, 0.1f },
        { "out of the top", { 480.0f, 600.0f }, { 0.0f, 1.0f }, 5.0f },
        { "out of the bottom", { 480.0f, 40.0f }, { 0.0f, -1.0f }, 5.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::ParticleSystemQuad* smoke = fire(c.from, c.direction, c.life)->smoke;
        ASSERT_NE(smoke, nullptr);
        ASSERT_EQ(smoke->getParent(), layer);
        for (int i = 0; i < 30; ++i) {
            physicsStep();
        }
        // The frame's pool lets the grenade go.
        frame();
        EXPECT_EQ(smoke->getParent(), nullptr);
        // An emitter that never started leaves no particles behind.
        EXPECT_EQ(smoke->getParticleCount(), 0u);
        EXPECT_TRUE(entityWorld->trapsController.liveObjects.empty());
    }
}

TEST_F(SmokeGrenadeTest, SmokeThatIsStillThereFadesOutAfterTheGrenade)
{
    solidRow(5, 10, 20);
    // Starting 260, just above row 5, with a half-second life, so it sticks and smokes before it
    // expires.
    dzTrapPojectileSmokeGrenade* grenade = fire(Vec2(480.0f, 260.0f), Vec2(0.0f, -1.0f), 0.5f);
    engine::ParticleSystemQuad* smoke = grenade->smoke;
    ASSERT_NE(smoke, nullptr);
    for (int i = 0; i < 40; ++i) {
        physicsStep();
        frame();
    }
    EXPECT_TRUE(entityWorld->trapsController.liveObjects.empty());
    ASSERT_GT(smoke->getParticleCount(), 0u);
    EXPECT_EQ(smoke->getParent(), layer);
    // Auto-remove on finish together with an inactive emitter lets the remaining particles die out
    // and then the system detach itself.
    EXPECT_TRUE(smoke->isAutoRemoveOnFinish());
    EXPECT_FALSE(smoke->isActive());
}

TEST_F(SmokeGrenadeTest, ALifeOfZeroEndsAtTheSecondUpdate)
{
    dzTrapPojectileSmokeGrenade* grenade = fire(Vec2(480.0f, 320.0f), Vec2(1.0f, 0.0f), 0.0f);
    // The first update with a zero life does not yet remove it.
    grenade->update(tvtest::kArenaStep);
    EXPECT_FALSE(grenade->removed);
    grenade->update(tvtest::kArenaStep);
    EXPECT_TRUE(grenade->removed);
}

} // namespace
