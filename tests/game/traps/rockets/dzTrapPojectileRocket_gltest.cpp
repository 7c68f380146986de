/*
 * Checks the flying rocket on its own: its trail and travel sound, leaving the arena, half speed
 * in water, heat seeking across the horizontal wrap, hits and explosions, running out of life, and
 * the scorch mark it leaves on a platform. Most rockets come from fire(), which also adds and
 * tracks them; a test builds one by hand where it must skip that. Sounds, stopped sound handles
 * and shakes are read from what the fixture records. The scorch mark is found as the layer's
 * dzOnPlatformSprite child.
 */
#include "game/traps/rockets/dzTrapPojectileRocket.h"

#include "engine/scenegraph/particles/ParticleSystemQuad.h"
#include "game/arena/grid/dzOnPlatformSprite.h"
#include "game/traps/projectiles/dzWarningIndicator.h"
#include "tests/game/traps/rockets/RocketTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Vec2;
using tvtest::kArenaStep;

class RocketProjectileTest : public tvtest::RocketTest {
protected:
    // Returns the first dzOnPlatformSprite among the layer's children, or null when the rocket
    // left none.
    dzOnPlatformSprite* scorchMark() const
    {
        for (engine::Node* child : layer->getChildren()) {
            if (auto* mark = dynamic_cast<dzOnPlatformSprite*>(child)) {
                return mark;
            }
        }
        return nullptr;
    }

    // Steps until the rocket has no parent or until limit steps have run, whichever comes first.
    void stepUntilGone(dzTrapPojectileRocket* rocket, int limit)
    {
        for (int i = 0; i < limit && rocket->getParent(); ++i) {
            step();
        }
    }
};

TEST_F(RocketProjectileTest, AStraightRocketFromTheBottomLeavesTheTopUnexploded)
{
    dzTrapPojectileRocket* rocket = fire(Vec2(480, 560), Vec2(0, 1), 600, 10, false);
    // Rotation is the direction's atan2(x, y) angle in degrees plus 180, so a rocket flying
    // straight up has 180.
    EXPECT_FLOAT_EQ(rocket->getRotation(), 180.0f);
    EXPECT_EQ(rocket->getTag(), kDzTrapTypeRocket);
    ASSERT_NE(rocket->smoke, nullptr);
    EXPECT_EQ(rocket->smoke->getParent(), layer);
    EXPECT_EQ(rocket->smoke->getLocalZOrder(), dzTrapPojectileRocket::kScorchZ);
    EXPECT_EQ(played, (std::vector<std::string> { "event:/Traps/rocket/travel" }));
    // Retained so the pointer stays usable after the rocket leaves the layer. The release below
    // hands it back to the frame's pool.
    rocket->retain();
    stepUntilGone(rocket, 30);
    EXPECT_EQ(rocket->getParent(), nullptr);
    // It left across the top without exploding, shaking the screen or stopping a sound.
    EXPECT_GT(rocket->getPositionY(), 640.0f);
    EXPECT_FALSE(rocket->exploded);
    EXPECT_TRUE(shakes.empty());
    EXPECT_TRUE(stopped.empty());
    engine::ParticleSystemQuad* smoke = rocket->smoke;
    smoke->retain();
    rocket->release();
    // The frame's pool lets the rocket go: it stops its travel sound and
    // leaves its trail to fade out on the layer.
    frame();
    EXPECT_EQ(stopped, (std::vector<int32_t> { 1 }));
    EXPECT_EQ(smoke->getParent(), layer);
    EXPECT_TRUE(smoke->isAutoRemoveOnFinish());
    EXPECT_FALSE(smoke->isActive());
    smoke->release();
}

TEST_F(RocketProjectileTest, TheTrailOfARocketThatNeverFlewLeavesTheLayerWithIt)
{
    // Created and added but never activated or tracked, like a rocket still on its carrier.
    dzTrapPojectileRocket* rocket = dzTrapPojectileRocket::create(Vec2(480, 40), Vec2(0, 1), &world, 600, 10);
    entityWorld->trapsController.addTrapObject(rocket, dzTrapPojectileRocket::kRocketZ);
    ASSERT_NE(rocket->smoke, nullptr);
    engine::ParticleSystemQuad* smoke = rocket->smoke;
    smoke->retain();
    EXPECT_EQ(smoke->getParent(), layer);
    // Held (loaded, never listed) and taken away with its carrier: its trail
    // never emitted a particle. The frame's pool lets the rocket go.
    rocket->removeFromParent();
    frame();
    // The trail has no particles and auto-remove is set, so the next frame takes it off the layer.
    EXPECT_EQ(smoke->getParticleCount(), 0u);
    EXPECT_TRUE(smoke->isAutoRemoveOnFinish());
    frame();
    EXPECT_EQ(smoke->getParent(), nullptr);
    smoke->release();
}

