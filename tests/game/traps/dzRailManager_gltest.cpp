/*
 * Tests the rail manager, which turns round events and spawn requests into carrier spawns. Each
 * test starts from a manager initialised with a data file that does not exist, so carts and plan
 * are empty, and then fills in two quiet carts and a one-round plan by hand. The carrier factory
 * on the traps controller is replaced so that it records each spawn's type, level and rail before
 * building the real carrier. Events go through the director's dispatcher: round events count only
 * after markStarted, while spawn requests are handled at once.
 */
#include "game/traps/dzRailManager.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/foundation/io/FileUtils.h"
#include "game/traps/dzTrapCarrier.h"
#include "game/traps/dzTrapCarrierFactory.h"
#include "tests/game/arena/ArenaTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// One recorded spawn; defaulted equality lets whole lists be compared.
struct Spawned {
    int32_t type;
    int32_t level;
    int32_t isBottom;
    bool operator==(const Spawned&) const = default;
};

dzCartDefinition quietCart(kDzTrapType type)
{
    dzCartDefinition cart;
    cart.type = type;
    // A long idle keeps the carriers from firing during the tests.
    cart.parameters["carrierAttackInterval"] = { 100.0f };
    return cart;
}

void dispatch(const char* name, void* userData)
{
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name, userData);
}

// A rail manager on the arena's entity world with a rocket on top and a
// tripod below in every round, recording what the carrier factory is asked.
class RailManagerTest : public tvtest::ArenaTest {
protected:
    void SetUp() override
    {
        ArenaTest::SetUp();
        rail = std::make_unique<dzRailManager>();
        // The missing file is used on purpose; init still installs a factory, which is checked
        // before it is replaced.
        rail->init(entityWorld.get(), "missing_progression.dat");
        EXPECT_TRUE(dzTrapsController::carrierFactory) << "init installs the carrier factory";
        dzTrapsController::carrierFactory = [this](const dzCarrierSpawnInfo& info) -> dzTrap* {
            spawned.push_back({ info.cart->type, info.level, info.isBottom });
            return dzTrapCarrierFactory::createCarrier(&info);
        };
        rail->carts[kDzTrapTypeRocket] = quietCart(kDzTrapTypeRocket);
        rail->carts[kDzTrapTypeRocketTripod] = quietCart(kDzTrapTypeRocketTripod);
        // A single round with a rocket at level 2 on top and a tripod at level 1 below; the top is
        // expected to spawn with isBottom 0 and the bottom with 1.
        rail->plan.progression.rounds = { dzTrapRound {
            { { kDzTrapTypeRocket, 2, 1 } }, { { kDzTrapTypeRocketTripod, 1, 1 } }, true } };
    }
    void TearDown() override
    {
        // The manager is destroyed before the factory is cleared and the arena is torn down.
        rail.reset();
        dzTrapsController::carrierFactory = nullptr;
        ArenaTest::TearDown();
    }

    // One fixed step as the round's scene runs it.
    void fixedStep()
    {
        step();
        // The world step runs before the manager's update in every step these tests take.
        rail->update(tvtest::kArenaStep);
    }

    int liveCarriers() const
    {
        int count = 0;
        for (dzTrap* trap : entityWorld->trapsController.liveObjects) {
            count += trap->kind == kDzEntityKindTrapCarrier ? 1 : 0;
        }
        return count;
    }

    std::unique_ptr<dzRailManager> rail;
    std::vector<Spawned> spawned;
};

