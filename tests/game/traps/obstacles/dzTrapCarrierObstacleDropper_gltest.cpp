/*
 * Checks the obstacle-dropper carrier: its phase timings by level, how it holds and drops
 * obstacles, and how it picks a new target column after each drop. The fixture's queued random
 * draws decide the next obstacle's variant and the column the dropper moves to, in that order. A
 * held obstacle hangs 60 units below the carrier with its physics body off until the attack
 * releases it.
 */
#include "game/traps/obstacles/dzTrapCarrierObstacleDropper.h"

#include "game/arena/physics/gbxMovableObject.h"
#include "game/traps/obstacles/dzTrapPojectileObstacle.h"
#include "tests/game/traps/TrapTestSupport.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;

class ObstacleDropperTest : public tvtest::TrapTest {
protected:
    // The 2.0 attack interval is split between idle and warning time as for the nail gun.
    dzTrapCarrierObstacleDropper* spawnDropper(int32_t isBottom, int32_t level = 0)
    {
        return static_cast<dzTrapCarrierObstacleDropper*>(spawn(kDzTrapTypeObstacleDropper,
            { { "carrierMoveSpeed", 300.0f }, { "carrierAttackInterval", 2.0f } }, isBottom, level));
    }
};

TEST_F(ObstacleDropperTest, WarnsFasterWithEachLevel)
{
    const float warnings[] = { 0.3f, 0.4f, 0.6f, 1.2f };
    for (int32_t level = 0; level < 4; ++level) {
        SCOPED_TRACE(level);
        dzTrapCarrierObstacleDropper* dropper = spawnDropper(0, level);
        ASSERT_NE(dropper, nullptr);
        EXPECT_FLOAT_EQ(dropper->warningDuration, warnings[level]);
        EXPECT_FLOAT_EQ(dropper->idleDuration, 2.0f - warnings[level]);
        EXPECT_FLOAT_EQ(dropper->recoverDuration, 0.5f);
        EXPECT_FLOAT_EQ(dropper->attackDuration, -1.0f);
        EXPECT_EQ(dropper->motion, kDzCarrierFollow);
        EXPECT_TRUE(dropper->fixedTarget);
        EXPECT_FLOAT_EQ(dropper->getRotation(), 0.0f);
        // Each level's dropper is removed and cleared by a step before the next one is spawned.
        dropper->setRemoved(true);
        step();
    }
}

TEST_F(ObstacleDropperTest, HoldsDropsAndReloadsOverARandomColumnEdge)
{
    dzTrapCarrierObstacleDropper* dropper = spawnDropper(0);
    ASSERT_NE(dropper, nullptr);
    auto* first = static_cast<dzTrapPojectileObstacle*>(dropper->heldObject);
    ASSERT_NE(first, nullptr);
    // A held obstacle's body stays inactive until the drop, so it does not fall out from under the
    // carrier.
    EXPECT_TRUE(dropper->obstacleFlag);
    EXPECT_FALSE(first->body->active);
    step();
    EXPECT_TRUE(first->getPosition().equals(dropper->getPosition() - Vec2(0.0f, 60.0f)));

    stepUntilPhase(dropper, kDzCarrierRecover);
    EXPECT_EQ(dropper->heldObject, nullptr);
    EXPECT_TRUE(first->active);
    EXPECT_TRUE(first->body->active);
    // Released at the carrier's x at that moment, 480.
    EXPECT_FLOAT_EQ(first->getPositionX(), 480.0f);

    // The draws are used in order: first the new obstacle's variant, then the target column.
    draws.push_back(0); // the next obstacle's variant
    draws.push_back(37); // column 7
    stepUntilPhase(dropper, kDzCarrierIdle);
    // Column 7's left edge is at x 224; the target's y stays 0.
    EXPECT_TRUE(dropper->targetPosition.equals(Vec2(224.0f, 0.0f)));
    ASSERT_NE(dropper->heldObject, nullptr);
    EXPECT_NE(dropper->heldObject, first);
    // The entity world never retargets it; it follows to the column edge.
    for (int i = 0; i < 120; ++i) {
        step();
    }
    EXPECT_FLOAT_EQ(dropper->getPositionX(), 224.0f);
    EXPECT_TRUE(dropper->targetPosition.equals(Vec2(224.0f, 0.0f)));
}

// Dropped from the bottom rail, the obstacle starts below the arena at y -60 and must go without
// ever landing.
TEST_F(ObstacleDropperTest, ABottomRailObstacleIsRemovedAtOnce)
{
    dzTrapCarrierObstacleDropper* dropper = spawnDropper(1);
    ASSERT_NE(dropper, nullptr);
    EXPECT_FLOAT_EQ(dropper->getRotation(), 0.0f);
    auto* obstacle = static_cast<dzTrapPojectileObstacle*>(dropper->heldObject);
    ASSERT_NE(obstacle, nullptr);
    // Retained so the pointer stays valid after the scene lets go of it; released at the end of
    // the test.
    obstacle->retain();
    stepUntilPhase(dropper, kDzCarrierRecover, 900);
    EXPECT_EQ(dropper->heldObject, nullptr);
    EXPECT_FLOAT_EQ(obstacle->getPositionY(), -60.0f);
    int steps = 0;
    while (obstacle->getParent() && steps < 10) {
        physicsStep();
        ++steps;
    }
    EXPECT_EQ(obstacle->getParent(), nullptr);
    // Listed at the next step and out of the arena at its first update.
    EXPECT_LE(steps, 2);
    EXPECT_EQ(obstacle->landed, 0);
    obstacle->release();
}

} // namespace
