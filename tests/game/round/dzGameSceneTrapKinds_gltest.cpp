/*
 * Drives arcade rounds with several kinds of carrier sent in and checks their effects in the world
 * and on screen. It covers shots that hit or stick, a sweeper, loop blocker and lightning that
 * sweep, squeeze and strike, obstacles that land on solid cells, rolling blades and stuck smoke
 * grenades. Each test starts a round with rails and spawns traps on the bottom (false) or top
 * (true) rail. It then polls the live traps through runWithPlayerClear until every sought state
 * has been seen or the limit runs out. The colour test stops at a moment when three kinds of shot
 * fly at once and counts window pixels near each shot, comparing the counts with the same spots
 * once the shots are hidden.
 */
#include "game/round/dzGameScene.h"

#include "game/app/data/dzTrapType.h"
#include "game/arena/physics/gbxGrid.h"
#include "game/traps/gattler/dzTrapPojectileBullet.h"
#include "game/traps/goo/dzTrapPojectileGoo.h"
#include "game/traps/lightning/dzTrapCarrierLightning.h"
#include "game/traps/loopblockers/dzTrapCarrierLoopBLocker.h"
#include "game/traps/nails/dzTrapProjectileNail.h"
#include "game/traps/obstacles/dzTrapPojectileObstacle.h"
#include "game/traps/shredder/dzTrapPojectileShredder.h"
#include "game/traps/smoke/dzTrapPojectileSmokeGrenade.h"
#include "game/traps/sweeper/dzTrapCarrierSweeper.h"
#include "tests/engine/scenegraph/DrawingTestSupport.h"
#include "tests/game/round/SceneTestSupport.h"
#include "tests/support/Palette.h"
#include "tests/support/WindowPng.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// Arcade rounds whose rails have started, with carriers sent in while the
// player keeps clear.
class TrapKindsRoundTest : public tvtest::SceneTest {
protected:
    // A gattler and a goo carrier on the bottom rail, a nail gun on the top one.
    dzGameScene* startWithThreeShooters()
    {
        dzGameScene* scene = startArcadeWithRails();
        // Traps are spawned only when the round started; a null scene is passed back so that the
        // caller's assertion can stop the test.
        if (scene) {
            runner->spawnTrap(false, kDzTrapTypeGattler, 0);
            runner->spawnTrap(false, kDzTrapTypeGoo, 0);
            runner->spawnTrap(true, kDzTrapTypeNailgun, 0);
        }
        return scene;
    }
};

TEST_F(TrapKindsRoundTest, BulletsGooAndNailsMeetThePlatforms)
{
    dzGameScene* scene = startWithThreeShooters();
    ASSERT_NE(scene, nullptr);
    dzEntityWorld& world = scene->entityWorld;
    // The flags latch: once any live shot is seen in a state, its flag stays true even after that
    // shot is removed.
    bool bulletHit = false;
    bool gooStuck = false;
    bool nailStuck = false;
    runWithPlayerClear(
        scene,
        [&] {
            for (const dzTrapPojectileBullet* bullet : liveTraps<dzTrapPojectileBullet>(world)) {
                bulletHit = bulletHit || bullet->state == dzTrapPojectileBullet::kHit;
            }
            for (const dzTrapPojectileGoo* ball : liveTraps<dzTrapPojectileGoo>(world)) {
                gooStuck = gooStuck || ball->state == dzTrapPojectileGoo::kStuck;
            }
            for (const dzTrapProjectileNail* nail : liveTraps<dzTrapProjectileNail>(world)) {
                nailStuck = nailStuck || nail->state == dzTrapProjectileNail::kStuck;
            }
            return bulletHit && gooStuck && nailStuck;
        },
        1200);
    EXPECT_TRUE(bulletHit);
    EXPECT_TRUE(gooStuck);
    EXPECT_TRUE(nailStuck);
}

