#include "game/round/dzGameScene.h"

#include "game/app/cards/dzCardCatalogue.h"
#include "game/arena/physics/gbxGrid.h"
#include "game/arena/pickups/dzPickup.h"
#include "game/arena/player/gbxPlayer.h"
#include "game/modes/dzGmArcadeManager.h"
#include "game/traps/obstacles/dzTrapPojectileObstacle.h"
#include "game/traps/shredder/dzTrapPojectileShredder.h"
#include "game/traps/smoke/dzTrapPojectileSmokeGrenade.h"
#include "tests/game/round/SceneTestSupport.h"

#include <gtest/gtest.h>

namespace {

// An arcade round: the first barrel starts the rails; an obstacle dropper, a
// shredder and a sticky-smoke gun are sent in while the player keeps clear.
class ArenaShapingTrapsRoundTest : public tvtest::SceneTest {
protected:
    struct Seen {
        bool obstacleLanded = false;
        bool obstacleCellsSolid = false;
        bool bladeRolling = false;
        bool grenadeStuck = false;
    };

    template <typename T> static std::vector<T*> live(dzEntityWorld& world)
    {
        std::vector<T*> found;
        for (dzTrap* trap : world.trapsController.liveObjects) {
            if (auto* object = dynamic_cast<T*>(trap)) {
                found.push_back(object);
            }
        }
        return found;
    }

    Seen play()
    {
        Seen seen;
        dzGameModeTable::reset();
        dzCardCatalogue::getInstance()->loadStates();
        if (!startRound(setupFor(0, kDzGameModeArcade), true)) {
            ADD_FAILURE() << "the round cannot start";
            return seen;
        }
        dzGameScene* scene = roundOnStage();
        auto* arcade = scene ? dynamic_cast<dzGmArcadeManager*>(scene->modeManager) : nullptr;
        if (!arcade) {
            ADD_FAILURE() << "no arcade round";
            return seen;
        }
        dzEntityWorld& world = scene->entityWorld;
        EXPECT_EQ(world.shredderCellsTop, &scene->shredderCellsTop);
        EXPECT_EQ(world.shredderCellsBottom, &scene->shredderCellsBottom);
        if (!runner->runUntil([&] { return !world.pickupsController.getBarrels().empty(); }, 120)) {
            ADD_FAILURE() << "no barrel";
            return seen;
        }
        runner->placePlayer(0, world.pickupsController.getBarrels().front()->getPosition());
        runner->runUntil([&] { return arcade->barrelsGrabbed == 1; }, 60);

        runner->spawnTrap(false, kDzTrapTypeObstacleDropper, 0);
        runner->spawnTrap(false, kDzTrapTypeStickySmoke, 0);
        runner->spawnTrap(true, kDzTrapTypeSun, 0);
        gbxPlayer* player = scene->players.front();
        runner->runUntil(
            [&] {
                runner->placePlayer(0, engine::Vec2(40.0f, 600.0f));
                player->isProtected = true;
                for (const dzTrapPojectileObstacle* obstacle : live<dzTrapPojectileObstacle>(world)) {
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
                    seen.grenadeStuck = seen.grenadeStuck || (!grenade->body && !grenade->removed);
                }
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
