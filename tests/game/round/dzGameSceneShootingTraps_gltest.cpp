#include "game/round/dzGameScene.h"

#include "game/app/cards/dzCardCatalogue.h"
#include "game/arena/pickups/dzPickup.h"
#include "game/arena/player/gbxPlayer.h"
#include "game/modes/dzGmArcadeManager.h"
#include "game/traps/gattler/dzTrapPojectileBullet.h"
#include "game/traps/goo/dzTrapPojectileGoo.h"
#include "game/traps/nails/dzTrapProjectileNail.h"
#include "tests/game/round/SceneTestSupport.h"

#include <gtest/gtest.h>

namespace {

// An arcade round: the first barrel starts the rails; a gattler, a goo
// carrier and a nail gun are sent in while the player keeps clear.
class ShootingTrapsRoundTest : public tvtest::SceneTest {
protected:
    struct Seen {
        bool bulletHit = false;
        bool gooStuck = false;
        bool nailStuck = false;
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
        if (!runner->runUntil([&] { return !world.pickupsController.getBarrels().empty(); }, 120)) {
            ADD_FAILURE() << "no barrel";
            return seen;
        }
        runner->placePlayer(0, world.pickupsController.getBarrels().front()->getPosition());
        runner->runUntil([&] { return arcade->barrelsGrabbed == 1; }, 60);

        runner->spawnTrap(false, kDzTrapTypeGattler, 0);
        runner->spawnTrap(false, kDzTrapTypeGoo, 0);
        runner->spawnTrap(true, kDzTrapTypeNailgun, 0);
        // The player keeps out of the way, high in the arena's corner, and
        // cannot be hurt meanwhile.
        gbxPlayer* player = scene->players.front();
        runner->runUntil(
            [&] {
                runner->placePlayer(0, engine::Vec2(40.0f, 600.0f));
                player->isProtected = true;
                for (const dzTrapPojectileBullet* bullet : live<dzTrapPojectileBullet>(world)) {
                    seen.bulletHit = seen.bulletHit || bullet->state == dzTrapPojectileBullet::kHit;
                }
                for (const dzTrapPojectileGoo* ball : live<dzTrapPojectileGoo>(world)) {
                    seen.gooStuck = seen.gooStuck || ball->state == dzTrapPojectileGoo::kStuck;
                }
                for (const dzTrapProjectileNail* nail : live<dzTrapProjectileNail>(world)) {
                    seen.nailStuck = seen.nailStuck || nail->state == dzTrapProjectileNail::kStuck;
                }
                return seen.bulletHit && seen.gooStuck && seen.nailStuck;
            },
            1200);

        return seen;
    }
};

TEST_F(ShootingTrapsRoundTest, BulletsGooAndNailsMeetThePlatformsOfARound)
{
    const Seen seen = play();
    EXPECT_TRUE(seen.bulletHit);
    EXPECT_TRUE(seen.gooStuck);
    EXPECT_TRUE(seen.nailStuck);
}

} // namespace
