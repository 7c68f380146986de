/*
 * Tests a single boulder projectile dropped over a solid floor, moved by the physics world and
 * updated through the trap controller's tracking. Each boulder is created, listed, activated and
 * tracked. The tests then step physics and read the body, the played and stopped sounds, sound
 * parameters and screen shakes. The cases cover the rolling direction and turning at walls, and
 * bounce kicks with water turning a bounce into a roll. They also cover landing sounds after a
 * fall, the return marker near the edges, and a held boulder that turns without moving.
 */
#include "game/traps/boulders/dzTrapPojectileBoulder.h"

#include "game/arena/physics/gbxAABB.h"
#include "game/traps/projectiles/dzWarningIndicator.h"
#include "tests/game/traps/TrapTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using engine::Vec2;

// Event names are compared against the fixture's record of played sounds.
constexpr const char* kRolling = "event:/Traps/boulder/movement_ground";
constexpr const char* kLanding = "event:/Traps/boulder/hit_ground";
constexpr const char* kBounce = "event:/Traps/boulderbouncing/bounce";
// The floor's top: row 2 is solid, so a resting boulder's centre is at 121.
constexpr float kFloorTop = 96.0f;

// Boulders dropped over a floor along row 2.
class BoulderTest : public tvtest::TrapTest {
protected:
    void SetUp() override
    {
        TrapTest::SetUp();
        solidRow(2, 0, 29);
    }

    // A released boulder falling from the point, listed in the entity world.
    dzTrapPojectileBoulder* drop(Vec2 at, bool bouncing, int32_t bounceCount, float maxSpeed = 160.0f)
    {
        // Acceleration 300 and weight 1 are fixed, so only the kind, bounce count and maximum
        // speed vary; the boulder is added, activated and tracked so that physicsStep moves and
        // updates it.
        dzTrapPojectileBoulder* boulder
            = dzTrapPojectileBoulder::create(&world, bouncing, 300.0f, maxSpeed, 1.0f, bounceCount, at);
        entityWorld->trapsController.addTrapObject(boulder, dzTrapPojectileBoulder::kBoulderZ);
        boulder->setActive(true);
        entityWorld->trapsController.trackTrapObject(boulder);
        return boulder;
    }

    // Steps until the condition holds; false after the limit.
    template <typename Condition> bool stepUntil(Condition condition, int limit = 600)
    {
        for (int i = 0; i < limit; ++i) {
            if (condition()) {
                return true;
            }
            physicsStep();
        }
        return condition();
    }

    static bool resting(const dzTrapPojectileBoulder* boulder)
    {
        // Both the current and the previous ground flag must be set, so a single frame of contact
        // does not count as resting.
        return boulder->body->onGround && boulder->body->wasOnGround;
    }
};

