/*
 * Tests for balloon pickups on the round-like fixture. A created balloon has a weightless body
 * that ignores the grid, is invisible and waiting, and carries a hidden clock. Once its delay runs
 * out it fades in with a pop that carries its pitch and plays a spawn animation, during which
 * touches are ignored. Only after `hover()` does a touch report `collected`. The tests also cover
 * the pink variant, the clock running out, and traps, which leave the balloon alone.
 */
#include "game/arena/pickups/dzBalloon.h"

#include "game/arena/hud/dzTimer.h"
#include "tests/game/arena/pickups/ChallengePickupTestSupport.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;

class BalloonTest : public tvtest::ChallengePickupTest {
protected:
    // Places the balloon and steps once, so the pickup is live when this returns. The result is
    // not held, so a test that reads it after removal wraps it in `hold`.
    dzBalloon* spawn(float delay, float x = 300, float y = 300)
    {
        dzBalloon* balloon = dzBalloon::create(Vec2(x, y), &world, delay);
        place(balloon);
        step();
        return balloon;
    }
};

TEST_F(BalloonTest, FloatsThroughPlatformsWithAHiddenClock)
{
    dzBalloon* balloon = dzBalloon::create(Vec2(300, 200), &world, 0.5f);
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon->type, kDzPickupBalloon);
    ASSERT_NE(balloon->body, nullptr);
    EXPECT_TRUE(balloon->body->box.halfSize.equals(Vec2(12.5f, 12.5f)));
    EXPECT_EQ(balloon->body->gravityScale, 0.0f);
    EXPECT_FALSE(balloon->body->collidesWithGrid);
    // Created at y 200, the body sits at 215, 15 above the given point.
    EXPECT_TRUE(balloon->body->position.equals(Vec2(300, 215)));
    EXPECT_EQ(balloon->getOpacity(), 0);
    EXPECT_TRUE(balloon->waiting);
    dzTimer* clock = balloon->getClock();
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->getParent(), balloon);
    EXPECT_EQ(clock->getLocalZOrder(), 999);
    EXPECT_FALSE(clock->isVisible());
    EXPECT_EQ(clock->duration, dzBalloon::kClockDuration);
    // Mode 1, the value the bomb test labels draining.
    EXPECT_EQ(clock->mode, 1);
    EXPECT_TRUE(clock->getPosition().equals(Vec2(23, 52)));
}

TEST_F(BalloonTest, OnlyAHoveringBalloonCanBeTouchedAndPopsWithItsPitch)
{
    // The player stands on the body's centre, because a balloon spawned at (300, 300) puts its
    // body at (300, 315).
    addPlayer(0, 300, 315);
    dzBalloon* balloon = hold(spawn(0.1f));
    balloon->pitch = 0.5f;
    // With a 0.1 s delay, the spawn step plus three ticks is not enough to end the wait, but six
    // more ticks are.
    tick(3);
    EXPECT_TRUE(balloon->waiting);
    EXPECT_TRUE(delegate.calls.empty());

    tick(6);
    ASSERT_FALSE(balloon->waiting);
    // The 0.5 pitch appears as `pitch=0.50` because the fixture cuts `std::to_string` to four
    // characters.
    EXPECT_EQ(sounds, std::vector<std::string> { "event:/Campaign/Balloons/BalloonPop pitch=0.50" });
    EXPECT_EQ(balloon->getOpacity(), 153);
    EXPECT_NE(balloon->getActionByTag(dzPickup::kOneShotTag), nullptr) << "the spawn animation plays";
    tick(3);
    EXPECT_TRUE(delegate.calls.empty()) << "a spawning balloon ignores touches";

    balloon->hover();
    EXPECT_EQ(balloon->getOpacity(), 255);
    EXPECT_TRUE(balloon->getClock()->isVisible());
    EXPECT_EQ(balloon->getClock()->running, 1);
    // Cleared so that only the pop played by the touch on the next step is counted.
    sounds.clear();
    step();
    EXPECT_EQ(delegate.calls, std::vector<std::string> { "collected" });
    EXPECT_EQ(sounds, std::vector<std::string> { "event:/Campaign/Balloons/BalloonPop pitch=0.50" });

    // `explode` gives the body back to the world, which raises `freeCount` by one.
    const int32_t freeBefore = world.freeCount;
    balloon->explode();
    EXPECT_TRUE(balloon->exploded);
    EXPECT_EQ(balloon->body, nullptr);
    EXPECT_EQ(world.freeCount, freeBefore + 1);
    EXPECT_EQ(balloon->attachedNode, nullptr);
    // Once exploded, a touch no longer reports, so the calls stay at the single `collected`.
    balloon->collect(players[0]);
    EXPECT_EQ(delegate.calls, std::vector<std::string> { "collected" });
    tick(60);
    EXPECT_TRUE(balloon->removed) << "removed once the explode animation has played";
}

