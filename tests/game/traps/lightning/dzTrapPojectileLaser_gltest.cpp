/*
 * Tests the laser that a player's cyclops ability fires. The fixture builds the laser through the
 * traps controller's laserMaker and stores it as the player's cyclopsLaser, and places barrels
 * through the pickups controller with a recording delegate. Each step the laser follows its
 * owner's position and facing and collects barrels in its reach, also across the arena's wrapped
 * edge, without hurting players. The owner's death, or the laser leaving the scene, clears the
 * owner's reference, and a laser with no owner removes itself.
 */
#include "game/traps/lightning/dzTrapPojectileLaser.h"

#include "game/app/registry/dzAssetRegistration.h"
#include "game/arena/pickups/dzBarrel.h"
#include "game/arena/player/gbxPlayer.h"
#include "tests/game/traps/TrapTestSupport.h"

#include <gtest/gtest.h>

namespace {

class LaserTest : public tvtest::TrapTest {
protected:
    void SetUp() override
    {
        TrapTest::SetUp();
        registerGameAnimations();
    }

    // Fires from a point offset (20, 14) from the player, pointing along +x, and stores the laser
    // on the player so that death or removal can find it and clear it.
    dzTrapPojectileLaser* fireFor(gbxPlayer* player)
    {
        dzTrap* laser = dzTrapsController::laserMaker(entityWorld->trapsController, player,
            player->getPosition() + engine::Vec2(20.0f, 14.0f), engine::Vec2(1.0f, 0.0f));
        player->cyclopsLaser = laser;
        return static_cast<dzTrapPojectileLaser*>(laser);
    }

    // The barrel reports to the test delegate, whose calls record each collection.
    dzBarrel* barrelAt(float x, float y)
    {
        dzBarrel* barrel = dzBarrel::create(&world, engine::Vec2(x, y));
        barrel->delegate = &delegate;
        entityWorld->pickupsController.spawnAfterDelay(barrel, -1.0f, nullptr);
        return barrel;
    }
};

TEST_F(LaserTest, TheLaserFollowsItsOwnersFacingAndCollectsBarrelsAlsoAcrossTheWrappedEdge)
{
    struct Case {
        float playerX;
        float facing;
        float barrelX;
        bool collected;
    };
    // The fourth and fifth cases put the barrel across the arena's wrapped edge from a player
    // facing it; the last has the barrel behind the direction the beam reaches.
    const Case cases[] = {
        { 400.0f, 1.0f, 550.0f, true },
        { 400.0f, 1.0f, 250.0f, false },
        { 400.0f, -1.0f, 250.0f, true },
        { 900.0f, 1.0f, 60.0f, true },
        { 60.0f, -1.0f, 900.0f, true },
        { 900.0f, 1.0f, 400.0f, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
            << "player " << c.playerX << " facing " << c.facing << " barrel " << c.barrelX);
        delegate.calls.clear();
        gbxPlayer* player = addPlayer(0, c.playerX, 300.0f);
        // The sign of the x scale is the facing, and 2 is the player's normal scale.
        player->setScaleX(2.0f * c.facing);
        dzTrapPojectileLaser* laser = fireFor(player);
        ASSERT_NE(laser, nullptr);
        EXPECT_EQ(laser->getTag(), kDzTrapTypeLaser);
        EXPECT_EQ(laser->getOwnerPlayer(), player);
        dzBarrel* barrel = barrelAt(c.barrelX, 310.0f);
        // The laser joins the traps and the barrel the pickups, then they meet.
        for (int i = 0; i < 3; ++i) {
            step();
        }
        // The laser sits 6 points ahead of the player in the facing direction and 16 above, and
        // its body is offset 112 points the same way.
        EXPECT_FLOAT_EQ(laser->getPositionX(), c.playerX + 6.0f * c.facing);
        EXPECT_FLOAT_EQ(laser->getPositionY(), 316.0f);
        EXPECT_FLOAT_EQ(laser->getScaleX(), 2.0f * c.facing);
        EXPECT_FLOAT_EQ(laser->bodyOffset.x, 112.0f * c.facing);
        EXPECT_EQ(std::count(delegate.calls.begin(), delegate.calls.end(), "collected") > 0, c.collected);
        EXPECT_FALSE(player->removed) << "the beam never hurts players";

        // Killing the owner must both clear cyclopsLaser and remove the laser.
        player->kill(0, nullptr);
        EXPECT_EQ(player->cyclopsLaser, nullptr);
        EXPECT_TRUE(laser->removed) << "dropped with its owner's death";
        barrel->setRemoved(true);
        // Players are dropped and two steps flush the removals, so each case starts with a fresh
        // player 0 and no old barrel.
        players.clear();
        step();
        step();
    }
}

TEST_F(LaserTest, WithoutAnOwnerTheLaserRemovesItselfAndLeavingClearsTheOwnersReference)
{
    gbxPlayer* player = addPlayer(0, 400.0f, 300.0f);
    dzTrapPojectileLaser* laser = fireFor(player);
    // Retained so that update can still be called after removeFromParent, whose exit clears the
    // owner's reference.
    laser->retain();
    laser->removeFromParent();
    EXPECT_EQ(player->cyclopsLaser, nullptr);
    // With the owner cleared by hand, the laser's next update removes it.
    laser->owner = nullptr;
    laser->update(tvtest::kArenaStep);
    EXPECT_TRUE(laser->removed);
    laser->release();
}

} // namespace