TEST_F(BoulderTest, ABoulderRollsTowardsTheFarHalfAndTurnsBackAtAWall)
{
    struct Case {
        float x;
        float direction;
        int32_t wallColumn;
    };
    // A boulder at x 300 rolls right (+1) and one at x 700 rolls left, each toward the far half; a
    // three-cell-high wall in column 20 or 9 stands across its path.
    const Case cases[] = { { 300.0f, 1.0f, 20 }, { 700.0f, -1.0f, 9 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        for (int32_t row = 3; row <= 5; ++row) {
            solidRow(row, c.wallColumn, c.wallColumn);
        }
        dzTrapPojectileBoulder* boulder = drop(Vec2(c.x, 200.0f), false, 0);
        EXPECT_EQ(boulder->rollDirection.x, c.direction);
        // The roll passes 100 but the push stays below the maximum of 160, with 1 allowed for a
        // step's overshoot.
        ASSERT_TRUE(stepUntil([&] { return boulder->body->velocity.x * c.direction > 100.0f; }));
        EXPECT_LT(std::fabs(boulder->body->velocity.x), 160.0f + 1.0f) << "pushed only below the maximum";

        ASSERT_TRUE(stepUntil([&] { return boulder->rollDirection.x == -c.direction; }));
        ASSERT_TRUE(stepUntil([&] { return boulder->body->velocity.x * c.direction < -50.0f; }));
        // The wall's near face is the column times 32 when rolling right and the next column's
        // edge when rolling left: column 20 gives 640 and column 9 gives 320.
        const float wallFace = c.direction > 0 ? c.wallColumn * 32.0f : (c.wallColumn + 1) * 32.0f;
        EXPECT_LT((boulder->getPositionX() - wallFace) * c.direction, -20.0f) << "stopped short of the wall";
        EXPECT_EQ(boulder->rollDirection.y, 0.0f);

        boulder->setRemoved(true);
        for (int32_t row = 3; row <= 5; ++row) {
            // Wall cells are cleared at row times 30 plus column, so the next case rolls on an
            // open floor.
            grid.cells[static_cast<size_t>(row * 30 + c.wallColumn)] = 0;
        }
    }
}

TEST_F(BoulderTest, YellowBouldersBounceWithShrinkingKicksThenRollAndWaterMakesThemRoll)
{
    struct Case {
        const char* name;
        bool bouncing;
        int32_t bounceCount;
        bool inWater;
        std::vector<float> kicks;
        bool rolls;
    };
    // With a bounce count of 3 the expected kicks are 700, then 466.667, then 233.333, each a
    // third of 700 smaller. A count of 0 gives no kick and no sideways push, and in water neither
    // kind kicks and both roll.
    const Case cases[] = {
        { "three bounces", true, 3, false, { 700.0f, 466.667f, 233.333f }, true },
        { "no bounce count", true, 0, false, {}, false },
        { "yellow in water", true, 3, true, {}, true },
        { "red in water", false, 0, true, {}, true },
    };
    std::vector<float> travelInWater;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        played.clear();
        verticalShakes.clear();
        dzTrapPojectileBoulder* boulder = drop(Vec2(200.0f, 300.0f), c.bouncing, c.bounceCount);
        // Water is set for every case, and is off for the first two; the 0.5 is the lift that the
        // loop below ignores.
        boulder->setInWater(c.inWater, 0.5f);
        if (c.inWater) {
            EXPECT_FLOAT_EQ(boulder->body->damping, 0.98f) << "water damping is always 0.98";
        }
        std::vector<float> kicks;
        for (int i = 0; i < 240; ++i) {
            physicsStep();
            // The water's lift (0.5) is no kick.
            if (boulder->body->force.y > 1.0f) {
                kicks.push_back(boulder->body->force.y);
            }
        }
        ASSERT_EQ(kicks.size(), c.kicks.size());
        for (size_t i = 0; i < kicks.size(); ++i) {
            EXPECT_NEAR(kicks[i], c.kicks[i], 0.01f);
        }
        EXPECT_EQ(boulder->bouncesDone, static_cast<int32_t>(c.kicks.size()));
        EXPECT_EQ(countPlayed(kBounce), static_cast<int>(c.kicks.size()));
        // Every bounce and the landing shake; a body that settles within a
        // point of the floor may touch down twice.
        EXPECT_GE(verticalShakes.size(), c.kicks.size() + 1);
        EXPECT_LE(verticalShakes.size(), 2 * (c.kicks.size() + 1));
        for (const auto& shake : verticalShakes) {
            EXPECT_EQ(shake, std::make_pair(0.7f, 20));
        }
        EXPECT_EQ(countPlayed(kRolling), 1);
        // A bouncing boulder out of water plays bounce sounds in place of the landing sound; every
        // other case lands once.
        EXPECT_EQ(countPlayed(kLanding), c.bouncing && !c.inWater ? 0 : 1);
        EXPECT_TRUE(resting(boulder));
        const float travel = boulder->getPositionX() - 200.0f;
        if (c.rolls) {
            EXPECT_GT(travel, 100.0f);
        } else {
            EXPECT_NEAR(travel, 0.0f, 0.5f) << "never pushed";
        }
        if (c.inWater) {
            travelInWater.push_back(travel);
        }
        boulder->setRemoved(true);
    }
    ASSERT_EQ(travelInWater.size(), 2u);
    // From the same start and the same steps, the yellow boulder in water is expected to travel
    // exactly as far as the red one.
    EXPECT_FLOAT_EQ(travelInWater[0], travelInWater[1]) << "in water yellow rolls like red";
}

