/*
 * Tests the gattler bullet against a small solid grid. It flies straight at constant speed, turned
 * along its flight, and stops on the face it hits with a ricochet animation and sound. Near an
 * open platform end its impact point is moved nine points in from that end. It is removed once the
 * hit action ends. A bullet already inside a solid cell shakes the screen and goes without a
 * ricochet. The fixture builds the grid in SetUp and fires bullets through fire, which adds,
 * activates and tracks each one before the physics steps run.
 */
#include "game/traps/gattler/dzTrapPojectileBullet.h"

#include "game/arena/physics/gbxMovableObject.h"
#include "tests/game/traps/AnimatedTrapTest.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;

constexpr const char* kHitGround = "event:/Traps/gattler/hit_ground";
constexpr float kSpeed = 600.0f;

// Row 2 (y 64 to 96) holds an isolated cell at column 5 (x 160 to 192) and
// a platform over columns 10 to 14 (x 320 to 480); column 20 (x 640 to 672)
// is a wall up to row 9.
class BulletTest : public tvtest::AnimatedTrapTest {
protected:
    void SetUp() override
    {
        AnimatedTrapTest::SetUp();
        // The cells are 32 points square, so the rows and columns map to the x and y ranges in the
        // fixture comment.
        solidRow(2, 5, 5);
        solidRow(2, 10, 14);
        for (int32_t row = 0; row < 10; ++row) {
            solidRow(row, 20, 20);
        }
    }

    // The helper returns a value, so it checks with EXPECT instead of ASSERT; callers assert the
    // result is not null.
    dzTrapPojectileBullet* fire(Vec2 at, Vec2 direction)
    {
        dzTrapPojectileBullet* bullet = dzTrapPojectileBullet::create(&world, kSpeed, at, direction);
        EXPECT_NE(bullet, nullptr);
        entityWorld->trapsController.addTrapObject(bullet, 44);
        bullet->setActive(true);
        entityWorld->trapsController.trackTrapObject(bullet);
        return bullet;
    }

    // Physics steps until the bullet has hit; false after the limit.
    bool flyUntilHit(const dzTrapPojectileBullet* bullet, int limit = 120)
    {
        for (int i = 0; i < limit && bullet->state == dzTrapPojectileBullet::kFlying; ++i) {
            physicsStep();
        }
        return bullet->state == dzTrapPojectileBullet::kHit;
    }
};

TEST_F(BulletTest, FliesStraightWithoutGravityOrDamping)
{
    // The direction is a unit vector, so 600 splits into 360 and -480. Ten steps move 60 and -80,
    // a sixth of that, so one physics step is a sixtieth of a second.
    dzTrapPojectileBullet* bullet = fire(Vec2(100.0f, 600.0f), Vec2(0.6f, -0.8f));
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->getTag(), kDzTrapTypeGattler);
    for (int i = 0; i < 10; ++i) {
        physicsStep();
    }
    EXPECT_NEAR(bullet->body->velocity.x, 360.0f, 1e-3);
    EXPECT_NEAR(bullet->body->velocity.y, -480.0f, 1e-3);
    EXPECT_NEAR(bullet->getPositionX(), 100.0f + 60.0f, 1e-2);
    EXPECT_NEAR(bullet->getPositionY(), 600.0f - 80.0f, 1e-2);
    // The sprite turns with its flight.
    EXPECT_NEAR(bullet->getRotation(),
        std::atan2(360.0f, -480.0f) * 180.0f / static_cast<float>(M_PI) + 180.0f, 1e-3);
}

TEST_F(BulletTest, StopsOnTheFaceItHitsNineInFromAnOpenPlatformEnd)
{
    struct Case {
        const char* name;
        Vec2 from;
        Vec2 direction;
        Vec2 impact;
        float rotation;
    };
    // Falling bullets stop at y 96, the top of row 2. The isolated cell gives 192 - 9 = 183, the
    // platform's left end 320 + 9 = 329 and its right end 480 - 9 = 471; a point inside the
    // platform keeps its x. The wall is hit on its left face at x 640.
    const Case cases[] = {
        { "isolated cell: its right edge - 9", { 170.0f, 200.0f }, { 0.0f, -1.0f }, { 183.0f, 96.0f }, 0.0f },
        { "inside a platform: its own x", { 370.0f, 200.0f }, { 0.0f, -1.0f }, { 370.0f, 96.0f }, 0.0f },
        { "left end of a platform: its left edge + 9", { 325.0f, 200.0f }, { 0.0f, -1.0f }, { 329.0f, 96.0f },
            0.0f },
        { "right end of a platform: its right edge - 9", { 478.0f, 200.0f }, { 0.0f, -1.0f },
            { 471.0f, 96.0f }, 0.0f },
        { "side of a wall: its own y", { 560.0f, 150.0f }, { 1.0f, 0.0f }, { 640.0f, 150.0f }, -90.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        played.clear();
        animations.clear();
        dzTrapPojectileBullet* bullet = fire(c.from, c.direction);
        ASSERT_NE(bullet, nullptr);
        ASSERT_TRUE(flyUntilHit(bullet));
        EXPECT_NEAR(bullet->body->position.x, c.impact.x, 1e-3);
        EXPECT_NEAR(bullet->body->position.y, c.impact.y, 1e-3);
        // On impact the velocity is zeroed and grid collision is turned off, so the bullet stays
        // where it landed.
        EXPECT_TRUE(bullet->body->velocity.equals(Vec2::ZERO));
        EXPECT_FALSE(bullet->body->collidesWithGrid);
        EXPECT_NEAR(bullet->getRotation(), c.rotation, 1e-3);
        EXPECT_EQ(countPlayed(kHitGround), 1);
        EXPECT_EQ(countAnimations("TVL_gattler_platform_hit"), 1);
        EXPECT_TRUE(shakes.empty());

        // It stays, still deadly, while the ricochet plays and goes after.
        physicsStep();
        EXPECT_FALSE(bullet->removed);
        EXPECT_NEAR(bullet->getPositionX(), c.impact.x, 1e-3);
        EXPECT_NEAR(bullet->getPositionY(), c.impact.y, 1e-3);
        // Stopping the hit action by its tag ends the ricochet early, and the next step removes
        // the bullet.
        bullet->stopActionByTag(dzTrapPojectileBullet::kHitActionTag);
        physicsStep();
        EXPECT_TRUE(bullet->removed);
    }
}

TEST_F(BulletTest, InsideASolidCellWhileFlyingShakesAndGoesWithoutARicochet)
{
    // y 80 lies in row 2 (64 to 96) and x 370 lies within the platform, so the bullet starts
    // inside a solid cell.
    dzTrapPojectileBullet* bullet = fire(Vec2(370.0f, 80.0f), Vec2(0.0f, -1.0f));
    ASSERT_NE(bullet, nullptr);
    step();
    EXPECT_EQ(bullet->state, dzTrapPojectileBullet::kHit);
    ASSERT_EQ(shakes.size(), 1u);
    EXPECT_FLOAT_EQ(shakes[0].first, 0.6f);
    EXPECT_EQ(shakes[0].second, 2);
    step();
    EXPECT_TRUE(bullet->removed);
    EXPECT_EQ(countPlayed(kHitGround), 0);
    EXPECT_TRUE(animations.empty());
}

TEST_F(BulletTest, NoWorldNoBullet)
{
    // Without a world create returns null, so no bullet exists to add.
    EXPECT_EQ(dzTrapPojectileBullet::create(nullptr, kSpeed, Vec2(), Vec2(0.0f, 1.0f)), nullptr);
}

} // namespace