TEST_F(TrapKindsRoundTest, SweeperLoopBlockerAndLightningSweepSqueezeAndStrike)
{
    dzGameScene* scene = startArcadeWithRails();
    ASSERT_NE(scene, nullptr);
    dzEntityWorld& world = scene->entityWorld;
    runner->spawnTrap(false, kDzTrapTypeSweeper, 0);
    runner->spawnTrap(false, kDzTrapTypeLoopBlockerMoving, 0);
    runner->spawnTrap(true, kDzTrapTypeLightning, 0);
    // sweepStart stays -1 until a sweeper first reports warmingUp as 0, so movement during the
    // warm-up does not count towards the 100.
    float sweepStart = -1.0f;
    bool swept = false;
    bool squeezed = false;
    std::vector<int32_t> struck;
    runWithPlayerClear(
        scene,
        [&] {
            for (const dzTrapCarrierSweeper* sweeper : liveTraps<dzTrapCarrierSweeper>(world)) {
                if (sweeper->warmingUp == 0 && sweepStart < 0.0f) {
                    sweepStart = sweeper->getPositionX();
                }
                swept = swept || (sweepStart >= 0.0f && std::fabs(sweeper->getPositionX() - sweepStart) > 100.0f);
            }
            for (const dzTrapCarrierLoopBLocker* blocker : liveTraps<dzTrapCarrierLoopBLocker>(world)) {
                // Squeezed only when a blocker is more than 100 below its open width; a blocker 80
                // below open width does not count.
                squeezed = squeezed || blocker->width < dzTrapCarrierLoopBLocker::kOpenWidth - 100.0f;
            }
            for (const dzTrapCarrierLightning* lightning : liveTraps<dzTrapCarrierLightning>(world)) {
                // Keeps the latest non-empty list, so the struck cells are still known after the
                // carriers are dismissed and gone.
                if (!lightning->struckCells.empty()) {
                    struck = lightning->struckCells;
                }
            }
            return swept && squeezed && !struck.empty();
        },
        1800);
    EXPECT_TRUE(swept) << "the sweeper never sweeps";
    EXPECT_TRUE(squeezed) << "the moving loop blocker never closes in";
    // An assertion, because with no struck cells the restoration loop below would check nothing
    // and pass.
    ASSERT_FALSE(struck.empty()) << "the lightning never destroys a cell";

    // Sent away, the lightning gives the platform cells it destroyed back.
    world.trapsController.dismissAll();
    // The wait lasts at most 600; the grid is read after it whether or not every carrier has left
    // in time.
    runner->runUntil([&] { return liveTraps<dzTrapCarrierLightning>(world).empty(); }, 600);
    for (const int32_t cell : struck) {
        // The struck list holds cell indices, while getCellValue takes the x and y that
        // getCellCoordinates gives for each index.
        const engine::Vec2 at = scene->grid.getCellCoordinates(cell);
        EXPECT_EQ(scene->grid.getCellValue(static_cast<int32_t>(at.x), static_cast<int32_t>(at.y)),
            dzTrapCarrierLightning::kPlatformValue)
            << "cell " << cell;
    }
}