TEST_F(RocketProjectileTest, InWaterARocketFliesAtHalfSpeed)
{
    for (bool wet : { false, true }) {
        // At speed 120, one arena step moves the rocket 2 points when dry and 1 in water, so a
        // step is 1/60 s.
        dzTrapPojectileRocket* rocket = fire(Vec2(100, 100), Vec2(1, 0), 120, 10, false);
        rocket->setInWater(wet);
        rocket->update(kArenaStep);
        EXPECT_NEAR(rocket->getPositionX(), wet ? 101.0f : 102.0f, 1e-3) << wet;
    }
}

TEST_F(RocketProjectileTest, AHeatSeekerTurnsAcrossTheWrapAndShowsTheMarkerOnTheLeft)
{
    // Starts at x 900 heading up. The target at x 50 is nearer through the wrap, at 50 plus 960.
    dzTrapPojectileRocket* rocket = fire(Vec2(900, 300), Vec2(0, 1), 60, 10, true);
    EXPECT_EQ(rocket->getTag(), kDzTrapTypeRocketHeat);
    EXPECT_EQ(played, (std::vector<std::string> { "event:/Traps/rocketheat/travel" }));
    // Fixed, so the entity world does not retarget it to the centre.
    rocket->fixedTarget = true;
    rocket->targetPosition = Vec2(50, 400);
    step();
    EXPECT_GT(rocket->getDirection().x, 0.0f) << "turns right, towards the copy at x 1010";
    EXPECT_NEAR(rocket->getDirection().getDistance(Vec2()), 1.0f, 1e-5);
    const float degrees = std::atan2(rocket->getDirection().x, rocket->getDirection().y) * 180.0f / M_PI;
    // The rotation keeps the atan2-plus-180 rule while the rocket turns.
    EXPECT_NEAR(rocket->getRotation(), degrees + 180.0f, 1e-3);
    ASSERT_NE(rocket->warningIndicator, nullptr);
    // Near the edge, the marker shows on the left, the side where the target at x 50 stands.
    EXPECT_EQ(rocket->warningIndicator->side, kDzIndicatorLeft);
    EXPECT_TRUE(rocket->warningIndicator->isVisible());

    // Out of the edge band the marker hides again.
    rocket->setPositionX(500);
    rocket->targetPosition = Vec2(400, 400);
    step();
    EXPECT_EQ(rocket->warningIndicator->side, kDzIndicatorHidden);
}

TEST_F(RocketProjectileTest, AnExplodedRocketIgnoresContactsAndStopsItsSoundOnce)
{
    tvtest::TestPickup* pickup = tvtest::TestPickup::create(3);
    pickup->setPosition(480, 322);
    tvtest::TestEntity* victim = tvtest::TestEntity::create();
    victim->setPosition(480, 322);
    dzTrapPojectileRocket* rocket = fire(Vec2(480, 300), Vec2(0, 1), 100, 10, false);

    // The rocket explodes at y 322, 22 ahead of its position at 300. A pickup standing right there
    // is still skipped.
    EXPECT_FALSE(rocket->overlaps(pickup)) << "a pickup is never hit";
    EXPECT_FALSE(rocket->exploded);
    // A body 35.9 from that point is still in reach; one 36 away is not, as the next test shows.
    victim->setPosition(480, 322 + 35.9f);
    EXPECT_TRUE(rocket->overlaps(victim));
    EXPECT_TRUE(rocket->exploded);
    EXPECT_EQ(stopped, (std::vector<int32_t> { 1 }));
    EXPECT_EQ(countPlayed("event:/Traps/rocket/destroy"), 1);
    ASSERT_EQ(shakes.size(), 1u);
    EXPECT_FLOAT_EQ(shakes[0].first, 0.7f);
    EXPECT_EQ(shakes[0].second, 20);
    // The explosion moves the rocket to the hit point, sets it upright, and scales it to between 2
    // and 3.9.
    EXPECT_NEAR(rocket->getPositionY(), 322.0f, 1e-3);
    EXPECT_FLOAT_EQ(rocket->getRotation(), 0.0f);
    EXPECT_GE(rocket->getScale(), 2.0f);
    EXPECT_LE(rocket->getScale(), 3.9f + 1e-5f);

    // Once exploded, overlaps reports no hit, and a second explode plays no sound and adds no
    // shake.
    EXPECT_FALSE(rocket->overlaps(victim));
    rocket->explode();
    EXPECT_EQ(countPlayed("event:/Traps/rocket/destroy"), 1);
    EXPECT_EQ(shakes.size(), 1u);
    // Without a frame animation the explosion is over at once: removed at the
    // next step, and its end stops nothing more.
    stepUntilGone(rocket, 3);
    EXPECT_EQ(rocket->getParent(), nullptr);
    frame();
    EXPECT_EQ(stopped, (std::vector<int32_t> { 1 }));
}

