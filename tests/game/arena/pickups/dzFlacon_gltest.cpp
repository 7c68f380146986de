/*
 * Tests the potion bottle that floats down on a parachute and that one player at a time can carry.
 * It covers the body and parachute setup, colour handling, catching, where a carried bottle rides,
 * and how it breaks or leaves its holder. The drop helper creates a red bottle at a point, places
 * it and runs one step. A player standing at that point has therefore caught the bottle when drop
 * returns. Sounds and delegate calls are recorded by the shared challenge fixture.
 */
#include "game/arena/pickups/dzFlacon.h"

#include "game/arena/physics/gbxGrid.h"
#include "tests/game/arena/pickups/ChallengePickupTestSupport.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;

class FlaconTest : public tvtest::ChallengePickupTest {
protected:
    dzFlacon* drop(float x, float y)
    {
        dzFlacon* bottle = dzFlacon::create(&world);
        bottle->setColour(dzPotionColour::kRed);
        bottle->setPosition(x, y);
        place(bottle);
        // This single step is what lets a player standing at the drop point catch the bottle.
        step();
        return bottle;
    }
};

TEST_F(FlaconTest, FloatsDownOnItsParachuteInItsColour)
{
    dzFlacon* bottle = dzFlacon::create(&world);
    ASSERT_NE(bottle, nullptr);
    EXPECT_EQ(bottle->type, kDzPickupPotionBottle);
    ASSERT_NE(bottle->body, nullptr);
    EXPECT_TRUE(bottle->body->box.halfSize.equals(Vec2(16, 15.5f)));
    EXPECT_EQ(bottle->body->damping, 0.5f);
    ASSERT_NE(bottle->parachute, nullptr);
    EXPECT_EQ(bottle->parachute->getLocalZOrder(), -1);
    EXPECT_TRUE(bottle->parachute->getPosition().equals(Vec2(7.5f, 19.5f)));
    EXPECT_TRUE(bottle->parachute->isVisible());
    EXPECT_EQ(bottle->colour, dzPotionColour::kNone);

    bottle->setColour(dzPotionColour::kYellow);
    EXPECT_TRUE(showsFrame(bottle, "TVL_challenge_potion_yellow_01.png"));
    EXPECT_NE(bottle->getActionByTag(dzPickup::kLoopTag), nullptr);
    // An out-of-range colour value is ignored, and the bottle stays yellow.
    bottle->setColour(7);
    EXPECT_EQ(bottle->colour, dzPotionColour::kYellow);
}

TEST_F(FlaconTest, EachPlayerCarriesOneBottleAndNobodyTakesAnothersBottle)
{
    gbxPlayer* willy = addPlayer(0, 300, 300);
    gbxPlayer* najib = addPlayer(1, 700, 300);
    dzFlacon* first = drop(300, 300);
    EXPECT_EQ(first->holder, willy);
    EXPECT_EQ(willy->carriedPickup, first);
    EXPECT_TRUE(first->carried);
    // A caught bottle hides its parachute and switches its body off, so the world no longer moves
    // it.
    EXPECT_FALSE(first->parachute->isVisible());
    EXPECT_FALSE(first->body->active);
    EXPECT_EQ(sounds, std::vector<std::string> { "event:/Campaign/Couldrons/BottlePickup" });
    EXPECT_TRUE(delegate.calls.empty()) << "a catch reports nothing";

    dzFlacon* second = drop(300, 300);
    EXPECT_EQ(second->holder, nullptr) << "a player carries one bottle";
    EXPECT_EQ(willy->carriedPickup, first);

    najib->setPosition(first->getPosition());
    // With the second player's velocity zeroed, the step checks overlap right at the carried
    // bottle. That bottle stays with its holder, while the free one at the same spot is taken.
    najib->body->velocity = Vec2::ZERO;
    step();
    EXPECT_EQ(first->holder, willy) << "the second player cannot take it";
    EXPECT_EQ(najib->carriedPickup, second) << "but takes the free one beside it";
}

TEST_F(FlaconTest, ACarriedBottleSitsBehindThePlayerAndSwitchesSidesWithHim)
{
    gbxPlayer* player = addPlayer(0, 300, 300);
    dzFlacon* bottle = drop(300, 300);
    ASSERT_EQ(bottle->holder, player);
    const float scale = std::abs(player->getScaleX());
    // The bottle must sit 12 points up and 12 points toward the side opposite the x-scale sign. At
    // sign 1 it is at player x − 12. At sign −1 it is at player x + 12.
    for (const float sign : { 1.0f, -1.0f, 1.0f }) {
        player->setScaleX(sign * scale);
        player->setPosition(500, 200);
        step();
        EXPECT_TRUE(bottle->getPosition().equals(player->getPosition() + Vec2(-12.0f * sign, 12.0f)))
            << "x scale sign " << sign << ": at " << bottle->getPositionX() << ", " << bottle->getPositionY();
    }
}

TEST_F(FlaconTest, ABottleThatLandsBreaksAndAHeldOneFreesItsHolderWhenItGoes)
{
    gbxGrid grid;
    // Thirty columns by twenty rows of 32-point cells cover 960 by 640. Indices 30 to 59 are the
    // whole second row of the 600 cells, made solid as a floor.
    grid.init(32, 32, 960, 640, 0, 0);
    std::vector<int32_t> cells(600, 0);
    for (int column = 0; column < 30; ++column) {
        cells[30 + column] = kGbxCellSolid;
    }
    grid.setCells(cells.data());
    world.grid = &grid;
    world.gravity = 45.0f;

    // The parachute (damping 0.5) brings it down at 45 points a second.
    dzFlacon* falling = hold(drop(200, 100));
    // The physics world and the arena are stepped together, up to 600 times, until the bottle
    // breaks on the floor.
    for (int i = 0; i < 600 && !falling->broken; ++i) {
        world.step(tvtest::kArenaStep);
        step();
    }
    ASSERT_TRUE(falling->broken);
    EXPECT_EQ(sounds, std::vector<std::string> { "event:/Campaign/Couldrons/BottleBreak" });
    EXPECT_FALSE(falling->parachute->isVisible());
    tick(30);
    EXPECT_TRUE(falling->removed) << "after the break animation";

    gbxPlayer* player = addPlayer(0, 600, 400);
    dzFlacon* held = drop(600, 400);
    ASSERT_EQ(player->carriedPickup, held);
    // Breaking a held bottle clears both links: the bottle's holder and the player's carried
    // pickup.
    held->breakBottle();
    EXPECT_EQ(held->holder, nullptr);
    EXPECT_EQ(player->carriedPickup, nullptr);

    dzFlacon* delivered = drop(600, 400);
    ASSERT_EQ(player->carriedPickup, delivered);
    // Marking the bottle removed clears the same two links.
    delivered->setRemoved(true);
    EXPECT_EQ(delivered->holder, nullptr);
    EXPECT_EQ(player->carriedPickup, nullptr);
    // The grid is a local of this test, so the world must stop pointing at it before the test
    // returns.
    world.grid = nullptr;
}

} // namespace
