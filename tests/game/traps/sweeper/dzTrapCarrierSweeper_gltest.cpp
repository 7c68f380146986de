/*
 * Tests the sweeper carrier, which runs along a rail and points a beam into the arena. After
 * entering, it charges, creeping at the warming-up speed while a charge animation runs; warmingUp
 * returns to 0 when that animation ends. It then turns the beam on, with a shake, a flash and a
 * travel sound, and moves at full speed. The reverse type negates both speeds. The fixture's tick
 * runs an entity step and then advances the sweeper's own action manager, and arrive and charge
 * repeat tick up to a limit until each stage is reached.
 */
#include "game/traps/sweeper/dzTrapCarrierSweeper.h"

#include "engine/scenegraph/ActionManager.h"
#include "game/app/data/dzCardType.h"
#include "game/app/registry/dzAssetRegistration.h"
#include "game/arena/player/gbxPlayer.h"
#include "tests/game/traps/TrapTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Full speed 240, creeping speed 30 while charging, and a 5-second warm-up.
const std::map<std::string, float> kCart = {
    { "carrierMoveSpeed", 240.0f },
    { "carrierWarmingUpSpeed", 30.0f },
    { "carrierWarmingUpDuration", 5.0f },
};

class SweeperTest : public tvtest::TrapTest {
protected:
    void SetUp() override
    {
        TrapTest::SetUp();
        // Registered after the base set-up and before any sweeper is spawned.
        registerGameAnimations();
    }

    dzTrapCarrierSweeper* spawnSweeper(kDzTrapType type, int32_t isBottom)
    {
        return static_cast<dzTrapCarrierSweeper*>(spawn(type, kCart, isBottom));
    }

    // Entity steps with the carrier's actions run alongside, until it is on
    // its rail.
    void arrive(dzTrapCarrierSweeper* sweeper)
    {
        for (int i = 0; i < 1000 && sweeper->moveState == kDzCarrierEntering; ++i) {
            tick(sweeper);
        }
        // Fails the test if the sweeper is still entering after 1000 ticks.
        ASSERT_EQ(sweeper->moveState, kDzCarrierActive);
    }

    void tick(dzTrapCarrierSweeper* sweeper)
    {
        step();
        // Advances the sweeper's actions by the same arena step, so its animations keep pace with
        // the entity steps.
        sweeper->getActionManager()->update(tvtest::kArenaStep);
    }

    // Lets the charge animation run out.
    void charge(dzTrapCarrierSweeper* sweeper)
    {
        arrive(sweeper);
        // Up to 600 ticks for warmingUp to clear.
        for (int i = 0; i < 600 && sweeper->warmingUp != 0; ++i) {
            tick(sweeper);
        }
        ASSERT_EQ(sweeper->warmingUp, 0);
    }
};

TEST_F(SweeperTest, EachTagTravelsItsWayAndEachRailPointsTheBeamIntoTheArena)
{
    struct Case {
        kDzTrapType type;
        int32_t isBottom;
        float sign;
        float rotation;
        float boxY;
    };
    // The hit box is 1280 points high. On the top rail it is centred at 740 and spans 100 to 1380.
    // On the bottom rail it is centred at -100 and spans -740 to 540. Either way it covers most of
    // the 640-point-high arena from the rail side.
    const Case cases[] = {
        { kDzTrapTypeSweeper, 0, 1.0f, 0.0f, 740.0f },
        { kDzTrapTypeSweeperReverse, 0, -1.0f, 0.0f, 740.0f },
        { kDzTrapTypeSweeper, 1, 1.0f, 180.0f, -100.0f },
        { kDzTrapTypeSweeperReverse, 1, -1.0f, 180.0f, -100.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " bottom " << c.isBottom);
        played.clear();
        dzTrapCarrierSweeper* sweeper = spawnSweeper(c.type, c.isBottom);
        ASSERT_NE(sweeper, nullptr);
        EXPECT_FLOAT_EQ(sweeper->speed, 30.0f * c.sign);
        EXPECT_FLOAT_EQ(sweeper->moveSpeed, 240.0f * c.sign);
        EXPECT_FLOAT_EQ(sweeper->getRotation(), c.rotation);
        EXPECT_FLOAT_EQ(sweeper->hitBox.centre.y, c.boxY);
        EXPECT_FLOAT_EQ(sweeper->hitBox.halfSize.y, 640.0f);
        EXPECT_FALSE(sweeper->beam->isVisible());
        // The beam is built from seven child segments.
        EXPECT_EQ(sweeper->beam->getChildrenCount(), 7u);
        EXPECT_TRUE(sweeper->fixedTarget);

        arrive(sweeper);
        EXPECT_EQ(countPlayed("event:/Traps/sweeper/charge"), 1);
        const float x = sweeper->getPositionX();
        tick(sweeper);
        EXPECT_NEAR(sweeper->getPositionX() - x, 30.0f * c.sign * tvtest::kArenaStep, 1e-3f)
            << "creeps while charging";

        charge(sweeper);
        EXPECT_TRUE(sweeper->beam->isVisible());
        EXPECT_EQ(countPlayed("event:/Traps/sweeper/travel"), 1);
        const float y = sweeper->getPositionX();
        tick(sweeper);
        EXPECT_NEAR(sweeper->getPositionX() - y, 240.0f * c.sign * tvtest::kArenaStep, 1e-3f);
        sweeper->setRemoved(true);
        step();
    }
}

