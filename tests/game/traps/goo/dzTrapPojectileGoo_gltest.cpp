/*
 * Checks a goo projectile from flight through landing, dripping and fading, and how it slows
 * players. The fixture lays two platform runs on row 2, fires balls straight down, and steps
 * physics until each ball leaves the flying state. A landed ball snaps to a platform cell with a
 * flat body, plays its splash and sound, and is removed after its fade action ends or when its
 * cell is destroyed. A player touching it loses velocity by the drag factor each step.
 */
#include "game/traps/goo/dzTrapPojectileGoo.h"

#include "game/arena/physics/gbxMovableObject.h"
#include "game/arena/player/gbxPlayer.h"
#include "tests/game/traps/AnimatedTrapTest.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;

// Drag passed to every ball; the slowing test divides a player's speed by this once per step.
constexpr float kDrag = 2.0f;

// Row 2 (y 64 to 96) holds platforms over columns 10 to 14 (x 320 to 480)
// and 20 to 22 (x 640 to 736).
class GooBallTest : public tvtest::AnimatedTrapTest {
protected:
    void SetUp() override
    {
        AnimatedTrapTest::SetUp();
        solidRow(2, 10, 14);
        solidRow(2, 20, 22);
    }

    // Builds a ball aimed straight down, hands it to the traps controller and tracks it, as a
    // carrier's spit would.
    dzTrapPojectileGoo* spit(Vec2 at)
    {
        dzTrapPojectileGoo* ball = dzTrapPojectileGoo::create(&world, kDrag, at, Vec2(0.0f, -1.0f));
        EXPECT_NE(ball, nullptr);
        entityWorld->trapsController.addTrapObject(ball, 44);
        ball->setActive(true);
        entityWorld->trapsController.trackTrapObject(ball);
        return ball;
    }

    // A ball stuck on the platform at column 11.
    dzTrapPojectileGoo* stuckBall()
    {
        dzTrapPojectileGoo* ball = spit(Vec2(370.0f, 200.0f));
        EXPECT_TRUE(land(ball));
        return ball;
    }

    // Steps physics while the ball is still flying, giving up after the limit; true only if it
    // ended stuck, not if it timed out or went elsewhere.
    bool land(const dzTrapPojectileGoo* ball, int limit = 120)
    {
        for (int i = 0; i < limit && ball->state == dzTrapPojectileGoo::kFlying; ++i) {
            physicsStep();
        }
        return ball->state == dzTrapPojectileGoo::kStuck;
    }
};

TEST_F(GooBallTest, SticksToTheCellUnderItElseTheSolidNeighbourLeftThenRight)
{
    struct Case {
        const char* name;
        float x;
        Vec2 place;
        int32_t cell;
    };
    // With 32-pixel cells and 30 columns: x 370 is column 11, which is solid, so the ball sits at
    // its centre 368. x 736.3 is column 23, which is empty, and its left neighbour 22 is solid,
    // giving centre 720. x 639.7 is column 19, whose left neighbour 18 is empty, so the right
    // neighbour 20 is taken, giving centre 656.
    const Case cases[] = {
        { "on a platform", 370.0f, { 368.0f, 93.0f }, 2 * 30 + 11 },
        { "just past a right end", 736.3f, { 720.0f, 93.0f }, 2 * 30 + 22 },
        { "just before a left end", 639.7f, { 656.0f, 93.0f }, 2 * 30 + 20 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        played.clear();
        animations.clear();
        dzTrapPojectileGoo* ball = spit(Vec2(c.x, 200.0f));
        ASSERT_NE(ball, nullptr);
        EXPECT_FALSE(ball->overlaps(ball)) << "harmless in flight";
        ASSERT_TRUE(land(ball));
        EXPECT_EQ(ball->cell, c.cell);
        EXPECT_TRUE(ball->body->position.equals(c.place));
        EXPECT_TRUE(ball->body->box.halfSize.equals(Vec2(16.0f, 10.0f)));
        // A stuck ball's body is switched off, so the extra physics step below must leave its
        // position unchanged.
        EXPECT_FALSE(ball->body->active);
        EXPECT_EQ(countPlayed("event:/Traps/goo/hit_ground"), 1);
        EXPECT_EQ(countAnimations("TVL_goo_splash"), 1);
        physicsStep();
        EXPECT_TRUE(ball->getPosition().equals(c.place));
        ball->setRemoved(true);
    }
}

TEST_F(GooBallTest, DripsAfterTheSplashFadesAfterTenSecondsAndGoes)
{
    dzTrapPojectileGoo* ball = stuckBall();
    ASSERT_NE(ball, nullptr);
    physicsStep();
    EXPECT_EQ(countAnimations("TVL_goo_drup"), 0) << "the splash still plays";
    // Stopping the splash action by its tag lets the drip animation start on the next step.
    ball->stopActionByTag(dzTrapPojectileGoo::kActionTag);
    physicsStep();
    EXPECT_EQ(countAnimations("TVL_goo_drup"), 1);

    // With the clock forced to ten seconds, the ball stays stuck for one step and only moves to
    // fading on the next.
    ball->stuckClock = 10.0f;
    physicsStep();
    EXPECT_EQ(ball->state, dzTrapPojectileGoo::kStuck);
    physicsStep();
    EXPECT_EQ(ball->state, dzTrapPojectileGoo::kFading);
    EXPECT_NE(ball->getActionByTag(dzTrapPojectileGoo::kActionTag), nullptr);
    physicsStep();
    EXPECT_FALSE(ball->removed);
    // Removal waits on the fade action; once it is stopped, the next step removes the ball.
    ball->stopActionByTag(dzTrapPojectileGoo::kActionTag);
    physicsStep();
    EXPECT_TRUE(ball->removed);
}

TEST_F(GooBallTest, GoesWithItsDestroyedCell)
{
    dzTrapPojectileGoo* ball = stuckBall();
    ASSERT_NE(ball, nullptr);
    physicsStep();
    EXPECT_FALSE(ball->removed);
    // Writing 1 into the ball's cell marks it destroyed, and the ball goes with it on the next
    // step.
    grid.cells[static_cast<size_t>(ball->cell)] = 1;
    physicsStep();
    EXPECT_TRUE(ball->removed);
}

TEST_F(GooBallTest, SlowsAPlayerInItEveryStepOfContact)
{
    dzTrapPojectileGoo* ball = stuckBall();
    ASSERT_NE(ball, nullptr);
    // The player's own step slows it too: a second player away from the
    // goo shows by how much.
    gbxPlayer* gooed = addPlayer(0, 368.0f, 100.0f);
    gbxPlayer* free = addPlayer(1, 100.0f, 300.0f);
    for (gbxPlayer* player : { gooed, free }) {
        // Bodies are switched off so that only the players' own steps and the goo change their
        // velocity, and the free player measures the first of these alone.
        player->body->active = false;
        player->body->velocity = Vec2(80.0f, 0.0f);
    }
    // After step 0 the gooed player's speed should be the free player's over 2, after step 1 over
    // 4.
    float divisor = 1.0f;
    for (int i = 0; i < 2; ++i) {
        step();
        divisor *= kDrag;
        EXPECT_TRUE(gooed->inGoo);
        EXPECT_FALSE(free->inGoo);
        EXPECT_FALSE(gooed->removed);
        ASSERT_GT(free->body->velocity.x, 0.0f);
        EXPECT_NEAR(gooed->body->velocity.x, free->body->velocity.x / divisor, 1e-3) << "step " << i;
    }
}

} // namespace
