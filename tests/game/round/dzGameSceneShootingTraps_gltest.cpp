#include "game/round/dzGameScene.h"

#include "game/arena/player/gbxPlayer.h"
#include "game/traps/gattler/dzTrapPojectileBullet.h"
#include "game/traps/goo/dzTrapPojectileGoo.h"
#include "game/traps/nails/dzTrapProjectileNail.h"
#include "tests/game/round/TrapRoundTest.h"

#include <gtest/gtest.h>

namespace {

// An arcade round: the first barrel starts the rails; a gattler, a goo
// carrier and a nail gun are sent in while the player keeps clear.
class ShootingTrapsRoundTest : public tvtest::TrapRoundTest {
protected:
    struct Seen {
        bool bulletHit = false;
        bool gooStuck = false;
        bool nailStuck = false;
    };

    Seen play()
    {
        Seen seen;
        dzGameScene* scene = startArcadeWithRails();
        if (!scene) {
            return seen;
        }
        dzEntityWorld& world = scene->entityWorld;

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
