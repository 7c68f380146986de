/*
 * Tests the water cannon carrier. Its phase durations come from its level and cart, and its three
 * nozzle bodies hang 350 points apart. A queued random draw picks the patrol and then the nozzle
 * that pours. Through every step of the attack it pours drops into a separate drop layer
 * registered with the traps controller. It holds one water stream sound at a time and keeps ground
 * and splash loops whose volume follows the drops. It shows the drop layer while on stage and
 * stops its sounds when it is freed.
 */
#include "game/traps/water/dzTrapCarrierWaterCannon.h"

#include "game/traps/projectiles/dzTrapPojectileWaterDrup.h"
#include "tests/game/traps/TrapTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using engine::Vec2;

// The spurt becomes the attack duration, the break is split into warning plus recover, and the jet
// power is the drops' push force.
const std::map<std::string, float> kCart = {
    { "carrierSpurtDuration", 0.5f },
    { "carrierBreakDuration", 2.0f },
    { "objectJetPower", 300.0f },
};

// A cannon's drops go to a drop layer of their own, as in the round.
class WaterCannonTest : public tvtest::TrapTest {
protected:
    void SetUp() override
    {
        TrapTest::SetUp();
        dropLayer = engine::Node::create();
        layer->addChild(dropLayer);
        // Hidden until a cannon comes on stage.
        dropLayer->setVisible(false);
        // The controller puts the cannons' drops on this layer.
        entityWorld->trapsController.waterDropLayer = dropLayer;
    }

    // A cannon whose first spurt pours from the nozzle.
    dzTrapCarrierWaterCannon* bringCannon(int32_t nozzle, int32_t level = 0)
    {
        // The carrier's patrol draw, then the nozzle.
        draws = { 0, nozzle };
        return static_cast<dzTrapCarrierWaterCannon*>(spawn(kDzTrapTypeWaterCannon, kCart, 0, level));
    }

    std::vector<dzTrapPojectileWaterDrup*> drops() const
    {
        // Only the layer's children that are water drops, in child order.
        return tvtest::childrenOf<dzTrapPojectileWaterDrup>(dropLayer);
    }

    engine::Node* dropLayer = nullptr;
};

TEST_F(WaterCannonTest, PhasesFollowTheLevelAndTheCartAndAShortBreakEndsAtOnce)
{
    // Warning by level, levels 0 to 5. The recover is the 2-second break minus the warning, e.g.
    // 1.7 at level 0 and 0.8 from level 3 on.
    const float warnings[] = { 0.3f, 0.4f, 0.6f, 1.2f, 1.2f, 1.2f };
    for (int32_t level = 0; level < 6; ++level) {
        SCOPED_TRACE(level);
        dzTrapCarrierWaterCannon* cannon = bringCannon(0, level);
        ASSERT_NE(cannon, nullptr);
        EXPECT_FLOAT_EQ(cannon->warningDuration, warnings[level]);
        EXPECT_FLOAT_EQ(cannon->attackDuration, 0.5f);
        EXPECT_FLOAT_EQ(cannon->idleDuration, 0.0f);
        EXPECT_FLOAT_EQ(cannon->recoverDuration, 2.0f - warnings[level]);
        EXPECT_FLOAT_EQ(cannon->jetPower, 300.0f);
        // Three bodies 350 points apart give 700.
        EXPECT_EQ(cannon->width, 700.0f);
        EXPECT_EQ(cannon->motion, kDzCarrierPatrol);
        cannon->removeFromParent();
    }

    // A 0.5 break shorter than the warning leaves a negative recover, e.g. 0.5 - 1.2 = -0.7 at a
    // 1.2-second warning.
    carts[kDzTrapTypeWaterCannon] = cartOf(kDzTrapTypeWaterCannon, { { "carrierBreakDuration", 0.5f } });
    const dzCarrierSpawnInfo info { &carts[kDzTrapTypeWaterCannon], 3, 0 };
    auto* cannon = static_cast<dzTrapCarrierWaterCannon*>(entityWorld->trapsController.spawnCarrier(&info));
    ASSERT_NE(cannon, nullptr);
    EXPECT_LT(cannon->recoverDuration, 0.0f);
    stepUntilPhase(cannon, kDzCarrierRecover);
    step();
    EXPECT_EQ(cannon->phase, kDzCarrierIdle) << "a negative recover ends at its first step";
}