TEST_F(BoulderTest, OffALedgeOnGroundFlipsAndEachLandingSoundsAndShakesOnce)
{
    // A platform over the left half; the boulder rolls right off its edge.
    solidRow(8, 0, 14);
    // The boulder starts over the row-8 platform, which ends at column 14, and rolls right off it
    // with a maximum speed of 250.
    dzTrapPojectileBoulder* boulder = drop(Vec2(300.0f, 340.0f), false, 0, 250.0f);
    ASSERT_TRUE(stepUntil([&] { return boulder->getPositionY() < 200.0f; }));
    ASSERT_TRUE(stepUntil([&] { return resting(boulder); }));
    for (int i = 0; i < 20; ++i) {
        physicsStep();
    }
    // At rest on the floor, the centre is the floor top of 96 plus 25.
    EXPECT_NEAR(boulder->getPositionY(), kFloorTop + 25.0f, 1.0f);
    ASSERT_NE(boulder->rollingSound, -1);
    EXPECT_EQ(handles[boulder->rollingSound], kRolling);
    // Runs of equal values: on the platform, a long one in the air off the
    // ledge, then on the floor to the end.
    std::vector<std::pair<float, int>> runs;
    // OnGround on the rolling sound is sampled once per step; runs of equal values should read 1
    // on the platform, 0 through the fall and 1 on the floor.
    for (float value : parameterValues(boulder->rollingSound, "OnGround")) {
        if (runs.empty() || runs.back().first != value) {
            runs.emplace_back(value, 0);
        }
        ++runs.back().second;
    }
    ASSERT_GE(runs.size(), 3u);
    EXPECT_EQ(runs.front().first, 1.0f);
    EXPECT_EQ(runs.back().first, 1.0f);
    EXPECT_GE(runs.back().second, 15);
    int longestInTheAir = 0;
    for (const auto& [value, length] : runs) {
        longestInTheAir = value == 0.0f ? std::max(longestInTheAir, length) : longestInTheAir;
    }
    EXPECT_GE(longestInTheAir, 10) << "0 through the whole fall";
    // There are two landings, on the platform and then on the floor, while the rolling sound is
    // started only once.
    EXPECT_EQ(countPlayed(kLanding), 2);
    EXPECT_EQ(countPlayed(kRolling), 1);
    EXPECT_GE(verticalShakes.size(), 2u);
    EXPECT_LE(verticalShakes.size(), 4u);
}

TEST_F(BoulderTest, ALandingSoundIsForgottenOnlyAfterATenthOfASecondInTheAir)
{
    struct Case {
        int airSteps;
        int landingSounds;
    };
    // Up to 6 steps in the air still count as the same landing; after 7, the next touchdown plays
    // the landing sound again.
    const Case cases[] = { { 3, 1 }, { 6, 1 }, { 7, 2 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.airSteps);
        played.clear();
        dzTrapPojectileBoulder* boulder = drop(Vec2(200.0f, 130.0f), false, 0);
        ASSERT_TRUE(stepUntil([&] { return resting(boulder); }));
        ASSERT_EQ(countPlayed(kLanding), 1);

        gbxMovableObject* body = boulder->body;
        for (int i = 0; i < c.airSteps; ++i) {
            // Each forced air step moves the ground flags as a world step would, then runs the
            // boulder's own update, which advances its airborne clock.
            body->wasOnGround = body->onGround;
            body->onGround = false;
            boulder->update(tvtest::kArenaStep);
        }
        // Coming down on the floor cell under it.
        body->wasOnGround = false;
        body->velocity = Vec2(0.0f, -100.0f);
        // The floor cell at column 6, row 2 has centre 208, 80 and half size 16, and is touched
        // from above with an upward normal.
        const gbxAABB cell { Vec2(208.0f, 80.0f), Vec2(16.0f, 16.0f) };
        const gbxContact floor { Vec2(0.0f, 1.0f), body->position, 0.0f };
        boulder->willCollideWithCell(body, &grid, cell, floor, 6, 2);
        EXPECT_EQ(countPlayed(kLanding), c.landingSounds);
        // The clock is reset on touchdown in every case.
        EXPECT_EQ(boulder->airborneClock, 0.0f);
        boulder->setRemoved(true);
        physicsStep();
    }
}