TEST_F(BalloonTest, PinkChangesTheFramesAndTheOpacityOfABalloonThatDoesNotHover)
{
    // Made pink while still waiting, so the fade-in uses the pink frames and ends at 155 rather
    // than the 153 a plain balloon shows.
    dzBalloon* early = spawn(0.05f);
    early->makePink();
    tick(2);
    EXPECT_EQ(early->getOpacity(), 0) << "a waiting balloon stays invisible";
    tick(4);
    EXPECT_FALSE(early->waiting);
    EXPECT_EQ(early->getOpacity(), 155);
    tick(60);
    EXPECT_TRUE(showsFrame(early, "TVL_challenge_balloon_pink_spawn_08.png")) << "it spawned pink";

    // Placed at x 500 so it does not overlap the first balloon.
    dzBalloon* late = spawn(0.0f, 500);
    tick(2);
    ASSERT_FALSE(late->waiting);
    ASSERT_NE(late->getActionByTag(dzPickup::kOneShotTag), nullptr);
    // Made pink in the middle of its spawn animation, the balloon stops every action and jumps
    // straight to the last pink spawn frame.
    late->makePink();
    EXPECT_EQ(late->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(showsFrame(late, "TVL_challenge_balloon_pink_spawn_08.png"));
    step();
    EXPECT_EQ(late->getOpacity(), 155);
    late->hover();
    step();
    EXPECT_EQ(late->getOpacity(), 255);
}

TEST_F(BalloonTest, ARunOutClockReportsTheBalloonDestroyedByItselfTwice)
{
    // Held because the run-out clock removes the balloon before the test reads it again.
    dzBalloon* balloon = hold(spawn(0.0f));
    std::vector<dzSpriteEntity*> causes;
    struct CauseRecorder : dzPickupDelegate {
        std::vector<dzSpriteEntity*>* causes;
        void pickupDestroyed(dzPickup*, dzSpriteEntity* by) override { causes->push_back(by); }
    } recorder;
    recorder.causes = &causes;
    // Replaces the fixture's delegate so that the cause passed to `pickupDestroyed` can be
    // checked.
    balloon->delegate = &recorder;
    balloon->hover();
    // Ninety-five ticks are enough for the started clock to drain.
    tick(95);
    ASSERT_EQ(causes, std::vector<dzSpriteEntity*> { balloon }) << "at once";
    EXPECT_TRUE(balloon->failed);
    EXPECT_FALSE(balloon->getClock()->isVisible());
    EXPECT_FALSE(balloon->removed);
    tick(180);
    EXPECT_EQ(causes, (std::vector<dzSpriteEntity*> { balloon, balloon })) << "and after the fail animation";
    EXPECT_TRUE(balloon->removed);
}

TEST_F(BalloonTest, TrapsNeverDestroyABalloon)
{
    dzBalloon* balloon = spawn(0.0f);
    balloon->hover();
    // The nail is placed at the balloon body's centre, so the step sees them overlap.
    tvtest::TestTrap* nail = addTrap(kDzEntityKindTrapProjectile, kDzTrapTypeNailgun, 300, 315);
    step();
    balloon->destroyBy(nail);
    EXPECT_TRUE(delegate.calls.empty());
    EXPECT_FALSE(balloon->removed);
    EXPECT_FALSE(nail->removed);
}

} // namespace
