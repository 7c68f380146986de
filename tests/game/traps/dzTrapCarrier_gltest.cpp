/*
 * Tests the base trap carrier: how it moves onto and off its rail, how follow, mirror and patrol
 * motion step, how its phase clock times warning, attack and recover, how a held load is released
 * or removed with it, how parameters are read per level, and how the traps controller spawns,
 * dismisses and clears carriers. A test subclass counts entries into the warning phase, and a bare
 * projectile subclass serves as the held load. Carriers come from addCarrier, which adds each one
 * to the controller's layer at carrier z and tracks it, so the fixture's step() moves it. Tests
 * that set the controller's static carrierFactory set it back to null afterwards.
 */
#include "game/traps/dzTrapCarrier.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "game/app/data/dzCartDefinition.h"
#include "game/traps/dzTrapCarrierFactory.h"
#include "game/traps/projectiles/dzTrapProjectile.h"
#include "tests/game/arena/ArenaTestSupport.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;
using tvtest::TestTrap;

// Only the type is set; every other field keeps the struct's defaults, so the cart has no
// parameters.
dzCartDefinition cartOf(int32_t type)
{
    dzCartDefinition cart;
    cart.type = static_cast<kDzTrapType>(type);
    return cart;
}

class TestCarrier : public dzTrapCarrier {
public:
    // If init fails the carrier is deleted and null is returned. On success it is autoreleased, so
    // whatever adds it to the node tree holds it.
    static TestCarrier* create(const dzCarrierSpawnInfo& info)
    {
        auto* carrier = new TestCarrier();
        if (!carrier->initCarrier("test_missing_frame.png", &info)) {
            delete carrier;
            return nullptr;
        }
        carrier->autorelease();
        return carrier;
    }
    // Counting warning entries lets the phase tests time each transition without reading the
    // carrier's timers.
    void onWarningPhase() override { ++warnings; }
    int warnings = 0;
};

class TestProjectile : public dzTrapProjectile {
public:
    static TestProjectile* create()
    {
        auto* projectile = new TestProjectile();
        projectile->initWithFrameName("test_missing_frame.png", nullptr);
        projectile->autorelease();
        return projectile;
    }
};

class TrapCarrierTest : public tvtest::ArenaTest {
protected:
    // isBottom picks the rail. With 1 the carrier starts at y -100 and climbs to 0; with 0 it
    // starts at 740 and drops to 640. It is tracked after it is added so that the controller's
    // step, dismissAll and clear all reach it.
    TestCarrier* addCarrier(int32_t isBottom)
    {
        TestCarrier* carrier = TestCarrier::create({ &cart, 0, isBottom });
        entityWorld->trapsController.addTrapObject(carrier, dzTrapsController::kCarrierZ);
        entityWorld->trapsController.trackTrapObject(carrier);
        return carrier;
    }
    // Every carrier the fixture adds shares this cart, so a test that changes its parameters must
    // do so before adding carriers.
    dzCartDefinition cart = cartOf(kDzTrapTypeGoo);
};

TEST_F(TrapCarrierTest, EntersItsRailAndSnapsOnTheFirstStepPast)
{
    struct Case {
        int32_t isBottom;
        float startY;
        float railY;
        float perStep;
    };
    // Both rails are 100 points from the start at 2.5 points a step, travelled in opposite
    // directions.
    for (const Case& c : { Case { 1, -100.0f, 0.0f, 2.5f }, Case { 0, 740.0f, 640.0f, -2.5f } }) {
        SCOPED_TRACE(c.isBottom);
        TestCarrier* carrier = addCarrier(c.isBottom);
        EXPECT_EQ(carrier->getTag(), kDzTrapTypeGoo);
        EXPECT_EQ(carrier->kind, kDzEntityKindTrapCarrier);
        EXPECT_FLOAT_EQ(carrier->getPositionY(), c.startY);
        step();
        // The first update already moves the carrier one full step, so entering starts at once.
        EXPECT_NEAR(carrier->getPositionY(), c.startY + c.perStep, 1e-3);
        int steps = 1;
        // The cap of 100 steps keeps a carrier that never arrives from hanging the test.
        while (carrier->moveState == kDzCarrierEntering && steps < 100) {
            step();
            ++steps;
        }
        // 100 points at 2.5 a step; float steps may pass the rail on the 40th.
        EXPECT_NEAR(steps, 40, 1);
        // The exact rail y after the loop shows that the carrier snaps onto the rail instead of
        // stopping a fraction of a step past it.
        EXPECT_FLOAT_EQ(carrier->getPositionY(), c.railY);
        EXPECT_EQ(carrier->moveState, kDzCarrierActive);
    }
}

