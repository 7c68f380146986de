/*
 * Drives a goo carrier through a full attack cycle on both rails and checks the projectiles it
 * spits. The fixture spawns the carrier with fixed cart settings and scans the traps controller's
 * pending list for new goo balls. The test feeds three random draws just before the attack and
 * expects three balls in one step, each pushed sideways according to its own draw.
 */
#include "game/traps/goo/dzTrapCarrierGoo.h"

#include "game/arena/physics/gbxMovableObject.h"
#include "game/traps/goo/dzTrapPojectileGoo.h"
#include "tests/game/traps/AnimatedTrapTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Vec2;

class GooCarrierTest : public tvtest::AnimatedTrapTest {
protected:
    // Spawns a goo carrier with fixed cart values; the 5000 minimum move distance keeps the patrol
    // from consuming random draws, so the draws set later reach the spit instead.
    dzTrapCarrierGoo* spawnGoo(float spitAmount, int32_t isBottom = 0)
    {
        return static_cast<dzTrapCarrierGoo*>(spawn(kDzTrapTypeGoo,
            { { "carrierMoveSpeed", 100.0f }, { "carrierMinMoveDistance", 5000.0f },
                { "carrierMoveInterval", 1.0f }, { "carrierAttackInterval", 2.0f },
                { "carrierSpitAmount", spitAmount }, { "objectDrag", 1.5f } },
            isBottom));
    }

    // Collects every goo projectile waiting in the traps controller's pendingObjects, using
    // dynamic_cast to skip other trap kinds.
    std::vector<dzTrapPojectileGoo*> balls() const
    {
        std::vector<dzTrapPojectileGoo*> found;
        for (dzTrap* trap : entityWorld->trapsController.pendingObjects) {
            if (auto* ball = dynamic_cast<dzTrapPojectileGoo*>(trap)) {
                found.push_back(ball);
            }
        }
        return found;
    }
};

TEST_F(GooCarrierTest, SpitsEveryBallOfTheAttackInOneStepEachLeaningByItsOwnDraw)
{
    // Each rail runs the same cycle; played is cleared so the charge-sound count covers only this
    // pass.
    for (const int32_t isBottom : { 0, 1 }) {
        SCOPED_TRACE(isBottom);
        played.clear();
        dzTrapCarrierGoo* goo = spawnGoo(3, isBottom);
        ASSERT_NE(goo, nullptr);
        // Far enough that the patrol draws nothing.
        EXPECT_FLOAT_EQ(goo->minimumMoveDistance, 5000.0f);
        EXPECT_FLOAT_EQ(goo->warningDuration, 0.6f);
        EXPECT_FLOAT_EQ(goo->idleDuration, 1.4f);
        EXPECT_FLOAT_EQ(goo->recoverDuration, 0.2f);
        EXPECT_FLOAT_EQ(goo->getRotation(), 0.0f);

        stepUntilPhase(goo, kDzCarrierWarning);
        EXPECT_EQ(countPlayed("event:/Traps/goo/charge"), 1);
        EXPECT_GE(countAnimations("TVL_goo_body_spit"), 1);
        ASSERT_TRUE(balls().empty());

        // One draw per ball: the test expects draw 0 to give a lean of -0.5, draw 10 none and draw
        // 39 a lean of 0.45, each a share of the 1200 force.
        draws = { 0, 10, 39 };
        stepUntilPhase(goo, kDzCarrierRecover);
        const std::vector<dzTrapPojectileGoo*> spat = balls();
        ASSERT_EQ(spat.size(), 3u);
        // The spit counter is back at zero once all three balls have left in the same step.
        EXPECT_EQ(goo->spitCount, 0.0f);
        const float sideways[] = { -0.5f, 0.0f, 0.45f };
        for (size_t i = 0; i < spat.size(); ++i) {
            SCOPED_TRACE(i);
            const dzTrapPojectileGoo* ball = spat[i];
            EXPECT_TRUE(ball->active);
            EXPECT_EQ(ball->ownerCarrier, goo);
            EXPECT_FLOAT_EQ(ball->drag, 1.5f);
            EXPECT_NEAR(ball->body->force.x, sideways[i] * 1200.0f, 1e-2);
            EXPECT_NEAR(ball->body->force.y, -1200.0f, 1e-2);
            EXPECT_NEAR(ball->getPositionY(), goo->getPositionY() - 40.0f, 1e-3);
        }
        // The carrier and its balls are removed and flushed with one step, so the next rail's pass
        // finds no stale balls in the pending list.
        goo->setRemoved(true);
        for (dzTrapPojectileGoo* ball : spat) {
            ball->setRemoved(true);
        }
        step();
    }
}

} // namespace
