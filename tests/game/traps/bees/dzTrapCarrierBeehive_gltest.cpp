/*
 * Tests the beehive trap and its bee swarms on the trap test's 30 x 20 grid of 32-point cells. A
 * hive comes from the carrier factory through spawnHive, and tick advances the scheduler before
 * the entity world, so the hive's blinking actions and release timer run along with it. Swarms are
 * found afterwards by scanning the layer's children, or placed directly with addSwarm and driven
 * by their own update calls. Each case clears what it made, marking swarms and hives removed and
 * ticking once, before the next case spawns.
 */
#include "game/traps/bees/dzTrapCarrierBeehive.h"

#include "engine/foundation/Scheduler.h"
#include "game/arena/player/gbxPlayer.h"
#include "game/traps/bees/dzTrapPojectileBees.h"
#include "tests/game/traps/TrapTestSupport.h"

#include <gtest/gtest.h>

namespace {

class BeehiveTest : public tvtest::TrapTest {
protected:
    // One fixed step with the scheduler and the actions it drives.
    void tick()
    {
        // The scheduler runs first because step() alone does not advance the actions and timer
        // behind the hive's blinks and release; without it the hive would never release.
        _director->getScheduler()->update(tvtest::kArenaStep);
        step();
    }

    std::vector<dzTrapPojectileBees*> swarms() const
    {
        std::vector<dzTrapPojectileBees*> found;
        // Only the layer's direct children are scanned, in child order, which gives the expected
        // swarm index order, such as 0, 1, 2.
        for (engine::Node* child : layer->getChildren()) {
            if (auto* bees = dynamic_cast<dzTrapPojectileBees*>(child)) {
                found.push_back(bees);
            }
        }
        return found;
    }

    dzTrapCarrierBeehive* spawnHive(const std::map<std::string, float>& parameters, int32_t isBottom = 0)
    {
        // Level 0 is used; spawn's cart gives each parameter the same value at every level anyway.
        return static_cast<dzTrapCarrierBeehive*>(spawn(kDzTrapTypeBeehive, parameters, isBottom));
    }