TEST_F(BoulderTest, TheMarkerShowsWhereARollingBoulderComesBackIn)
{
    struct Case {
        float x;
        float velocity;
        int32_t side;
    };
    // A boulder near the left edge moving left is marked on the right, and one near the right edge
    // moving right is marked on the left; moving inward, or sitting in the middle, hides the
    // marker.
    const Case cases[] = {
        { 150.0f, -100.0f, kDzIndicatorRight },
        { 150.0f, 100.0f, kDzIndicatorHidden },
        { 810.0f, 100.0f, kDzIndicatorLeft },
        { 810.0f, -100.0f, kDzIndicatorHidden },
        { 480.0f, 100.0f, kDzIndicatorHidden },
    };
    dzTrapPojectileBoulder* boulder = drop(Vec2(480.0f, 121.0f), false, 0);
    ASSERT_NE(boulder->warningIndicator, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        // The same boulder is moved between cases, and one update refreshes the marker from its
        // position and velocity.
        boulder->setPosition(c.x, 121.0f);
        boulder->body->velocity.x = c.velocity;
        boulder->update(tvtest::kArenaStep);
        EXPECT_EQ(boulder->warningIndicator->side, c.side);
    }
}

TEST_F(BoulderTest, AHeldBoulderTurnsButDoesNotMoveAndItsRollingSoundStopsWithIt)
{
    // Not yet activated, so its body is inactive: updates turn the sprite from its x velocity, but
    // world steps leave it in place.
    dzTrapPojectileBoulder* boulder
        = dzTrapPojectileBoulder::create(&world, false, 300.0f, 160.0f, 1.0f, 0, Vec2(300.0f, 300.0f));
    ASSERT_NE(boulder, nullptr);
    EXPECT_EQ(boulder->getTag(), kDzTrapTypeBoulder);
    EXPECT_EQ(boulder->kind, kDzEntityKindTrapProjectile);
    EXPECT_FALSE(boulder->body->active);
    EXPECT_EQ(boulder->body->delegate, boulder);
    EXPECT_EQ(boulder->splashSize, 50.0f);
    EXPECT_FALSE(boulder->outOfArenaCheck);
    entityWorld->trapsController.addTrapObject(boulder, dzTrapPojectileBoulder::kBoulderZ);
    boulder->body->velocity.x = 60.0f;
    for (int i = 0; i < 10; ++i) {
        world.step(tvtest::kArenaStep);
        boulder->update(tvtest::kArenaStep);
    }
    EXPECT_TRUE(boulder->getPosition().equals(Vec2(300.0f, 300.0f)));
    // After ten updates at 60 sideways the sprite has turned 10 degrees, and the glare is
    // counter-rotated by the same amount so that its turn cancels out.
    EXPECT_NEAR(boulder->getRotation(), 10.0f, 0.01f);
    EXPECT_NEAR(boulder->glare->getRotation(), -10.0f, 0.01f);

    // Without a physics world, create returns null.
    EXPECT_EQ(dzTrapPojectileBoulder::create(nullptr, false, 0, 0, 1, 0, Vec2()), nullptr);

    boulder->setActive(true);
    entityWorld->trapsController.trackTrapObject(boulder);
    ASSERT_TRUE(stepUntil([&] { return boulder->rollingSound != -1; }));
    const int32_t rolling = boulder->rollingSound;
    entityWorld->trapsController.dismissAll();
    physicsStep();
    // The pool is cleared so that the dismissed boulder is released; its rolling handle must then
    // appear exactly once in the stopped list.
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(stopped, (std::vector<int32_t> { rolling }));
}

} // namespace
