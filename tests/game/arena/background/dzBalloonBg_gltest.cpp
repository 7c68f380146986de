/*
 * Tests dzBalloonBg's motion, driven only by calling update directly in steps of 1/60 s: its
 * starting anchor, velocity and clock, a sideways sway with a period of 2π seconds that leans the
 * way it drifts, a climb that slows from 5 to 1 unit a second over 20 s and then jumps back, and
 * its restart below the window once it passes 250. SetUp loads the first arena's sheet, which
 * holds the balloon frame, and places the balloon where the first arena puts it.
 */
#include "game/arena/background/dzBalloonBg.h"

#include "tests/game/arena/background/SceneryTestSupport.h"
#include "tests/support/SameValue.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class BalloonTest : public tvtest::SceneryTest {
protected:
    void SetUp() override
    {
        tvtest::SceneryTest::SetUp();
        loadSheet("spritesheets/backgrounds/TVL_background_arena_1.plist");
        balloon = dzBalloonBg::create();
        ASSERT_NE(balloon, nullptr);
        balloon->setPosition(-100.0f, -70.0f);
    }

    void steps(int count)
    {
        for (int step = 0; step < count; ++step) {
            balloon->update(kStep);
        }
    }

    dzBalloonBg* balloon = nullptr;
};

} // namespace

TEST_F(BalloonTest, StartsClimbingFromItsBottomCentre)
{
    EXPECT_TRUE(tvtest::same(balloon->getAnchorPoint(), engine::Vec2(0.5f, 0.0f)));
    EXPECT_TRUE(tvtest::same(balloon->velocity, engine::Vec2(0.0f, 5.0f)));
    EXPECT_FLOAT_EQ(balloon->clock, 0.0f);
}

TEST_F(BalloonTest, RisesAndSwaysWithAPeriodOfTwoPiSecondsLeaningTheWayItDrifts)
{
    // The first half period in clock time: drifting right, leaning right (clockwise).
    steps(90);
    EXPECT_GT(balloon->getPositionY(), -70.0f);
    EXPECT_GT(balloon->velocity.x, 0.0f);
    EXPECT_GT(balloon->getRotation(), 0.0f);
    // 189 steps in all is 3.15 s, about π, so the sway has turned back and the balloon now drifts
    // and leans left.
    steps(99);
    const float rightmost = balloon->getPositionX();
    EXPECT_LT(balloon->velocity.x, 0.0f);
    EXPECT_LT(balloon->getRotation(), 0.0f);
    // The lean follows the drift: the angle of a velocity whose sideways part is scaled down
    // twentyfold, turned from radians to degrees.
    EXPECT_NEAR(balloon->getRotation(),
        std::atan2(balloon->velocity.x / 20.0f, balloon->velocity.y) * 57.29578f, 1e-3f);
    // A whole period brings it back sideways (the slowing climb leaves a
    // little drift), higher up.
    steps(188);
    EXPECT_NEAR(balloon->clock, 2 * 3.14159f, 0.02f);
    // At the half period the balloon was more than 5 units right of where it started.
    EXPECT_GT(rightmost, -95.0f);
    EXPECT_NEAR(balloon->getPositionX(), -100.0f, 2.0f);
    EXPECT_GT(balloon->getPositionY(), -70.0f + 25.0f);
}

TEST_F(BalloonTest, TheClimbSlowsToOneUnitPerSecondOverTwentySecondsThenJumpsBackToFive)
{
    float slowest = 5.0f;
    int resetStep = -1;
    // Stops at the first step whose climb speed rises, or after 1300 steps if it never does.
    for (int step = 1; step <= 1300 && resetStep < 0; ++step) {
        const float before = balloon->velocity.y;
        balloon->update(kStep);
        if (balloon->velocity.y > before) {
            resetStep = step;
        } else {
            slowest = balloon->velocity.y;
        }
    }
    // 20 s at 60 steps a second is 1200 steps, so the jump back shows on about step 1201.
    EXPECT_NEAR(resetStep, 1201, 1);
    EXPECT_GE(slowest, 1.0f);
    EXPECT_NEAR(slowest, 1.0f, 0.01f);
    EXPECT_FLOAT_EQ(balloon->velocity.y, 5.0f);
}

TEST_F(BalloonTest, RestartsBelowTheWindowOnTheStepAfterPassingTwoHundredFifty)
{
    struct Case {
        float y;
        bool restarts;
    };
    // Exactly 250 does not restart; anything above it does. The cases share one balloon, so each
    // sets its height first.
    for (const Case& probe : { Case { 250.0f, false }, Case { 250.01f, true }, Case { 300.0f, true } }) {
        SCOPED_TRACE(probe.y);
        balloon->setPositionY(probe.y);
        balloon->update(kStep);
        const float from = probe.restarts ? -100.0f : probe.y;
        // A restart moves it to -100 and it still climbs by one step's travel in the same update.
        EXPECT_NEAR(balloon->getPositionY(), from + balloon->velocity.y * kStep, 1e-3f);
    }
}
