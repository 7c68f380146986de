/*
 * Checks the sand worm carrier. The tests cover how its holes, width and segments follow the
 * object width, how its warning depends on the level, the alternating sweeps of its attack, the
 * arc height it takes from the target, and which segments can hit and when. Worms are spawned from
 * a cart in which only the width varies. bodyAt adds 10 by 10 physics bodies to the layer so
 * overlaps can be tested at real segment positions.
 */
#include "game/traps/sandworm/dzTrapCarrierDragon.h"

#include "game/arena/physics/gbxMovableObject.h"
#include "tests/game/traps/TrapTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// A cart with a variable object width, rail speed 60 and a minimum move distance of 100.
std::map<std::string, float> cartOfWidth(float objectWidth)
{
    return { { "objectWidth", objectWidth }, { "carrierMoveSpeed", 60.0f },
        { "carrierMinMoveDistance", 100.0f } };
}

class SandWormTest : public tvtest::TrapTest {
protected:
    dzTrapCarrierDragon* spawnWorm(float objectWidth = 200.0f, int32_t isBottom = 0, int32_t level = 0)
    {
        return static_cast<dzTrapCarrierDragon*>(
            spawn(kDzTrapTypeSandWorm, cartOfWidth(objectWidth), isBottom, level));
    }

    // A 10 x 10 body centred on the point, in the arena layer.
    tvtest::TestEntity* bodyAt(const engine::Vec2& point)
    {
        tvtest::TestEntity* entity = tvtest::TestEntity::create();
        layer->addChild(entity);
        tvtest::giveBody(entity, &world, point.x, point.y, 10.0f, 10.0f);
        return entity;
    }
};

TEST_F(SandWormTest, ItsHolesAndWidthFollowTheObjectWidth)
{
    struct Case {
        float objectWidth;
        int32_t isBottom;
        float holeX;
        float width;
        float scaleY;
    };
    // Hole x is objectWidth / 4 + 16 and width is objectWidth + 64. A width of 0 gives 16 and 64;
    // a width of 200 gives 66 and 264. The bottom rail flips scale y to -2.
    const Case cases[] = { { 0.0f, 0, 16.0f, 64.0f, 2.0f }, { 200.0f, 1, 66.0f, 264.0f, -2.0f } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.objectWidth);
        dzTrapCarrierDragon* worm = spawnWorm(c.objectWidth, c.isBottom);
        EXPECT_FLOAT_EQ(worm->width, c.width);
        EXPECT_TRUE(worm->leftHole->getPosition().equals(engine::Vec2(-c.holeX, 1.0f)));
        EXPECT_TRUE(worm->rightHole->getPosition().equals(engine::Vec2(c.holeX, 1.0f)));
        EXPECT_FLOAT_EQ(worm->getScaleY(), c.scaleY);
        EXPECT_FLOAT_EQ(worm->speed, 60.0f);
        EXPECT_EQ(worm->motion, kDzCarrierPatrol);
        EXPECT_FALSE(worm->fixedTarget);
        ASSERT_EQ(worm->segments.size(), 12u);
        EXPECT_EQ(worm->head, worm->segments[0]);
        for (size_t i = 0; i < worm->segments.size(); ++i) {
            // Z order falls from -1 at the head to -12 at the tail, so each segment draws over the
            // next one toward the tail.
            EXPECT_EQ(worm->segments[i]->getLocalZOrder(), -1 - static_cast<int32_t>(i));
        }
        worm->update(tvtest::kArenaStep);
        // At rest (angle 0) the head lies on the radius, 30 points below the rail.
        EXPECT_NEAR(worm->head->getPositionX(), c.objectWidth / 4.0f + 16.0f, 1e-3f);
        EXPECT_NEAR(worm->head->getPositionY(), -30.0f, 1e-3f);
        // setRemoved followed by a step clears the worm before the next case spawns one.
        worm->setRemoved(true);
        step();
    }
}

TEST_F(SandWormTest, TheWarningShortensByLevelAndFromLevelFourItNeverAttacks)
{
    const float infinite = std::numeric_limits<float>::infinity();
    // From level 4 the warning is infinite, so the worm never leaves the warning phase.
    const float warnings[] = { 0.3f, 0.4f, 0.6f, 1.2f, infinite, infinite };
    for (int32_t level = 0; level < 6; ++level) {
        dzTrapCarrierDragon* worm = spawnWorm(200.0f, 0, level);
        EXPECT_FLOAT_EQ(worm->warningDuration, warnings[level]) << level;
        EXPECT_FLOAT_EQ(worm->idleDuration, 1.0f);
        EXPECT_FLOAT_EQ(worm->recoverDuration, 0.2f);
        if (level < 4) {
            worm->setRemoved(true);
            step();
            continue;
        }
        // After 600 steps, 10 s at 60 steps a second, the worm has still not reached the attack or
        // played a launch sound.
        for (int i = 0; i < 600; ++i) {
            step();
        }
        EXPECT_EQ(worm->phase, kDzCarrierWarning);
        EXPECT_EQ(countPlayed("event:/Traps/dragon/launch"), 0);
        worm->setRemoved(true);
        step();
    }
}