TEST_F(SweeperTest, TheBeamStartsWithShakeFlashAndTheTravelSound)
{
    std::vector<float> flashes;
    // Replaced to record each flash duration.
    entityWorld->flashScreen
        = [&flashes](float duration, const engine::Color3B&) { flashes.push_back(duration); };
    dzTrapCarrierSweeper* sweeper = spawnSweeper(kDzTrapTypeSweeper, 0);
    charge(sweeper);
    ASSERT_EQ(shakes.size(), 1u);
    EXPECT_FLOAT_EQ(shakes[0].first, 0.6f);
    // One shake of 0.6 seconds whose second value is 20.
    EXPECT_EQ(shakes[0].second, 20);
    ASSERT_EQ(flashes.size(), 1u);
    EXPECT_FLOAT_EQ(flashes[0], 1.0f / 30.0f);
    const int32_t travel = sweeper->travelSound;
    // handles maps a sound handle back to the event it played.
    EXPECT_EQ(handles[travel], "event:/Traps/sweeper/travel");
}

TEST_F(SweeperTest, APlayerInTheBoxSurvivesTheChargeAndDiesOnceTheBeamIsOn)
{
    dzTrapCarrierSweeper* sweeper = spawnSweeper(kDzTrapTypeSweeper, 0);
    arrive(sweeper);
    gbxPlayer* player = addPlayer(0, sweeper->getPositionX(), 300.0f);
    for (int i = 0; i < 30; ++i) {
        // Kept under the sweeper on every tick so any charge-time damage would show.
        player->setPositionX(sweeper->getPositionX());
        tick(sweeper);
    }
    EXPECT_FALSE(player->removed) << "harmless while charging";
    charge(sweeper);
    player->setPositionX(sweeper->getPositionX());
    tick(sweeper);
    EXPECT_TRUE(player->removed);
    EXPECT_EQ(player->lastDeathCause, kDzTrapTypeSweeper);
}

TEST_F(SweeperTest, AProtectedPlayerRestartsTheRippleEveryStepAndOtherEntitiesPassFreely)
{
    dzTrapCarrierSweeper* sweeper = spawnSweeper(kDzTrapTypeSweeperReverse, 0);
    charge(sweeper);
    gbxPlayer* player = addPlayer(0, sweeper->getPositionX(), 300.0f);
    // The invincible card keeps the player alive inside the beam.
    player->activeCard = kDzCardTypeInvincible;
    tvtest::TestTrap* projectile = addTrap(kDzEntityKindTrapProjectile, 15, sweeper->getPositionX(), 100.0f);
    tvtest::TestPickup* pickup = addPickup(0, sweeper->getPositionX(), 500.0f);
    // The sweeper does not overlap trap projectiles or pickups at all.
    EXPECT_FALSE(sweeper->overlaps(projectile));
    EXPECT_FALSE(sweeper->overlaps(pickup));

    engine::Node* segment = sweeper->beam->getChildren().front();
    for (int i = 0; i < 3; ++i) {
        player->setPositionX(sweeper->getPositionX());
        // Actions are cleared before each tick, so one running action afterwards shows that the
        // tick started a fresh ripple.
        segment->stopAllActions();
        tick(sweeper);
        EXPECT_EQ(segment->getNumberOfRunningActions(), 1) << "ripple restarted at step " << i;
    }
    EXPECT_FALSE(player->removed);
    EXPECT_FALSE(projectile->removed);
    EXPECT_FALSE(pickup->removed);

    // Once it starts leaving, the beam no longer kills, even a player without a card.
    sweeper->startLeaving();
    player->activeCard = gbxPlayer::kCardNone;
    player->setPositionX(sweeper->getPositionX());
    tick(sweeper);
    EXPECT_FALSE(player->removed) << "harmless while leaving";
}

TEST_F(SweeperTest, AtTheEdgeTheSweeperWrapsAndTheBoxFollowsOneStepLate)
{
    dzTrapCarrierSweeper* sweeper = spawnSweeper(kDzTrapTypeSweeper, 0);
    charge(sweeper);
    sweeper->setPositionX(959.0f);
    tick(sweeper);
    EXPECT_FLOAT_EQ(sweeper->getPositionX(), 0.0f);
    // The box is updated before the move, so it still sits at the old x for one step.
    EXPECT_FLOAT_EQ(sweeper->hitBox.centre.x, 959.0f);
    gbxPlayer* player = addPlayer(0, 950.0f, 300.0f);
    tick(sweeper);
    EXPECT_FALSE(player->removed) << "the box left the edge at the start of this step";
    // The box catches up to the wrapped x on the next step.
    EXPECT_FLOAT_EQ(sweeper->hitBox.centre.x, 0.0f);
}

} // namespace