TEST_F(TrapCarrierTest, LeavesAtTwentyFivePerStepAndIsRemovedPastTwoHundred)
{
    struct Case {
        float fromY;
        int steps;
        bool removed;
    };
    // From y -175 one step reaches -200 exactly, the next passes it.
    for (const Case& c : { Case { -175.0f, 1, false }, Case { -175.0f, 2, true } }) {
        TestCarrier* carrier = addCarrier(1);
        carrier->setPositionY(c.fromY);
        carrier->moveState = kDzCarrierActive;
        // dismissAll switches the tracked carrier to leaving. update is then called directly, so
        // only this carrier moves.
        entityWorld->trapsController.dismissAll();
        for (int i = 0; i < c.steps; ++i) {
            carrier->update(tvtest::kArenaStep);
        }
        EXPECT_NEAR(carrier->getPositionY(), c.fromY - 25.0f * c.steps, 1e-3);
        EXPECT_EQ(carrier->removed, c.removed);
    }
}

TEST_F(TrapCarrierTest, FollowAndMirrorStepTowardsTheTarget)
{
    struct Case {
        int32_t motion;
        float x;
        float targetX;
        float speed;
        float expectedX;
        bool atTarget;
    };
    // Each case is one update. At speed 60 one step moves one point, and mirror moves away from
    // the target (480 to 479). A target within reach, even at speed 0, is met at the whole point
    // below it (482.9 gives 482, 481.5 gives 481) and counts as reached. A 40-wide carrier heading
    // for 950 stops at 940 and also counts as reached.
    const Case cases[] = {
        { kDzCarrierMirror, 480.0f, 700.0f, 60.0f, 479.0f, false },
        { kDzCarrierFollow, 480.0f, 482.9f, 0.0f, 482.0f, true },
        { kDzCarrierFollow, 480.0f, 490.0f, 60.0f, 481.0f, false },
        { kDzCarrierFollow, 480.0f, 481.5f, 600.0f, 481.0f, true },
        { kDzCarrierFollow, 900.0f, 950.0f, 6000.0f, 940.0f, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.targetX);
        TestCarrier* carrier = addCarrier(1);
        carrier->motion = c.motion;
        carrier->speed = c.speed;
        carrier->width = 40.0f;
        carrier->setPositionX(c.x);
        carrier->targetPosition = Vec2(c.targetX, 100.0f);
        carrier->updateFollow(tvtest::kArenaStep);
        EXPECT_NEAR(carrier->getPositionX(), c.expectedX, 1e-3);
        EXPECT_EQ(carrier->atTarget, c.atTarget);
    }
}

TEST_F(TrapCarrierTest, MirrorMeasuresDistanceFromTheFarSide)
{
    TestCarrier* carrier = addCarrier(1);
    carrier->setPosition(100.0f, 0.0f);
    EXPECT_FLOAT_EQ(carrier->distanceTo(Vec2(400.0f, 0.0f)), 300.0f);
    carrier->motion = kDzCarrierMirror;
    EXPECT_FLOAT_EQ(carrier->distanceTo(Vec2(400.0f, 0.0f)), 660.0f);
}

TEST_F(TrapCarrierTest, APatrolWithoutSpeedStaysPut)
{
    TestCarrier* carrier = addCarrier(1);
    carrier->setPositionX(300.0f);
    for (int i = 0; i < 10; ++i) {
        // This carrier's speed is never set, so ten patrol updates leave x where it was.
        carrier->updatePatrol(tvtest::kArenaStep);
    }
    EXPECT_FLOAT_EQ(carrier->getPositionX(), 300.0f);
}