TEST_F(TrapKindsRoundTest, ObstaclesBladesAndSmokeShapeTheArena)
{
    dzGameScene* scene = startArcadeWithRails();
    ASSERT_NE(scene, nullptr);
    dzEntityWorld& world = scene->entityWorld;
    // The entity world must point at the scene's own shredder cell lists before any blade is sent
    // in, not at separate ones.
    EXPECT_EQ(world.shredderCellsTop, &scene->shredderCellsTop);
    EXPECT_EQ(world.shredderCellsBottom, &scene->shredderCellsBottom);
    runner->spawnTrap(false, kDzTrapTypeObstacleDropper, 0);
    runner->spawnTrap(false, kDzTrapTypeStickySmoke, 0);
    runner->spawnTrap(true, kDzTrapTypeSun, 0);
    bool obstacleLanded = false;
    bool obstacleCellsSolid = false;
    bool bladeRolling = false;
    bool grenadeStuck = false;
    runWithPlayerClear(
        scene,
        [&] {
            for (const dzTrapPojectileObstacle* obstacle : liveTraps<dzTrapPojectileObstacle>(world)) {
                // Only the first obstacle to land is checked, and its covered cells are read once,
                // at the moment of landing.
                if (obstacle->landed == 1 && !obstacleLanded) {
                    obstacleLanded = true;
                    // The and-chain starts from whether the list is non-empty, so an obstacle
                    // covering no cells fails the check.
                    obstacleCellsSolid = !obstacle->coveredCells.empty();
                    for (const int32_t cell : obstacle->coveredCells) {
                        obstacleCellsSolid
                            = obstacleCellsSolid && scene->grid.cells[static_cast<size_t>(cell)] >= kGbxCellSolid;
                    }
                }
            }
            for (const dzTrapPojectileShredder* blade : liveTraps<dzTrapPojectileShredder>(world)) {
                bladeRolling = bladeRolling || blade->state == dzTrapPojectileShredder::kRolling;
            }
            for (const dzTrapPojectileSmokeGrenade* grenade : liveTraps<dzTrapPojectileSmokeGrenade>(world)) {
                // A grenade counts as stuck when it has no body but has not been removed.
                grenadeStuck = grenadeStuck || (!grenade->body && !grenade->removed);
            }
            return obstacleLanded && bladeRolling && grenadeStuck;
        },
        1800);
    EXPECT_TRUE(obstacleLanded);
    EXPECT_TRUE(obstacleCellsSolid);
    EXPECT_TRUE(bladeRolling);
    EXPECT_TRUE(grenadeStuck);
}

