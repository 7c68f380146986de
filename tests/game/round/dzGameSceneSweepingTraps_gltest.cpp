/*
 * Sends a sweeper, a moving loop blocker and a lightning carrier into an arcade round and checks
 * that each does its part. The sweeper must move more than 100 from where its warm-up ended, and
 * the blocker must narrow to more than 100 below its open width. The lightning must strike at
 * least one grid cell, and that cell must read as platform again once the traps are dismissed.
 * play() runs the round and gathers what it saw into a Seen record, returning early with whatever
 * is set if the scene does not start or nothing is struck; the single test then checks each flag.
 */
#include "game/round/dzGameScene.h"

#include "game/app/data/dzTrapType.h"
#include "game/arena/player/gbxPlayer.h"
#include "game/traps/lightning/dzTrapCarrierLightning.h"
#include "game/traps/loopblockers/dzTrapCarrierLoopBLocker.h"
#include "game/traps/sweeper/dzTrapCarrierSweeper.h"
#include "tests/game/round/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// An arcade round whose rails have started: a sweeper, a moving loop blocker
// and a lightning carrier are sent in while the player keeps clear.
class SweepingTrapsRoundTest : public tvtest::SceneTest {
protected:
    // Each flag starts false and stays so unless play() saw its event, so a round that fails to
    // start reports all four as missing.
    struct Seen {
        bool swept = false;
        bool squeezed = false;
        bool struck = false;
        bool cellsBack = false;
    };

    Seen play()
    {
        Seen seen;
        dzGameScene* scene = startArcadeWithRails();
        if (!scene) {
            return seen;
        }
        dzEntityWorld& world = scene->entityWorld;
        runner->spawnTrap(false, kDzTrapTypeSweeper, 0);
        runner->spawnTrap(false, kDzTrapTypeLoopBlockerMoving, 0);
        runner->spawnTrap(true, kDzTrapTypeLightning, 0);
        gbxPlayer* player = scene->players.front();
        // -1 means no sweeper has finished warming up yet; the first frame with warmingUp at 0
        // records its x. A start at 480 counts as swept once the sweeper is beyond 380 or 580.
        float sweepStart = -1.0f;
        // A copy of the last non-empty list, kept because the carrier holding it is gone by the
        // time the cells are checked.
        std::vector<int32_t> struck;
        runner->runUntil(
            [&] {
                // Moved back and protected on every poll, so the player stays out of the traps'
                // way for the whole wait.
                runner->placePlayer(0, engine::Vec2(40.0f, 600.0f));
                player->isProtected = true;
                for (const dzTrapCarrierSweeper* sweeper : liveTraps<dzTrapCarrierSweeper>(world)) {
                    if (sweeper->warmingUp == 0 && sweepStart < 0.0f) {
                        sweepStart = sweeper->getPositionX();
                    }
                    seen.swept = seen.swept
                        || (sweepStart >= 0.0f && std::fabs(sweeper->getPositionX() - sweepStart) > 100.0f);
                }
                for (const dzTrapCarrierLoopBLocker* blocker : liveTraps<dzTrapCarrierLoopBLocker>(world)) {
                    seen.squeezed
                        = seen.squeezed || blocker->width < dzTrapCarrierLoopBLocker::kOpenWidth - 100.0f;
                }
                for (const dzTrapCarrierLightning* lightning : liveTraps<dzTrapCarrierLightning>(world)) {
                    if (!lightning->struckCells.empty()) {
                        struck = lightning->struckCells;
                    }
                }
                // Stops as soon as all three have been seen; otherwise the wait ends at the limit
                // of 1800 with whatever was gathered.
                return seen.swept && seen.squeezed && !struck.empty();
            },
            1800);
        seen.struck = !struck.empty();
        // With nothing struck there are no cells to check, so cellsBack stays false.
        if (!seen.struck) {
            return seen;
        }
        // Sent away, the lightning gives the platform cells it destroyed back.
        world.trapsController.dismissAll();
        runner->runUntil([&] { return liveTraps<dzTrapCarrierLightning>(world).empty(); }, 600);
        seen.cellsBack = true;
        // cellsBack starts true and is and-ed over every struck cell, so a single cell that is not
        // back at kPlatformValue makes it false.
        for (const int32_t cell : struck) {
            const engine::Vec2 at = scene->grid.getCellCoordinates(cell);
            seen.cellsBack = seen.cellsBack
                && scene->grid.getCellValue(static_cast<int32_t>(at.x), static_cast<int32_t>(at.y))
                    == dzTrapCarrierLightning::kPlatformValue;
        }
        return seen;
    }
};

TEST_F(SweepingTrapsRoundTest, SweeperLoopBlockerAndLightningPlayTheirPartsInARound)
{
    const Seen seen = play();
    EXPECT_TRUE(seen.swept) << "the sweeper never sweeps";
    EXPECT_TRUE(seen.squeezed) << "the moving loop blocker never closes in";
    EXPECT_TRUE(seen.struck) << "the lightning never destroys a cell";
    EXPECT_TRUE(seen.cellsBack) << "struck cells stay destroyed after the lightning left";
}

} // namespace