TEST_F(TrapCarrierTest, PhasesChangeStrictlyAfterTheirDurations)
{
    TestCarrier* carrier = addCarrier(1);
    carrier->moveState = kDzCarrierActive;
    carrier->idleDuration = 2.0f;
    carrier->warningDuration = 1.0f;
    carrier->attackDuration = 1.0f;
    carrier->recoverDuration = 1.0f;
    int firstWarning = 0;
    int secondWarning = 0;
    // The loop ends on the update that starts the second warning. The limit of 600 updates bounds
    // a clock that never fires.
    for (int i = 1; i <= 600 && carrier->warnings < 2; ++i) {
        carrier->updatePhases(tvtest::kArenaStep);
        if (carrier->warnings == 1 && firstWarning == 0) {
            firstWarning = i;
        }
        if (carrier->warnings == 2) {
            secondWarning = i;
        }
    }
    // Half of 2 s is 60 steps; the clock must pass it.
    EXPECT_EQ(firstWarning, 61);
    // Warning, attack and recover 61 steps each, then a full idle of 121.
    EXPECT_EQ(secondWarning - firstWarning, 61 * 3 + 121);
}

TEST_F(TrapCarrierTest, HeldPhasesNeverLeaveIdle)
{
    TestCarrier* carrier = addCarrier(1);
    // This carrier is never set active and has no durations set; in that state 600 updates never
    // leave idle.
    for (int i = 0; i < 600; ++i) {
        carrier->updatePhases(tvtest::kArenaStep);
    }
    EXPECT_EQ(carrier->phase, kDzCarrierIdle);
    EXPECT_EQ(carrier->warnings, 0);
}

TEST_F(TrapCarrierTest, AHeldAttackReleasesTheProjectileAndRecovers)
{
    TestCarrier* carrier = addCarrier(1);
    TestProjectile* projectile = TestProjectile::create();
    entityWorld->trapsController.addTrapObject(projectile, 44);
    // The projectile is marked removed while held, so the asserts below show that the release
    // clears the flag.
    projectile->setRemoved(true);
    carrier->heldObject = projectile;
    // With no warning time, one update passes through the attack. The held load is released at
    // once, which ends the attack, so the carrier lands in recover.
    carrier->warningDuration = 0.0f;
    carrier->phase = kDzCarrierWarning;
    carrier->updatePhases(tvtest::kArenaStep);
    EXPECT_EQ(carrier->phase, kDzCarrierRecover);
    EXPECT_EQ(carrier->heldObject, nullptr);
    EXPECT_TRUE(projectile->active);
    EXPECT_FALSE(projectile->removed);
    EXPECT_EQ(projectile->ownerCarrier, carrier);
    EXPECT_EQ(projectile->kind, kDzEntityKindTrapProjectile);
    // The released projectile is queued as pending, not added to the live list straight away.
    const auto& pending = entityWorld->trapsController.pendingObjects;
    EXPECT_NE(std::find(pending.begin(), pending.end(), projectile), pending.end());
}

TEST_F(TrapCarrierTest, RemovingACarrierTakesItsHeldObject)
{
    TestCarrier* carrier = addCarrier(1);
    TestProjectile* projectile = TestProjectile::create();
    layer->addChild(projectile);
    carrier->heldObject = projectile;
    int removedEvents = 0;
    auto* listener = engine::EventListenerCustom::create(
        "event_cart_object_removed", [&](engine::EventCustom*) { ++removedEvents; });
    layer->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    // clear detaches the held projectile from the layer along with its carrier, and dispatches
    // exactly one removed event.
    entityWorld->trapsController.clear();
    layer->getEventDispatcher()->removeEventListener(listener);
    EXPECT_EQ(projectile->getParent(), nullptr);
    EXPECT_EQ(removedEvents, 1);
}