TEST_F(WaterCannonTest, TheNozzlesHangAtTheRailAndPourFromFixedPointsEveryStepOfTheSpurt)
{
    struct Case {
        int32_t nozzle;
        std::vector<std::pair<float, int32_t>> drops;
    };
    // Each nozzle pours from a fixed x, 350 apart: the left one to the right (1), the middle one
    // both ways, the right one to the left (0).
    const Case cases[] = {
        { 0, { { 134.0f, 1 } } },
        { 1, { { 484.0f, 0 }, { 484.0f, 1 } } },
        { 2, { { 834.0f, 0 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nozzle);
        dzTrapCarrierWaterCannon* cannon = bringCannon(c.nozzle);
        ASSERT_NE(cannon, nullptr);
        for (size_t i = 0; i < cannon->bodies.size(); ++i) {
            // Offsets -350, 0 and 350 from the cannon.
            EXPECT_EQ(cannon->bodies[i]->getPositionX(), -350.0f + 350.0f * static_cast<float>(i));
            // Anchored at the top edge, so the bodies hang down from the rail.
            EXPECT_EQ(cannon->bodies[i]->getAnchorPoint().y, 1.0f);
            EXPECT_EQ(cannon->bodies[i]->getScale(), 2.0f);
        }
        stepUntilPhase(cannon, kDzCarrierWarning);
        EXPECT_TRUE(drops().empty());
        stepUntilPhase(cannon, kDzCarrierAttack);
        // Drops from the first attack step; the next step's drops follow them in the layer.
        const size_t first = drops().size();
        ASSERT_EQ(first, c.drops.size());
        step();
        const std::vector<dzTrapPojectileWaterDrup*> made = drops();
        ASSERT_EQ(made.size(), 2 * c.drops.size()) << "drops every step of the spurt";
        for (size_t i = 0; i < c.drops.size(); ++i) {
            const dzTrapPojectileWaterDrup* drop = made[first + i];
            EXPECT_EQ(drop->getPositionX(), c.drops[i].first);
            EXPECT_EQ(drop->getPositionY(), 580.0f);
            EXPECT_EQ(drop->facingRight, c.drops[i].second);
            EXPECT_EQ(drop->pushForce, 300.0f);
            EXPECT_EQ(drop->ownerCarrier, cannon);
            EXPECT_EQ(drop->entityWorld, entityWorld.get());
            EXPECT_TRUE(drop->active);
        }
        const auto& pending = entityWorld->trapsController.pendingObjects;
        EXPECT_NE(std::find(pending.begin(), pending.end(), made.back()), pending.end());

        stepUntilPhase(cannon, kDzCarrierRecover);
        const size_t poured = drops().size();
        step();
        EXPECT_EQ(drops().size(), poured) << "the spurt is over";
        // Dismissing every trap object and stepping a little clears the layer of drops.
        entityWorld->trapsController.dismissAll();
        for (int i = 0; i < 12; ++i) {
            step();
        }
        EXPECT_TRUE(drops().empty());
    }
}

TEST_F(WaterCannonTest, OneStreamAtATimeStartsWithTheSpurtAndStopsWithIt)
{
    struct Case {
        int32_t heldStream;
        int streamsStarted;
    };
    // -1 means no stream is held. With 42 already held, the spurt starts no new stream sound, yet
    // it still stops exactly the handle it ends up holding.
    for (const Case& c : { Case { -1, 1 }, Case { 42, 0 } }) {
        SCOPED_TRACE(c.heldStream);
        played.clear();
        stopped.clear();
        dzTrapCarrierWaterCannon* cannon = bringCannon(1);
        stepUntilPhase(cannon, kDzCarrierWarning);
        EXPECT_EQ(countPlayed("event:/Traps/watercannon/open"), 1);
        cannon->stream = c.heldStream;
        stepUntilPhase(cannon, kDzCarrierAttack);
        EXPECT_EQ(countPlayed("event:/Traps/watercannon/stream"), c.streamsStarted);
        const int32_t stream = cannon->stream;
        EXPECT_NE(stream, -1);
        stepUntilPhase(cannon, kDzCarrierRecover);
        EXPECT_EQ(cannon->stream, -1);
        EXPECT_EQ(stopped, (std::vector<int32_t> { stream }));
        const auto close = std::find(played.begin(), played.end(), "event:/Traps/watercannon/close");
        ASSERT_NE(close, played.end());
        ASSERT_NE(close + 1, played.end());
        // The close sound is immediately followed by the stream stop.
        EXPECT_EQ(*(close + 1), "event:/Traps/watercannon/stream_stop");
        cannon->removeFromParent();
    }
}

TEST_F(WaterCannonTest, TheLoopsAreHeardWhileDropsTouchTheGroundOrSomeone)
{
    // Row 2, the whole width, serves as the ground the drops hit.
    solidRow(2, 0, 29);
    dzTrapCarrierWaterCannon* cannon = bringCannon(0);
    ASSERT_NE(cannon->groundLoop, -1);
    ASSERT_NE(cannon->splashLoop, -1);
    EXPECT_EQ(handles[cannon->groundLoop], "event:/Traps/watercannon/stream_hit_ground");
    EXPECT_EQ(handles[cannon->splashLoop], "event:/Traps/watercannon/splash_loop");
    EXPECT_EQ(parameterValues(cannon->groundLoop, "volume"), (std::vector<float> { 0.0f }))
        << "silent at set-up";
    EXPECT_EQ(parameterValues(cannon->splashLoop, "volume"), (std::vector<float> { 0.0f }));

    // A player under the left nozzle is hit by the falling drops.
    gbxPlayer* player = addPlayer(0, 134.0f, 300.0f);
    // With gravity off and its position reset each step, the player stays under the left nozzle at
    // x 134.
    player->body->gravityEnabled = false;
    stepUntilPhase(cannon, kDzCarrierAttack);
    for (int i = 0; i < 90; ++i) {
        physicsStep();
        player->setPosition(134.0f, 300.0f);
    }
    const std::vector<float> ground = parameterValues(cannon->groundLoop, "volume");
    const std::vector<float> splash = parameterValues(cannon->splashLoop, "volume");
    // Each loop reached full volume 1 at some step.
    EXPECT_NE(std::find(ground.begin(), ground.end(), 1.0f), ground.end());
    EXPECT_NE(std::find(splash.begin(), splash.end(), 1.0f), splash.end());

    // A step without drops silences both.
    entityWorld->trapsController.dismissAll();
    physicsStep();
    physicsStep();
    EXPECT_EQ(parameterValues(cannon->groundLoop, "volume").back(), 0.0f);
    EXPECT_EQ(parameterValues(cannon->splashLoop, "volume").back(), 0.0f);
    // The flags follow the silenced volumes.
    EXPECT_FALSE(cannon->groundFlag);
    EXPECT_FALSE(cannon->splashFlag);
}

TEST_F(WaterCannonTest, TheDropLayerShowsWhileACannonIsOnStageAndItsSoundsStopWithIt)
{
    dzTrapCarrierWaterCannon* cannon = bringCannon(2);
    // Visible from the moment this cannon comes on stage.
    EXPECT_TRUE(dropLayer->isVisible());
    stepUntilPhase(cannon, kDzCarrierAttack);
    // Splash loop, ground loop and stream, in the order their stops are expected.
    const std::vector<int32_t> kept = { cannon->splashLoop, cannon->groundLoop, cannon->stream };
    step();
    ASSERT_FALSE(drops().empty());
    dzTrapPojectileWaterDrup* drop = drops().front();

    // Gone from the stage, the cannon is forgotten by the drops it poured.
    auto& live = entityWorld->trapsController.liveObjects;
    // Taken out of the live list and off the stage by hand, so clearing the pool below is what
    // frees it.
    live.erase(std::find(live.begin(), live.end(), cannon));
    cannon->removeFromParent();
    EXPECT_FALSE(dropLayer->isVisible());
    EXPECT_EQ(drop->ownerCarrier, nullptr);
    physicsStep();

    stopped.clear();
    // Freeing the cannon stops the three sounds in this order.
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(stopped, kept);
}

} // namespace