// The middle of the shot's picture in the arena's points.
engine::Vec2 middleOf(dzGameScene* scene, engine::Node* shot)
{
    // Half the content size gives the picture's centre in the shot's own space; converted through
    // world space, it lands in arenaRoot's space, which pixelAt reads directly.
    const engine::Size size = shot->getContentSize();
    return scene->arenaRoot->convertToNodeSpace(shot->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
}

// Window pixels within 9 of the point that show one of the colours, leaving out those within 9 of
// the shot that owns the colours (two shots side by side share pixels).
int pixelsOfColoursAt(engine::Vec2 middle, std::initializer_list<resgen::Rgba> colours,
                      engine::Vec2 owner = engine::Vec2(-1000, -1000))
{
    // Scans a 19 by 19 box, with dx and dy from -9 to 9, so at most 361 pixels can count.
    int seen = 0;
    for (int dy = -9; dy <= 9; ++dy) {
        for (int dx = -9; dx <= 9; ++dx) {
            // Skips pixels that also lie within 9 of owner. With middle 100,100 and owner 110,100,
            // every row skips dx from 1 to 9. The default owner at -1000,-1000 lies far off
            // screen, so nothing is skipped then.
            if (std::abs(middle.x + dx - owner.x) <= 9 && std::abs(middle.y + dy - owner.y) <= 9) {
                continue;
            }
            const tvtest::Rgba pixel = tvtest::pixelAt(static_cast<int>(middle.x) + dx, static_cast<int>(middle.y) + dy);
            for (const resgen::Rgba& colour : colours) {
                // Each channel may differ by up to 12 either way; the break counts a pixel once
                // even when it matches two of the colours.
                if (std::abs(pixel[0] - colour.r) <= 12 && std::abs(pixel[1] - colour.g) <= 12
                    && std::abs(pixel[2] - colour.b) <= 12) {
                    ++seen;
                    break;
                }
            }
        }
    }
    return seen;
}

int pixelsOfColours(dzGameScene* scene, engine::Node* shot, std::initializer_list<resgen::Rgba> colours)
{
    return pixelsOfColoursAt(middleOf(scene, shot), colours);
}

// Gattler, goo and nail gun fire at once; on screen each shot shows its own colours, which none of
// the others has: the bullet its steel and copper, the goo ball its light green, the nail its
// bright steel.
TEST_F(TrapKindsRoundTest, ThreeKindsOfShotFlyingAtOnceEachShowItsOwnColours)
{
    dzGameScene* scene = startWithThreeShooters();
    ASSERT_NE(scene, nullptr);
    dzEntityWorld& world = scene->entityWorld;
    dzTrapPojectileBullet* bullet = nullptr;
    dzTrapPojectileGoo* ball = nullptr;
    dzTrapProjectileNail* nail = nullptr;
    const bool allFlying = runWithPlayerClear(
        scene,
        [&] {
            // Cleared on every poll so that all three must be flying in the same frame; for each
            // kind, the last flying shot in the list is kept.
            bullet = nullptr;
            ball = nullptr;
            nail = nullptr;
            for (dzTrapPojectileBullet* shot : liveTraps<dzTrapPojectileBullet>(world)) {
                bullet = shot->state == dzTrapPojectileBullet::kFlying ? shot : bullet;
            }
            for (dzTrapPojectileGoo* shot : liveTraps<dzTrapPojectileGoo>(world)) {
                ball = shot->state == dzTrapPojectileGoo::kFlying ? shot : ball;
            }
            for (dzTrapProjectileNail* shot : liveTraps<dzTrapProjectileNail>(world)) {
                nail = shot->state == dzTrapProjectileNail::kFlying ? shot : nail;
            }
            return bullet && ball && nail;
        },
        1800);
    ASSERT_TRUE(allFlying) << "bullet, goo ball and nail never fly at the same time";
    if (const char* folder = std::getenv("TOVSHOLT_SCREENSHOT_DIR")) {
        EXPECT_TRUE(tvtest::saveWindowPng(std::string(folder) + "/round_three_trap_kinds.png", 960, 640));
    }
    const std::initializer_list<resgen::Rgba> bulletColours { resgen::kBulletSteel, resgen::kBulletCopper };
    const std::initializer_list<resgen::Rgba> gooColours { resgen::kGooLight };
    const std::initializer_list<resgen::Rgba> nailColours { resgen::kNailSteel };
    // Each shot needs at least 4 pixels of its own colours within 9 of its middle.
    EXPECT_GE(pixelsOfColours(scene, bullet, bulletColours), 4) << "the bullet";
    EXPECT_GE(pixelsOfColours(scene, ball, gooColours), 4) << "the goo ball";
    EXPECT_GE(pixelsOfColours(scene, nail, nailColours), 4) << "the nail";
    // Around each other shot, a kind's colours show no more than the arena shows there without the shots.
    struct Cross {
        engine::Vec2 middle;
        engine::Vec2 owner;
        std::initializer_list<resgen::Rgba> colours;
        const char* what;
        int seen;
    };
    std::vector<Cross> crosses {
        { middleOf(scene, ball), middleOf(scene, bullet), bulletColours, "bullet colours on the goo ball", 0 },
        { middleOf(scene, nail), middleOf(scene, bullet), bulletColours, "bullet colours on the nail", 0 },
        { middleOf(scene, bullet), middleOf(scene, ball), gooColours, "goo colours on the bullet", 0 },
        { middleOf(scene, nail), middleOf(scene, ball), gooColours, "goo colours on the nail", 0 },
        { middleOf(scene, ball), middleOf(scene, nail), nailColours, "nail colours on the goo ball", 0 },
        { middleOf(scene, bullet), middleOf(scene, nail), nailColours, "nail colours on the bullet", 0 },
    };
    for (Cross& cross : crosses) {
        cross.seen = pixelsOfColoursAt(cross.middle, cross.colours, cross.owner);
    }
    // The middles were stored before the shots were hidden; the next frame redraws the window
    // without them before the recount.
    bullet->setVisible(false);
    ball->setVisible(false);
    nail->setVisible(false);
    frame();
    for (const Cross& cross : crosses) {
        EXPECT_LE(cross.seen, pixelsOfColoursAt(cross.middle, cross.colours, cross.owner)) << cross.what;
    }
}

} // namespace