TEST_F(TrapCarrierTest, ParametersReadTheLevelTheLastValueOrZero)
{
    // The level indexes the value list, and a level past its end takes the last value, so levels 3
    // and 9 both give 30. A missing name or an empty list gives 0.
    cart.parameters = { { "speed", { 10.0f, 20.0f, 30.0f } }, { "empty", {} } };
    struct Case {
        const char* name;
        int32_t level;
        float value;
    };
    const Case cases[] = {
        { "speed", 1, 20.0f },
        { "speed", 3, 30.0f },
        { "speed", 9, 30.0f },
        { "missing", 0, 0.0f },
        { "empty", 0, 0.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestCarrier* carrier = addCarrier(1);
        carrier->level = c.level;
        EXPECT_FLOAT_EQ(carrier->getParameter(c.name), c.value);
    }
}

TEST(TrapCarrierWarning, ShortensWithLevelButStaysFinite)
{
    // The value rises with the level index and stays at 1.2 s from level 3 on.
    const float expected[] = { 0.3f, 0.4f, 0.6f, 1.2f, 1.2f, 1.2f };
    for (int32_t level = 0; level < 6; ++level) {
        EXPECT_FLOAT_EQ(dzTrapCarrier::levelWarningDuration(level), expected[level]) << level;
    }
}

TEST_F(TrapCarrierTest, TheFactoryMakesNoCarrierForKindsWithoutOne)
{
    // install makes spawnCarrier go through the factory as well. The static is cleared at the end
    // so it does not carry into other tests.
    dzTrapCarrierFactory::install();
    // Each of these type values, -1 included, gives null both from the factory called directly and
    // through spawnCarrier.
    for (int32_t type : { -1, 1, 6, 16, 22, 30, 31 }) {
        dzCartDefinition other = cartOf(type);
        const dzCarrierSpawnInfo info { &other, 0, 1 };
        EXPECT_EQ(dzTrapCarrierFactory::createCarrier(&info), nullptr) << type;
        EXPECT_EQ(entityWorld->trapsController.spawnCarrier(&info), nullptr) << type;
    }
    EXPECT_EQ(dzTrapCarrierFactory::createCarrier(nullptr), nullptr);
    dzTrapsController::carrierFactory = nullptr;
}

TEST_F(TrapCarrierTest, SpawnedCarriersJoinTheLayerAndDismissSendsThemAway)
{
    // A lambda factory lets spawnCarrier make test carriers. It is cleared right after the spawn,
    // before any assertion can return early.
    dzTrapsController::carrierFactory
        = [](const dzCarrierSpawnInfo& info) -> dzTrap* { return TestCarrier::create(info); };
    int arrived = 0;
    auto* listener = engine::EventListenerCustom::create(
        "event_cart_object_arrived", [&](engine::EventCustom*) { ++arrived; });
    layer->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    const dzCarrierSpawnInfo info { &cart, 0, 0 };
    dzTrap* carrier = entityWorld->trapsController.spawnCarrier(&info);
    layer->getEventDispatcher()->removeEventListener(listener);
    dzTrapsController::carrierFactory = nullptr;
    ASSERT_NE(carrier, nullptr);
    EXPECT_EQ(arrived, 1);
    EXPECT_EQ(carrier->getParent(), layer);
    EXPECT_EQ(carrier->getLocalZOrder(), dzTrapsController::kCarrierZ);
    // dismissAll removes the rocket but leaves the laser beam, while the carrier is sent leaving
    // instead of being removed.
    TestTrap* beam = addTrap(kDzEntityKindTrapProjectile, kDzTrapTypeLaser, 10, 10);
    TestTrap* rocket = addTrap(kDzEntityKindTrapProjectile, kDzTrapTypeRocket, 10, 10);
    entityWorld->trapsController.dismissAll();
    EXPECT_EQ(static_cast<TestCarrier*>(carrier)->moveState, kDzCarrierLeaving);
    EXPECT_FALSE(beam->removed);
    EXPECT_TRUE(rocket->removed);
}

} // namespace
