/*
 * Tests dzEntityWorld's per-step rules between players, traps and pickups, using the ArenaTest
 * fixture's world, layer, players list, delegate and step(). Each test places players, traps or
 * pickups with the fixture helpers, runs one or more steps, then checks flags, forces, velocities,
 * targets or the delegate's recorded calls. Looping cases clear players and the traps controller
 * and rebind the world, so no case sees another's objects. Two further tests cover the bounds of
 * isStompAngle and a world that was never initialised.
 */
#include "game/arena/entities/dzEntityWorld.h"

#include "game/arena/pickups/dzBombTwo.h"
#include "tests/game/arena/ArenaTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Vec2;
using tvtest::TestTrap;

class EntityWorldTest : public tvtest::ArenaTest { };

TEST_F(EntityWorldTest, StompNeedsVersusAFallingAttackerAndAnAngleStrictlyInside)
{
    const Vec2 victimAt(400, 300);
    struct Case {
        const char* name;
        int32_t mode;
        Vec2 attackerAt;
        float fallSpeed;
        bool stuns;
    };
    // Seen from the victim at (400, 300), the attacker lies at 90° straight down, about 26.6° from
    // the side, and about 116.6° steep from the left, so only the side case falls outside
    // 50°–130°. A stun also needs mode 2 and a falling attacker; zero speed, co-op or arcade do
    // not stun.
    const Case cases[] = {
        { "straight down", 2, Vec2(400, 320), -50, true },
        { "standing on", 2, Vec2(400, 320), 0, false },
        { "co-op", 3, Vec2(400, 320), -50, false },
        { "arcade", 0, Vec2(400, 320), -50, false },
        { "from the side", 2, Vec2(420, 310), -50, false },
        { "steep from the left", 2, Vec2(390, 320), -50, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bindEntityWorld(c.mode);
        players.clear();
        // The victim moves first so the attacker's test sees it in place.
        gbxPlayer* victim = addPlayer(1, victimAt.x, victimAt.y);
        gbxPlayer* attacker = addPlayer(0, c.attackerAt.x, c.attackerAt.y);
        // The attacker's playerStun flag is what lets a stomp happen.
        attacker->playerStun = true;
        attacker->body->velocity = Vec2(0, c.fallSpeed);
        step();
        EXPECT_EQ(victim->stunned, c.stuns);
        EXPECT_FALSE(attacker->stunned);
        if (c.stuns) {
            // A stomp stops the attacker's fall and pushes it upward.
            EXPECT_FLOAT_EQ(attacker->body->velocity.y, 0.0f);
            EXPECT_GT(attacker->body->force.y, 0.0f);
        }
        // Both players leave the layer so the next case starts empty.
        victim->removeFromParent();
        attacker->removeFromParent();
    }
}

TEST(EntityWorldStompAngle, BothBoundsAreExclusive)
{
    EXPECT_FALSE(dzEntityWorld::isStompAngle(50.0f));
    EXPECT_FALSE(dzEntityWorld::isStompAngle(130.0f));
    // nextafter gives the nearest float just inside each bound.
    EXPECT_TRUE(dzEntityWorld::isStompAngle(std::nextafter(50.0f, 90.0f)));
    EXPECT_TRUE(dzEntityWorld::isStompAngle(std::nextafter(130.0f, 90.0f)));
    // An angle of −90° is well outside the range.
    EXPECT_FALSE(dzEntityWorld::isStompAngle(-90.0f));
}

TEST_F(EntityWorldTest, TrapsHurtPlayersByKindAndTag)
{
    struct Case {
        int32_t kind;
        int32_t tag;
        bool kills;
    };
    // A water-filler carrier does not kill while other carriers do. Projectiles kill even with the
    // water-filler tag. An entity of kind Other never kills.
    const Case cases[] = {
        { kDzEntityKindTrapCarrier, kDzTrapTypeWaterFiller, false },
        { kDzEntityKindTrapCarrier, 0, true },
        { kDzEntityKindTrapProjectile, 14, true },
        { kDzEntityKindTrapProjectile, kDzTrapTypeWaterFiller, true },
        { kDzEntityKindOther, 14, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        players.clear();
        gbxPlayer* player = addPlayer(0, 300, 300);
        addTrap(c.kind, c.tag, 300, 300);
        step();
        EXPECT_EQ(player->removed, c.kills);
        if (c.kills) {
            // A kill records the trap's tag as the cause of death.
            EXPECT_EQ(player->lastDeathCause, c.tag);
        }
        // Clearing the traps and rebinding keeps one case's trap from reaching the next case's
        // player.
        entityWorld->trapsController.clear();
        bindEntityWorld(0);
    }
}

TEST_F(EntityWorldTest, WaterDropsPushAPlayerOncePerStep)
{
    gbxPlayer* player = addPlayer(0, 300, 300);
    for (int i = 0; i < 3; ++i) {
        // All three drops overlap the player in the same step.
        TestTrap* drop = addTrap(kDzEntityKindTrapProjectile, kDzTrapTypeWaterCannon, 300, 300);
        drop->pushForce = 100.0f;
        drop->body->velocity = Vec2(0, -7);
    }
    step();
    // Only one drop's 100 lands, not 300.
    EXPECT_FLOAT_EQ(player->body->force.y, -100.0f);
    EXPECT_FALSE(player->removed);
    step();
    EXPECT_FLOAT_EQ(player->body->force.y, -200.0f) << "the flag clears with the player's next update";
}

TEST_F(EntityWorldTest, GooSlowsAPlayerButNeverSpeedsItUp)
{
    struct Case {
        float slowFactor;
        float velocity;
    };
    // A factor of 2 halves the speed from 100 to 50. Factors of 1, 0.5, 0 and NaN leave it at 100,
    // so goo never speeds a player up.
    const Case cases[]
        = { { 2.0f, 50.0f }, { 1.0f, 100.0f }, { 0.5f, 100.0f }, { 0.0f, 100.0f }, { NAN, 100.0f } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slowFactor);
        players.clear();
        gbxPlayer* player = addPlayer(0, 300, 300);
        addTrap(kDzEntityKindTrapProjectile, kDzTrapTypeGoo, 300, 300)->slowFactor = c.slowFactor;
        player->body->velocity = Vec2(100, -100);
        // A held control keeps the player's own braking out of the way.
        player->rightHeld = true;
        step();
        EXPECT_TRUE(player->inGoo);
        EXPECT_FALSE(player->removed);
        EXPECT_FLOAT_EQ(player->body->velocity.x, c.velocity);
        EXPECT_FLOAT_EQ(player->body->velocity.y, -c.velocity);
        // Clearing the traps, rebinding and removing the player keep each case apart.
        entityWorld->trapsController.clear();
        bindEntityWorld(0);
        player->removeFromParent();
    }
}

TEST_F(EntityWorldTest, TrapsRetargetTheNearestPlayerWhenTheirClockIsDue)
{
    gbxPlayer* near = addPlayer(0, 100, 300);
    gbxPlayer* far = addPlayer(1, 700, 300);
    // From the trap at (200, 600), near is about 316 away and far about 583, so near is chosen.
    TestTrap* trap = addTrap(kDzEntityKindTrapCarrier, 2, 200, 600);
    trap->fixedTarget = false;

    step();
    EXPECT_EQ(trap->targetPlayer, near);
    // Choosing a target resets the retarget clock.
    EXPECT_FLOAT_EQ(trap->retargetClock, 0.0f);

    // Between retargets the target follows the chosen player, even when the
    // other one is nearer now.
    far->setPosition(250, 500);
    near->setPosition(150, 300);
    step();
    EXPECT_EQ(trap->targetPlayer, near);
    // targetPosition follows near's new x of 150.
    EXPECT_FLOAT_EQ(trap->targetPosition.x, 150.0f);

    // Filling the clock forces a retarget. far, now at (250, 500), is about 112 away against
    // near's 304, so far is chosen.
    trap->retargetClock = trap->retargetInterval;
    step();
    EXPECT_EQ(trap->targetPlayer, far);
}

TEST_F(EntityWorldTest, AStillInvisiblePlayerKeepsTheOldTarget)
{
    gbxPlayer* player = addPlayer(0, 100, 300);
    // fixedTrap keeps its default fixedTarget and serves as a trap that does not track.
    TestTrap* fixedTrap = addTrap(kDzEntityKindTrapCarrier, 2, 200, 600);
    TestTrap* trap = addTrap(kDzEntityKindTrapCarrier, 2, 200, 600);
    trap->fixedTarget = false;
    step();
    EXPECT_FLOAT_EQ(trap->targetPosition.x, 100.0f);
    EXPECT_EQ(trap->targetPlayer, nullptr);
    EXPECT_FLOAT_EQ(fixedTrap->targetPosition.x, 0.0f);

    // The invisible card and the move together leave the target at the old x of 100.
    player->activeCard = gbxPlayer::kCardInvisible;
    player->setPosition(400, 300);
    step();
    EXPECT_FLOAT_EQ(trap->targetPosition.x, 100.0f);

    // Once the invisible player moves, the trap follows its x again.
    player->body->velocity = Vec2(4, 0);
    step();
    EXPECT_FLOAT_EQ(trap->targetPosition.x, player->getPositionX());
}

TEST_F(EntityWorldTest, NailsAndLasersAgainstPickups)
{
    gbxPlayer* owner = addPlayer(0, 800, 100);
    tvtest::TestPickup* barrel = addPickup(kDzPickupBarrel, 100, 300);
    tvtest::TestPickup* button = addPickup(kDzPickupButton, 300, 300);
    tvtest::TestPickup* coin = addPickup(kDzPickupCoin, 500, 300);
    dzBombTwo* activeBomb = dzBombTwo::create(&world);
    dzBombTwo* defusedBomb = dzBombTwo::create(&world);
    tvtest::giveBody(activeBomb, &world, 700, 300, 20, 20);
    tvtest::giveBody(defusedBomb, &world, 900, 300, 20, 20);
    defusedBomb->active = false;
    entityWorld->pickupsController.spawnAfterDelay(activeBomb, -1, nullptr);
    entityWorld->pickupsController.spawnAfterDelay(defusedBomb, -1, nullptr);

    TestTrap* nailOnBarrel = addTrap(kDzEntityKindTrapProjectile, kDzTrapTypeNailgun, 100, 300);
    TestTrap* nailOnButton = addTrap(kDzEntityKindTrapProjectile, kDzTrapTypeNailgun, 300, 300);
    TestTrap* nailOnCoin = addTrap(kDzEntityKindTrapProjectile, kDzTrapTypeNailgun, 500, 300);
    TestTrap* nailOnActive = addTrap(kDzEntityKindTrapProjectile, kDzTrapTypeNailgun, 700, 300);
    TestTrap* nailOnDefused = addTrap(kDzEntityKindTrapProjectile, kDzTrapTypeNailgun, 900, 300);
    // Nails are checked against each pickup. At the barrel, coin and defused bomb the nail stays;
    // at the button and active bomb it is removed. The delegate records a single "destroyed".
    step();
    EXPECT_EQ(delegate.calls, std::vector<std::string> { "destroyed" });
    EXPECT_FALSE(nailOnBarrel->removed);
    EXPECT_TRUE(nailOnButton->removed);
    EXPECT_FALSE(nailOnCoin->removed);
    EXPECT_TRUE(nailOnActive->removed);
    EXPECT_FALSE(nailOnDefused->removed);

    // The laser sits on the barrel, and its owner is recorded once as a collector, while none of
    // the pickups is marked removed.
    TestTrap* laser = addTrap(kDzEntityKindTrapProjectile, kDzTrapTypeLaser, 100, 300);
    laser->owner = owner;
    step();
    ASSERT_EQ(delegate.collectors.size(), 1u);
    EXPECT_EQ(delegate.collectors[0], owner);
    EXPECT_FALSE(barrel->removed);
    EXPECT_FALSE(button->removed);
    EXPECT_FALSE(coin->removed);
}

TEST_F(EntityWorldTest, RemovedObjectsLeaveTheLayerAtTheNextUpdate)
{
    TestTrap* trap = addTrap(kDzEntityKindTrapProjectile, 14, 100, 100);
    tvtest::TestEntity* cage = tvtest::TestEntity::create();
    // The cage tag puts the entity in getCages; the untagged entity goes to extraEntities.
    cage->setTag(dzEntityWorld::kCageTag);
    tvtest::TestEntity* gore = tvtest::TestEntity::create();
    entityWorld->addEntity(cage, 3);
    entityWorld->addEntity(gore, 3);
    step();
    EXPECT_EQ(entityWorld->getCages(), std::vector<dzSpriteEntity*> { cage });
    EXPECT_EQ(entityWorld->trapsController.liveObjects.size(), 1u);

    // Cages and the removed trap stay until the next step, then leave, so only gore remains on the
    // layer.
    entityWorld->removeCages();
    trap->setRemoved(true);
    step();
    EXPECT_EQ(entityWorld->extraEntities, std::vector<dzSpriteEntity*> { gore });
    EXPECT_TRUE(entityWorld->trapsController.liveObjects.empty());
    EXPECT_EQ(layer->getChildrenCount(), 1);
}

TEST_F(EntityWorldTest, NothingHappensBeforeInit)
{
    dzEntityWorld unbound;
    // With a null layer and delegate, init returns true but leaves initialised false.
    EXPECT_TRUE(unbound.init(nullptr, &world, nullptr));
    EXPECT_FALSE(unbound.initialised);
    gbxPlayer* player = addPlayer(0, 300, -50);
    // A player below the arena's bottom edge is not removed by a world that was never initialised.
    unbound.update(players, tvtest::kArenaStep);
    EXPECT_FALSE(player->removed);
}

} // namespace