    // A swarm in the layer (its target set as it enters), listed nowhere.
    dzTrapPojectileBees* addSwarm(const engine::Vec2& position, int32_t index, float speed)
    {
        dzTrapPojectileBees* bees = dzTrapPojectileBees::create(position, index, speed);
        entityWorld->trapsController.addTrapObject(bees, dzTrapPojectileBees::kBeesZ);
        return bees;
    }
};

TEST_F(BeehiveTest, OnlyAKeyOfExactlyOneReleasesItsSwarm)
{
    struct Case {
        std::map<std::string, float> keys;
        std::vector<int32_t> indices;
    };
    // A key releases its swarm only at exactly 1: 0.99, 2 and 0 release none, and so does a hive
    // with no keys at all.
    const Case cases[] = {
        { { { "oneActive", 1.0f }, { "twoActive", 1.0f }, { "threeActive", 1.0f } }, { 0, 1, 2 } },
        { { { "oneActive", 1.0f }, { "threeActive", 1.0f } }, { 0, 2 } },
        { { { "oneActive", 0.99f }, { "twoActive", 2.0f }, { "threeActive", 0.0f } }, {} },
        { {}, {} },
    };
    for (const Case& c : cases) {
        std::map<std::string, float> parameters = c.keys;
        parameters["objectMoveSpeed"] = 120.0f;
        dzTrapCarrierBeehive* hive = spawnHive(parameters);
        // 130 ticks passes the release, which the next test measures at about tick 120 (2 seconds
        // at 60 steps a second).
        for (int i = 0; i < 130; ++i) {
            tick();
        }
        std::vector<int32_t> indices;
        for (dzTrapPojectileBees* bees : swarms()) {
            indices.push_back(bees->swarmIndex);
            EXPECT_FLOAT_EQ(bees->speed, 120.0f);
            EXPECT_EQ(bees->getTag(), kDzTrapTypeBeehive);
            EXPECT_EQ(bees->ownerCarrier, hive);
            EXPECT_TRUE(bees->active);
            EXPECT_EQ(bees->getLocalZOrder(), dzTrapPojectileBees::kBeesZ);
            EXPECT_TRUE(isLive(bees));
            // Removing each swarm and the hive, then ticking, keeps one case's objects out of the
            // next case's scan.
            bees->setRemoved(true);
        }
        EXPECT_EQ(indices, c.indices);
        EXPECT_EQ(hive->heldObject, nullptr);
        hive->setRemoved(true);
        tick();
    }
}

TEST_F(BeehiveTest, ItBlinksRedThreeTimesAndReleasesAtTwoSecondsTenPointsInsideItsRail)
{
    for (int32_t isBottom : { 0, 1 }) {
        SCOPED_TRACE(isBottom);
        dzTrapCarrierBeehive* hive
            = spawnHive({ { "oneActive", 1.0f }, { "objectMoveSpeed", 0.0f } }, isBottom);
        // A bottom hive is turned upside down, rotated 180 degrees.
        EXPECT_FLOAT_EQ(hive->getRotation(), isBottom == 1 ? 180.0f : 0.0f);
        std::vector<int> redFrom;
        bool red = false;
        int releasedAt = -1;
        for (int i = 1; i <= 150 && releasedAt < 0; ++i) {
            tick();
            // Full red with no green counts as a blink; counting only the rising edges gives one
            // entry per blink.
            const bool nowRed = hive->getColor().r == 255 && hive->getColor().g == 0;
            if (nowRed && !red) {
                redFrom.push_back(i);
            }
            red = nowRed;
            if (!swarms().empty()) {
                releasedAt = i;
            }
        }
        // 1.5 s in (the actions and the timer start counting a step or two
        // late), then every 0.2 s, and the release 0.5 s after the first.
        ASSERT_EQ(redFrom.size(), 3u);
        // 1.5 s at 60 steps a second is tick 90, and the window allows for the late start.
        EXPECT_GE(redFrom[0], 90);
        EXPECT_LE(redFrom[0], 93);
        EXPECT_NEAR(redFrom[1] - redFrom[0], 12, 1);
        EXPECT_NEAR(redFrom[2] - redFrom[0], 24, 1);
        EXPECT_FALSE(red) << "back to its colour before the release";
        EXPECT_NEAR(releasedAt - redFrom[0], 30, 1);
        ASSERT_EQ(swarms().size(), 1u);
        dzTrapPojectileBees* bees = swarms().front();
        // The grid is 640 high, so 10 points inside the top rail is y 630.
        EXPECT_TRUE(bees->getPosition().equals(engine::Vec2(480.0f, isBottom == 1 ? 10.0f : 630.0f)))
            << "the hive has reached its rail by then";
        // Speed 0 hovers, but the heading turns towards the first waypoint.
        tick();
        EXPECT_TRUE(bees->getPosition().equals(engine::Vec2(480.0f, isBottom == 1 ? 10.0f : 630.0f)));
        EXPECT_NEAR(bees->heading.getDistance(engine::Vec2()), 1.0f, 1e-5f);
        EXPECT_EQ(bees->waypointIndex, 0);
        // Swarm 0's first waypoint is the middle of its cell, at (624, 368).
        EXPECT_TRUE(bees->targetPosition.equals(engine::Vec2(624.0f, 368.0f)));
        bees->setRemoved(true);
        hive->setRemoved(true);
        tick();
    }
}

TEST_F(BeehiveTest, AHiveSentAwayBeforeItsReleaseReleasesNothing)
{
    dzTrapCarrierBeehive* hive = spawnHive({ { "oneActive", 1.0f }, { "twoActive", 1.0f } });
    for (int i = 0; i < 60; ++i) {
        tick();
    }
    // Dismissal comes at tick 60, before the first blink near tick 90; the following 180 ticks
    // reach well beyond the release time.
    entityWorld->trapsController.dismissAll();
    for (int i = 0; i < 180; ++i) {
        tick();
    }
    EXPECT_TRUE(swarms().empty());
    EXPECT_EQ(hive->getParent(), nullptr) << "gone off its rail";
}

TEST_F(BeehiveTest, ASwarmFliesItsLoopTheShortWayRoundTheWrap)
{
    // Swarm 2 circles the middle: cells 164, 165, 317, 312.
    dzTrapPojectileBees* bees = addSwarm(engine::Vec2(400.0f, 100.0f), 2, 300.0f);
    // Waypoints are cell indices in rows of 30: cell 164 is row 5, column 14, whose centre is
    // (14*32+16, 5*32+16) = (464, 176); cell 317 is row 10, column 17, centre (560, 336).
    EXPECT_EQ(bees->waypoints, (std::vector<int32_t> { 164, 165, 317, 312 }));
    EXPECT_TRUE(bees->targetPosition.equals(engine::Vec2(464.0f, 176.0f)));
    std::vector<engine::Vec2> reached;
    // A target is recorded whenever it changes, so the fifth entry shows the loop starting again
    // at its first waypoint.
    for (int i = 0; i < 600 && reached.size() < 5; ++i) {
        const engine::Vec2 target = bees->targetPosition;
        bees->update(tvtest::kArenaStep);
        if (!bees->targetPosition.equals(target)) {
            reached.push_back(target);
        }
    }
    const std::vector<engine::Vec2> loop = { { 464.0f, 176.0f }, { 496.0f, 176.0f }, { 560.0f, 336.0f },
        { 400.0f, 336.0f }, { 464.0f, 176.0f } };
    ASSERT_EQ(reached.size(), loop.size());
    for (size_t i = 0; i < loop.size(); ++i) {
        EXPECT_TRUE(reached[i].equals(loop[i])) << i;
    }

    // A target across the left edge is reached through it.
    dzTrapPojectileBees* edge = addSwarm(engine::Vec2(40.0f, 368.0f), 0, 600.0f);
    float lowest = 40.0f;
    bool wrapped = false;
    for (int i = 0; i < 30; ++i) {
        const float before = edge->getPositionX();
        edge->update(tvtest::kArenaStep);
        lowest = std::min(lowest, before);
        // At 600 points a second a step moves 10 points, so a jump of more than 400 can only come
        // from crossing the edge.
        wrapped = wrapped || edge->getPositionX() > before + 400.0f;
    }
    EXPECT_TRUE(wrapped) << "lowest x " << lowest;
    EXPECT_LT(edge->heading.x, 0.0f);
}

TEST_F(BeehiveTest, ArrivalCountsWithinTwentyOfTheTargetButTenOfAWrappedCopy)
{
    struct Case {
        float x;
        bool arrives;
    };
    // Target (5, 368): its right copy stands at x 965.
    const Case cases[] = { { 24.5f, true }, { 25.5f, false }, { 956.0f, true }, { 954.0f, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        dzTrapPojectileBees* bees = addSwarm(engine::Vec2(c.x, 368.0f), 0, 0.0f);
        bees->targetPosition = engine::Vec2(5.0f, 368.0f);
        bees->update(tvtest::kArenaStep);
        // Arrival moves on to the next waypoint, taking the index from 0 to 1; with speed 0 the
        // swarm does not move.
        EXPECT_EQ(bees->waypointIndex, c.arrives ? 1 : 0);
        bees->removeFromParent();
    }
}

TEST_F(BeehiveTest, ASwarmKillsWithinThirtyTwoPointsFliesOnAndStopsItsSoundWhenDestroyed)
{
    gbxPlayer* player = addPlayer(0, 300.0f, 300.0f);
    struct Case {
        float distance;
        bool hits;
    };
    for (const Case& c : { Case { 31.5f, true }, Case { 32.5f, false } }) {
        dzTrapPojectileBees* bees = addSwarm(engine::Vec2(300.0f + c.distance, 300.0f), 0, 0.0f);
        EXPECT_EQ(bees->overlaps(player), c.hits) << c.distance;
        bees->removeFromParent();
    }
    // The frame disposes of the probe swarms, and clearing the recorder afterwards means the final
    // check sees only the last swarm's stop.
    frame();
    stopped.clear();

    dzTrapPojectileBees* bees = addSwarm(engine::Vec2(310.0f, 300.0f), 0, 0.0f);
    const int32_t handle = bees->soundHandle;
    EXPECT_EQ(handles[handle], "event:/Traps/beeHive/swarm");
    // Only after tracking does the step check the swarm against the player.
    entityWorld->trapsController.trackTrapObject(bees);
    step();
    EXPECT_EQ(player->lastDeathCause, kDzTrapTypeBeehive);
    EXPECT_FALSE(bees->removed) << "the swarm flies on";
    EXPECT_TRUE(stopped.empty());
    bees->setRemoved(true);
    step();
    // Destroyed once the frame's autorelease pool lets go of it.
    frame();
    EXPECT_EQ(stopped, std::vector<int32_t> { handle });
}

} // namespace