TEST_F(SandWormTest, SweepsAlternateOutToTwoEightyAndBackToMinusAHundred)
{
    dzTrapCarrierDragon* worm = spawnWorm();
    // The first attack stops the worm and sweeps out to 280.
    stepUntilPhase(worm, kDzCarrierAttack);
    EXPECT_EQ(worm->motion, 3) << "it stops for the sweep";
    EXPECT_FLOAT_EQ(worm->sweepTarget, 280.0f);
    EXPECT_EQ(countPlayed("event:/Traps/dragon/launch"), 1);
    // Going from angle 0 to 280 at 100 degrees a second takes 2.8 s, which is 168 steps at 60 a
    // second.
    const int firstSweep = stepUntilPhase(worm, kDzCarrierRecover);
    EXPECT_NEAR(firstSweep, 168, 2) << "2.8 s at 100 degrees a second";
    EXPECT_FLOAT_EQ(worm->sweepAngle, 280.0f);
    EXPECT_EQ(worm->motion, kDzCarrierPatrol);
    // While recovering, the worm patrols again and drifts back toward 180 at -10 degrees a second.
    EXPECT_FLOAT_EQ(worm->sweepTarget, 180.0f);
    EXPECT_FLOAT_EQ(worm->sweepSpeed, -10.0f);

    stepUntilPhase(worm, kDzCarrierAttack);
    // The next attack sweeps back from wherever the drift left the angle, down to -100 at 100
    // degrees a second. After a drift toward 0, the attack after that goes out to 280 again.
    EXPECT_FLOAT_EQ(worm->sweepTarget, -100.0f);
    EXPECT_FLOAT_EQ(worm->sweepSpeed, -100.0f);
    const float from = worm->sweepAngle;
    EXPECT_LT(from, 280.0f) << "it drifted back";
    stepUntilPhase(worm, kDzCarrierRecover);
    EXPECT_FLOAT_EQ(worm->sweepAngle, -100.0f);
    EXPECT_FLOAT_EQ(worm->sweepTarget, 0.0f);
    EXPECT_FLOAT_EQ(worm->sweepSpeed, 10.0f);
    stepUntilPhase(worm, kDzCarrierAttack);
    EXPECT_FLOAT_EQ(worm->sweepTarget, 280.0f);
}

TEST_F(SandWormTest, TheArcFollowsTheTargetsYButNeverLessThanOneFifty)
{
    // The arc height is the target's y cut to a whole number, 500 for 500.7, and never less than
    // 150.
    const std::pair<float, float> cases[] = { { 100.0f, 150.0f }, { 500.7f, 500.0f } };
    for (const auto& [y, height] : cases) {
        dzTrapCarrierDragon* worm = spawnWorm();
        worm->targetPosition = engine::Vec2(300.0f, y);
        // Called directly, without stepping through the phases.
        worm->onAttackPhase();
        EXPECT_FLOAT_EQ(worm->arcHeight, height) << y;
        worm->setRemoved(true);
        step();
    }
}

TEST_F(SandWormTest, OnlyTheFirstTenSegmentsHitAndOnlyDuringTheAttackInTheArenasSpace)
{
    // The arena layer sits 89 points in and shakes.
    layer->setPosition(89.0f + 13.0f, -7.0f);
    dzTrapCarrierDragon* worm = spawnWorm();
    stepUntilPhase(worm, kDzCarrierWarning);
    // The sweep values are set by hand, and update(0) lays the segments out for them without
    // advancing time.
    worm->sweepTarget = 280.0f;
    worm->sweepSpeed = 100.0f;
    worm->sweepAngle = 90.0f;
    worm->update(0.0f);
    tvtest::TestEntity* onHead = bodyAt(worm->segmentPosition(0));
    EXPECT_FALSE(worm->overlaps(onHead)) << "not in the warning";

    worm->phase = kDzCarrierAttack;
    worm->update(0.0f);
    struct Case {
        int segment;
        engine::Vec2 offset;
        bool hits;
    };
    // The head reaches just under 30: a body 29.5 from its centre is hit and one 30.5 away is not.
    const Case cases[] = {
        { 0, { 0.0f, 0.0f }, true },
        { 0, { -29.5f, 0.0f }, true },
        { 0, { -30.5f, 0.0f }, false },
        { 9, { 0.0f, 0.0f }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.segment);
        tvtest::TestEntity* entity = bodyAt(worm->segmentPosition(c.segment) + c.offset);
        EXPECT_EQ(worm->overlaps(entity), c.hits);
    }
    // The two last tail segments never hit: a body beyond the tail, near
    // segment 11 but out of reach of 0 to 9.
    const engine::Vec2 tail = worm->segmentPosition(11);
    const engine::Vec2 away = (tail - worm->segmentPosition(9)).getNormalized() * 25.0f;
    bool nearHitter = false;
    for (int i = 0; i < 10; ++i) {
        nearHitter = nearHitter || worm->segmentPosition(i).getDistance(tail + away) < 30.0f;
    }
    ASSERT_FALSE(nearHitter);
    EXPECT_LT(worm->segmentPosition(11).getDistance(tail + away), 30.0f);
    EXPECT_FALSE(worm->overlaps(bodyAt(tail + away)));

    // An entity without a physics body is never hit, even when it sits on the head.
    tvtest::TestEntity* withoutBody = tvtest::TestEntity::create();
    withoutBody->setPosition(worm->segmentPosition(0));
    EXPECT_FALSE(worm->overlaps(withoutBody));
}

} // namespace