TEST_F(RocketProjectileTest, ARocketOutOfReachOrPastItsLifeBehavesAsItShould)
{
    tvtest::TestEntity* other = tvtest::TestEntity::create();
    other->setPosition(480, 322 + 36.0f);
    // Speed 0 keeps the rocket in place, so only its life can end it.
    dzTrapPojectileRocket* rocket = fire(Vec2(480, 300), Vec2(0, 1), 0, 0.04f, false);
    EXPECT_FALSE(rocket->overlaps(other)) << "36 points away is outside the radius";
    // Life 0.04 s: the clock passes it on the third step, and the fourth
    // finds it past.
    for (int i = 0; i < 3; ++i) {
        rocket->update(kArenaStep);
    }
    EXPECT_FALSE(rocket->exploded);
    rocket->update(kArenaStep);
    EXPECT_TRUE(rocket->exploded);
}

TEST_F(RocketProjectileTest, AScorchMarkSitsAtTheRocketOrOnAPlatformEdgeCentre)
{
    struct Case {
        const char* name;
        std::vector<int32_t> solid;
        float markX;
    };
    // Row 5, column 3 (index 153) under a nose at (100, 184).
    const Case cases[] = {
        { "inside a run", { 152, 153, 154 }, 100.0f },
        { "left edge", { 153, 154 }, 112.0f },
        { "right edge", { 152, 153 }, 112.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All 600 cells start at 0, and the cells listed in solid are set to 3.
        std::vector<int32_t> cells(600, 0);
        for (int32_t index : c.solid) {
            cells[static_cast<size_t>(index)] = 3;
        }
        grid.setCells(cells.data());
        // Flying down from y 230, the nose reaches row 5 in one step and the rocket explodes
        // there.
        dzTrapPojectileRocket* rocket = fire(Vec2(100, 230), Vec2(0, -1), 60, 10, false);
        rocket->update(kArenaStep);
        EXPECT_TRUE(rocket->exploded);
        dzOnPlatformSprite* mark = scorchMark();
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->cellIndex, 153);
        // Inside a run of cells the mark stays at the rocket's x of 100. At either edge of a run
        // it moves to column 3's centre, 3 * 32 + 16 = 112.
        EXPECT_FLOAT_EQ(mark->getPositionX(), c.markX);
        // The mark's y is 5 * 32 + 16 + 16 = 192, which is row 5's centre raised by 16.
        EXPECT_FLOAT_EQ(mark->getPositionY(), 5 * 32 + 16 + 16);
        EXPECT_EQ(mark->getLocalZOrder(), dzTrapPojectileRocket::kScorchZ);
        EXPECT_EQ(mark->getOpacity(), 180);
        mark->removeFromParent();
        rocket->removeFromParent();
    }
}

TEST_F(RocketProjectileTest, ANoseBeyondTheRightEdgeReadsNoCellOfTheNextRow)
{
    std::vector<int32_t> cells(600, 0);
    // Column 0 of row 6: where column 30 of row 5 would land.
    cells[180] = 3;
    grid.setCells(cells.data());
    // At x 955 flying right, the nose lies past the last column. The set cell at index 180 must
    // not be read as the cell next to it.
    dzTrapPojectileRocket* rocket = fire(Vec2(955, 184), Vec2(1, 0), 60, 10, false);
    rocket->update(kArenaStep);
    EXPECT_FALSE(rocket->exploded);
    EXPECT_EQ(scorchMark(), nullptr);
}

} // namespace
