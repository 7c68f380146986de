/*
 * Checks in one arcade round with rails that three kinds of trap meet the arena: a dropped
 * obstacle lands and every grid cell it covers becomes solid, a shredder blade reaches its rolling
 * state, and a sticky smoke grenade ends up without a body while not removed. play() sends the
 * traps in, then runs up to 1800 frames, noting in Seen each thing it has watched happen; the test
 * asserts all four flags afterwards.
 */
#include "game/round/dzGameScene.h"

#include "game/arena/physics/gbxGrid.h"
#include "game/arena/player/gbxPlayer.h"
#include "game/traps/obstacles/dzTrapPojectileObstacle.h"
#include "game/traps/shredder/dzTrapPojectileShredder.h"
#include "game/traps/smoke/dzTrapPojectileSmokeGrenade.h"
#include "tests/game/round/TrapRoundTest.h"

#include <gtest/gtest.h>

namespace {

// An arcade round: the first barrel starts the rails; an obstacle dropper, a
// shredder and a sticky-smoke gun are sent in while the player keeps clear.
class ArenaShapingTrapsRoundTest : public tvtest::TrapRoundTest {
protected:
    struct Seen {
        bool obstacleLanded = false;
        bool obstacleCellsSolid = false;
        bool bladeRolling = false;
        bool grenadeStuck = false;
    };

    Seen play()
    {
        Seen seen;
        dzGameScene* scene = startArcadeWithRails();
        if (!scene) {
            // With no scene every flag stays false, so the test fails on them.
            return seen;
        }
        dzEntityWorld& world = scene->entityWorld;
        // The entity world must point at the scene's own shredder cell arrays.
        EXPECT_EQ(world.shredderCellsTop, &scene->shredderCellsTop);
        EXPECT_EQ(world.shredderCellsBottom, &scene->shredderCellsBottom);

        runner->spawnTrap(false, kDzTrapTypeObstacleDropper, 0);
        runner->spawnTrap(false, kDzTrapTypeStickySmoke, 0);
        runner->spawnTrap(true, kDzTrapTypeSun, 0);
        gbxPlayer* player = scene->players.front();
        runner->runUntil(
            [&] {
                // Pinned in the top left corner and protected every frame, so no trap can end the
                // round before all three are seen.
                runner->placePlayer(0, engine::Vec2(40.0f, 600.0f));
                player->isProtected = true;
                for (const dzTrapPojectileObstacle* obstacle : live<dzTrapPojectileObstacle>(world)) {
                    // Only the first obstacle seen landed is checked: its covered cells must be
                    // non-empty and each at least kGbxCellSolid in the grid.
                    if (obstacle->landed == 1 && !seen.obstacleLanded) {
                        seen.obstacleLanded = true;
                        seen.obstacleCellsSolid = !obstacle->coveredCells.empty();
                        for (const int32_t cell : obstacle->coveredCells) {
                            seen.obstacleCellsSolid = seen.obstacleCellsSolid
                                && scene->grid.cells[static_cast<size_t>(cell)] >= kGbxCellSolid;
                        }
                    }
                }
                for (const dzTrapPojectileShredder* blade : live<dzTrapPojectileShredder>(world)) {
                    seen.bladeRolling
                        = seen.bladeRolling || blade->state == dzTrapPojectileShredder::kRolling;
                }
                for (const dzTrapPojectileSmokeGrenade* grenade : live<dzTrapPojectileSmokeGrenade>(world)) {
                    // Stuck means its body is gone while the grenade itself is still live.
                    seen.grenadeStuck = seen.grenadeStuck || (!grenade->body && !grenade->removed);
                }
                // Stops as soon as all three are seen; otherwise it gives up after 1800 frames and
                // the test fails on the missing flag.
                return seen.obstacleLanded && seen.bladeRolling && seen.grenadeStuck;
            },
            1800);
        return seen;
    }
};

TEST_F(ArenaShapingTrapsRoundTest, ObstaclesBladesAndSmokeMeetThePlatformsOfARound)
{
    const Seen seen = play();
    EXPECT_TRUE(seen.obstacleLanded);
    EXPECT_TRUE(seen.obstacleCellsSolid);
    EXPECT_TRUE(seen.bladeRolling);
    EXPECT_TRUE(seen.grenadeStuck);
}

} // namespace
