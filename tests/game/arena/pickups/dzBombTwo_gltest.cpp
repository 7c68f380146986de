/*
 * Tests for the second bomb pickup. A created bomb falls under full gravity, loops its ticking
 * animation and shows a clock whose dial is left still for another part of the game to drive. It
 * plays its spawn sound only once placed and stepped. Defusing acts once: it stops every action,
 * hides the clock, shows the deactivated frame and plays one sound. After that the bomb neither
 * overlaps players nor stops nails.
 */
#include "game/arena/pickups/dzBombTwo.h"

#include "game/arena/hud/dzTimer.h"
#include "tests/game/arena/pickups/ChallengePickupTestSupport.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;

class BombTwoTest : public tvtest::ChallengePickupTest { };

TEST_F(BombTwoTest, FallsTickingWithItsClockShown)
{
    dzBombTwo* bomb = dzBombTwo::create(&world);
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->type, kDzPickupBombTwo);
    ASSERT_NE(bomb->body, nullptr);
    EXPECT_TRUE(bomb->body->box.halfSize.equals(Vec2(13, 13)));
    EXPECT_EQ(bomb->body->gravityScale, 1.0f);
    bomb->setPosition(400, 300);
    // Positioning at (400, 300) puts the body at (398, 298), 2 below and 2 to the left.
    EXPECT_TRUE(bomb->body->position.equals(Vec2(398, 298)));
    dzTimer* clock = bomb->getClock();
    ASSERT_NE(clock, nullptr);
    EXPECT_TRUE(clock->isVisible());
    EXPECT_TRUE(clock->getPosition().equals(Vec2(7, 24)));
    EXPECT_EQ(clock->running, 0) << "the bombs manager drives the dial";
    EXPECT_NE(bomb->getActionByTag(dzPickup::kLoopTag), nullptr);
    EXPECT_TRUE(sounds.empty());
    place(bomb);
    step();
    EXPECT_EQ(sounds, std::vector<std::string> { "event:/Other/Bombs/BombSpawn" });
}

TEST_F(BombTwoTest, ADefusedBombCannotBeTouchedAndLetsNailsPass)
{
    gbxPlayer* player = addPlayer(0, 300, 300);
    dzBombTwo* bomb = dzBombTwo::create(&world);
    bomb->setPosition(300, 300);
    place(bomb);
    step();
    EXPECT_EQ(delegate.calls, std::vector<std::string> { "collected" });

    // Cleared so that the single expected defuse sound is the only entry.
    sounds.clear();
    bomb->defuse();
    // A second defuse plays no second sound.
    bomb->defuse();
    EXPECT_FALSE(bomb->active);
    EXPECT_FALSE(bomb->getClock()->isVisible());
    EXPECT_EQ(bomb->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(showsFrame(bomb, "TVL_bomb_deactivated.png"));
    EXPECT_EQ(sounds, std::vector<std::string> { "event:/Other/Bombs/BombDiffuse" });
    EXPECT_FALSE(bomb->overlaps(player));

    // The nail starts on the defused bomb; a step later it is still live and no new call has been
    // reported.
    tvtest::TestTrap* nail = addTrap(kDzEntityKindTrapProjectile, kDzTrapTypeNailgun, 300, 300);
    step();
    EXPECT_EQ(delegate.calls, std::vector<std::string> { "collected" });
    EXPECT_FALSE(nail->removed);
}

} // namespace