TEST_F(RailManagerTest, ARoundSendsItsPairOnceAndTheNextWaitsForTheLeavingCarriers)
{
    rail->markStarted();
    rail->spawnCarriersForRound(rail->getRound());
    EXPECT_EQ(
        spawned, (std::vector<Spawned> { { kDzTrapTypeRocket, 2, 0 }, { kDzTrapTypeRocketTripod, 1, 1 } }));
    fixedStep();
    EXPECT_EQ(liveCarriers(), 2);

    // A new round raises the round to 2, requests a spawn and sends every live carrier leaving.
    dispatch("event_new_round", nullptr);
    EXPECT_EQ(rail->getRound(), 2);
    EXPECT_TRUE(rail->spawnRequested);
    for (dzTrap* trap : entityWorld->trapsController.liveObjects) {
        if (trap->kind == kDzEntityKindTrapCarrier) {
            EXPECT_EQ(static_cast<dzTrapCarrier*>(trap)->moveState, kDzCarrierLeaving);
        }
    }
    int steps = 0;
    // The next pair spawns only once the leaving carriers have gone, which takes more than two
    // steps here; 60 steps bound the wait.
    while (spawned.size() == 2 && steps < 60) {
        EXPECT_GT(liveCarriers(), 0) << "spawned while carriers were still on the rails";
        fixedStep();
        ++steps;
    }
    EXPECT_EQ(spawned.size(), 4u);
    EXPECT_GT(steps, 2);
    EXPECT_FALSE(rail->spawnRequested);
    // The new pair waits in the pending list; it is not spawned again.
    fixedStep();
    fixedStep();
    EXPECT_EQ(spawned.size(), 4u);
    EXPECT_EQ(liveCarriers(), 2);
}

TEST_F(RailManagerTest, RoundEventsWaitForTheStartButSpawnRequestsDoNot)
{
    // The request asks for the bottom rail, a rocket and level 3, and is handled before the start.
    dzSpawnTrapRequest request { 1, kDzTrapTypeRocket, 3 };
    dispatch("event_spawn_trap", &request);
    ASSERT_EQ(spawned, (std::vector<Spawned> { { kDzTrapTypeRocket, 3, 1 } }));
    fixedStep();
    int32_t five = 5;
    // Before markStarted these round events change nothing: the round stays at 1 and no carrier
    // leaves.
    for (const char* name : { "event_new_round", "event_prev_round", "event_dimiss_all_cards" }) {
        dispatch(name, nullptr);
    }
    dispatch("event_n_round", &five);
    EXPECT_EQ(rail->getRound(), 1);
    EXPECT_FALSE(rail->spawnRequested);
    auto* carrier = static_cast<dzTrapCarrier*>(entityWorld->trapsController.liveObjects.front());
    EXPECT_NE(carrier->moveState, kDzCarrierLeaving);

    rail->markStarted();
    // After the start, dismissing sends carriers leaving but requests no spawn.
    dispatch("event_dimiss_all_cards", nullptr);
    EXPECT_EQ(carrier->moveState, kDzCarrierLeaving);
    EXPECT_FALSE(rail->spawnRequested) << "dismissing asks for no new round";
}

TEST_F(RailManagerTest, RoundNumbersStayAtOneOrMore)
{
    rail->markStarted();
    struct Case {
        const char* event;
        int32_t value;
        int32_t round;
    };
    // Round numbers never fall below 1 and stop at INT32_MAX: prev at 1 stays 1, n_round with -3
    // or 0 gives 1, and new_round at INT32_MAX keeps INT32_MAX.
    const Case cases[] = {
        { "event_prev_round", 0, 1 },
        { "event_n_round", 7, 7 },
        { "event_new_round", 0, 8 },
        { "event_prev_round", 0, 7 },
        { "event_n_round", -3, 1 },
        { "event_n_round", 0, 1 },
        { "event_n_round", INT32_MAX, INT32_MAX },
        { "event_new_round", 0, INT32_MAX },
    };
    for (const Case& c : cases) {
        int32_t value = c.value;
        dispatch(c.event, &value);
        EXPECT_EQ(rail->getRound(), c.round) << c.event << " " << c.value;
    }
}

TEST_F(RailManagerTest, EventsWithoutTheirPayloadAreIgnored)
{
    rail->markStarted();
    tvtest::LogCapture log;
    // Null payloads are dropped with one log line each and leave the round and the spawn flag
    // alone.
    dispatch("event_spawn_trap", nullptr);
    dispatch("event_n_round", nullptr);
    EXPECT_TRUE(spawned.empty());
    EXPECT_EQ(rail->getRound(), 1);
    EXPECT_FALSE(rail->spawnRequested);
    EXPECT_EQ(log.count("\"event_spawn_trap\" without a request"), 1);
    EXPECT_EQ(log.count("\"event_n_round\" without a round number"), 1);
}

