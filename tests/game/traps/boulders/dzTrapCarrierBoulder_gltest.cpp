/*
 * Tests the four boulder carrier types built by the carrier factory from one shared cart. The
 * first test checks the phase durations for each level. The second spawns each type and follows
 * one full cycle of warning, drop, recover and reload, then dismisses everything. The cart's
 * speed, fixed position and interval decide how the carrier moves and how often it drops. Its
 * boulder values decide the held boulder's bounce count and weight.
 */
#include "game/traps/boulders/dzTrapCarrierBoulder.h"

#include "game/traps/boulders/dzTrapPojectileBoulder.h"
#include "tests/game/traps/TrapTestSupport.h"

#include <gtest/gtest.h>

namespace {

// objectBounceCount 3.7 is expected to become a bounce count of 3, and objectWeight becomes the
// boulder's gravity scale.
const std::map<std::string, float> kCart = {
    { "carrierMoveSpeed", 90.0f },
    { "carrierMinMoveDistance", 200.0f },
    { "carrierPositionX", 640.0f },
    { "carrierAttackInterval", 2.0f },
    { "objectMoveAcceleration", 300.0f },
    { "objectMaxMoveSpeed", 160.0f },
    { "objectWeight", 1.2f },
    { "objectBounceCount", 3.7f },
};

class BoulderCarrierTest : public tvtest::TrapTest {
protected:
    static engine::SpriteFrame* frame(const std::string& name)
    {
        return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    }
};

TEST_F(BoulderCarrierTest, EveryBoulderCarrierWarnsByLevelNeverLongerThanAtLevelThree)
{
    // From level 3 up the warning stays at 1.2, so with an interval of 2 the idle duration stays
    // at 0.8.
    const float warnings[] = { 0.3f, 0.4f, 0.6f, 1.2f, 1.2f, 1.2f };
    for (kDzTrapType type : { kDzTrapTypeBoulder, kDzTrapTypeBoulderBouncing, kDzTrapTypeBoulderStill,
             kDzTrapTypeBoulderBouncingStill }) {
        // The cart is stored in the fixture's map so that the spawn info can point to it while the
        // carrier is built.
        carts[type] = cartOf(type, kCart);
        for (int32_t level = 0; level < 6; ++level) {
            SCOPED_TRACE(testing::Message() << "type " << type << " level " << level);
            const dzCarrierSpawnInfo info { &carts[type], level, 0 };
            dzTrapCarrier* carrier = dzTrapCarrierFactory::createCarrier(&info);
            ASSERT_NE(carrier, nullptr);
            EXPECT_FLOAT_EQ(carrier->warningDuration, warnings[level]);
            EXPECT_FLOAT_EQ(carrier->idleDuration, 2.0f - warnings[level]);
            EXPECT_FLOAT_EQ(carrier->recoverDuration, 0.5f);
            EXPECT_FLOAT_EQ(carrier->attackDuration, -1.0f);
        }
    }
}

TEST_F(BoulderCarrierTest, ACarrierHoldsItsBoulderStillThroughTheWarningDropsItAndReloads)
{
    struct Case {
        kDzTrapType type;
        const char* colour;
        const char* boulderFrame;
        bool bouncing;
        bool patrols;
    };
    // Plain and bouncing types differ in colour and boulder frame; the Still types keep the same
    // boulder but do not patrol, so their speed is 0 and they stay at carrierPositionX 640.
    const Case cases[] = {
        { kDzTrapTypeBoulder, "red", "TVL_boulder_projectile_red.png", false, true },
        { kDzTrapTypeBoulderBouncing, "orange", "TVL_boulder_projectile_yellow.png", true, true },
        { kDzTrapTypeBoulderStill, "red", "TVL_boulder_projectile_red.png", false, false },
        { kDzTrapTypeBoulderBouncingStill, "orange", "TVL_boulder_projectile_yellow.png", true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        played.clear();
        auto* carrier = static_cast<dzTrapCarrierBoulder*>(spawn(c.type, kCart, 0));
        ASSERT_NE(carrier, nullptr);
        EXPECT_EQ(carrier->colour, c.colour);
        EXPECT_TRUE(carrier->isFrameDisplayed(frame(std::string("TVL_boulder_") + c.colour + "_body.png")));
        EXPECT_FALSE(carrier->topOutOfArenaCheck);
        EXPECT_FLOAT_EQ(carrier->speed, c.patrols ? 90.0f : 0.0f);

        auto* held = dynamic_cast<dzTrapPojectileBoulder*>(carrier->heldObject);
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(held->bouncing, c.bouncing);
        EXPECT_EQ(held->bounceCount, 3) << "truncated";
        EXPECT_FLOAT_EQ(held->body->gravityScale, 1.2f);
        EXPECT_TRUE(held->isFrameDisplayed(frame(c.boulderFrame)));
        EXPECT_EQ(held->getParent(), layer);
        EXPECT_EQ(held->getLocalZOrder(), dzTrapPojectileBoulder::kBoulderZ);
        EXPECT_FALSE(held->active);

        stepUntilPhase(carrier, kDzCarrierWarning);
        EXPECT_EQ(countPlayed("event:/Traps/boulder/charge"), 1);
        if (!c.patrols) {
            EXPECT_FLOAT_EQ(carrier->getPositionX(), 640.0f);
        }
        const float warnedAt = carrier->getPositionX();
        step();
        EXPECT_EQ(carrier->motion, 3);
        EXPECT_FLOAT_EQ(held->getPositionX(), carrier->getPositionX());
        // During the warning the held boulder follows the carrier, 35 below it.
        EXPECT_FLOAT_EQ(held->getPositionY(), carrier->getPositionY() - 35.0f);

        // The carrier keeps the x it had at the warning until it drops; the boulder is then
        // released active, with its body on, and keeps the carrier as its owner.
        stepUntilPhase(carrier, kDzCarrierRecover);
        EXPECT_FLOAT_EQ(carrier->getPositionX(), warnedAt) << "still through the warning";
        EXPECT_EQ(carrier->heldObject, nullptr);
        EXPECT_TRUE(held->active);
        EXPECT_TRUE(held->body->active);
        EXPECT_EQ(held->ownerCarrier, carrier);
        step();
        EXPECT_TRUE(isLive(held));

        // Back in idle, a new boulder is held and the carrier returns to patrol motion.
        stepUntilPhase(carrier, kDzCarrierIdle);
        ASSERT_NE(carrier->heldObject, nullptr);
        EXPECT_NE(carrier->heldObject, held);
        step();
        EXPECT_EQ(carrier->motion, kDzCarrierPatrol);
        for (int i = 0; i < 30; ++i) {
            step();
        }
        if (c.patrols) {
            EXPECT_NE(carrier->getPositionX(), warnedAt);
        } else {
            EXPECT_FLOAT_EQ(carrier->getPositionX(), 640.0f) << "a fixed carrier never moves";
        }
        // dismissAll and twelve steps are expected to remove both the dropped boulder and the
        // newly held one from the layer.
        entityWorld->trapsController.dismissAll();
        for (int i = 0; i < 12; ++i) {
            step();
        }
        EXPECT_TRUE(tvtest::childrenOf<dzTrapPojectileBoulder>(layer).empty())
            << "held and dropped boulders go";
    }
}

} // namespace