TEST_F(RailManagerTest, AKindWithoutACartIsSkippedAndStillCountsAsTheRailsPick)
{
    // Without the rocket's cart the top spawn is skipped but still recorded as lastTop; a direct
    // request for a type without a cart is also only logged.
    rail->carts.erase(kDzTrapTypeRocket);
    tvtest::LogCapture log;
    rail->spawnCarriersForRound(1);
    EXPECT_EQ(spawned, (std::vector<Spawned> { { kDzTrapTypeRocketTripod, 1, 1 } }));
    EXPECT_EQ(rail->plan.lastTop, kDzTrapTypeRocket);
    dzSpawnTrapRequest request { 0, kDzTrapTypeWaterFiller, 0 };
    dispatch("event_spawn_trap", &request);
    EXPECT_EQ(spawned.size(), 1u);
    EXPECT_EQ(log.count("no active cart for trap type 0"), 1);
    EXPECT_EQ(log.count("no active cart for trap type 5"), 1);
}

TEST_F(RailManagerTest, RequestsGoOutAsRoundEvents)
{
    rail->markStarted();
    // The request goes out as an event and is handled at once, so the round is 2 right after the
    // call, while the dismiss request leaves the spawn flag false.
    dzRailManager::requestNewRound();
    EXPECT_EQ(rail->getRound(), 2);
    rail->spawnRequested = false;
    dzRailManager::requestDismissAllCarts();
    EXPECT_EQ(rail->getRound(), 2);
    EXPECT_FALSE(rail->spawnRequested);
}

TEST_F(RailManagerTest, MissingDataFilesLeaveRailsThatSpawnNothing)
{
    dzRailManager fresh;
    tvtest::LogCapture log;
    fresh.init(entityWorld.get(), "missing_progression.dat");
    EXPECT_TRUE(fresh.carts.empty());
    EXPECT_TRUE(fresh.plan.progression.rounds.empty());
    EXPECT_EQ(fresh.getRound(), 1);
    EXPECT_FALSE(fresh.isStarted());
    fresh.markStarted();
    // With no rounds, the update clears the spawn request and spawns nothing.
    fresh.spawnRequested = true;
    fresh.update(tvtest::kArenaStep);
    EXPECT_FALSE(fresh.spawnRequested);
    EXPECT_TRUE(spawned.empty());
}

TEST_F(RailManagerTest, TheShippedArcadeDataSendsARocketOnTopInTheFirstRound)
{
    const std::string resources = std::string(TOVSHOLT_RESOURCES_DIR) + "/";
    // The search paths point at the shipped resources only for init and are emptied afterwards, so
    // later tests do not find them.
    engine::FileUtils::getInstance()->setSearchPaths({ resources, resources + "balancing/" });
    dzRailManager shipped;
    shipped.init(entityWorld.get(), "TVL_progression_59.dat");
    engine::FileUtils::getInstance()->setSearchPaths({});
    for (kDzTrapType rocket : { kDzTrapTypeRocket, kDzTrapTypeRocketHeat, kDzTrapTypeRocketRow,
             kDzTrapTypeRocketRowArenaThree, kDzTrapTypeRocketTripod }) {
        EXPECT_EQ(shipped.carts.count(rocket), 1u) << rocket;
    }
    ASSERT_FALSE(shipped.plan.progression.rounds.empty());
    EXPECT_FALSE(shipped.plan.exclusions.top.empty());
    // The shipped first round puts a rocket on top and a nailgun below; the spawns wait in the
    // controller's pending list, with the rocket first.
    shipped.spawnCarriersForRound(shipped.getRound());
    EXPECT_EQ(shipped.plan.lastTop, kDzTrapTypeRocket);
    EXPECT_EQ(shipped.plan.lastBottom, kDzTrapTypeNailgun);
    const std::vector<dzTrap*>& pending = entityWorld->trapsController.pendingObjects;
    ASSERT_FALSE(pending.empty());
    EXPECT_EQ(pending.front()->getTag(), kDzTrapTypeRocket);
}

} // namespace
