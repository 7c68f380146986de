/*
 * Tests the loop blocker carriers, the fixed kind and the moving kind, which close off the arena's
 * wrap-around. Both start held in the attack phase at the full 960 width, and wrapping only kills
 * once the carrier is on its rail and its arming clock has reached 1.5 s. The fixed kind stays
 * open and flaming. The moving kind closes to the gap width, rests, warns and opens again,
 * stopping exactly at both ends whatever the time step, with sounds and side shakes tied to each
 * move. A leaving blocker keeps moving but harms no one.
 */
#include "game/traps/loopblockers/dzTrapCarrierLoopBLocker.h"

#include "game/app/registry/dzAssetRegistration.h"
#include "game/arena/player/gbxPlayer.h"
#include "game/traps/loopblockers/dzLoopBlockerPart.h"
#include "tests/game/traps/TrapTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Gap, idle durations and in and out speeds shared by every blocker in these tests.
const std::map<std::string, float> kCart = {
    { "carrierGapWidth", 200.0f },
    { "carrierOuterIdleStateDuration", 2.0f },
    { "carrierInnerIdleStateDuration", 3.0f },
    { "carrierInMoveSpeed", 170.0f },
    { "carrierOutMoveSpeed", 230.0f },
};

class LoopBlockerTest : public tvtest::TrapTest {
protected:
    void SetUp() override
    {
        TrapTest::SetUp();
        registerGameAnimations();
    }

    dzTrapCarrierLoopBLocker* spawnBlocker(kDzTrapType type, int32_t isBottom = 0)
    {
        return static_cast<dzTrapCarrierLoopBLocker*>(spawn(type, kCart, isBottom));
    }

    // Steps until the carrier is on its rail and armed.
    void arm(dzTrapCarrierLoopBLocker* blocker)
    {
        for (int i = 0; i < 2000 && (blocker->moveState != kDzCarrierActive || blocker->armingClock < 1.5f);
             ++i) {
            step();
        }
        ASSERT_EQ(blocker->moveState, kDzCarrierActive);
    }
};

TEST_F(LoopBlockerTest, BothKindsAreSetUpHeldInTheAttackPhaseAtFullWidth)
{
    struct Case {
        kDzTrapType type;
        float gapOffset;
        float idle;
        bool holders;
    };
    // The fixed kind has a 16 gap offset, no idle phase (-1) and no holders; the moving kind has a
    // 0 offset, the 2 s outer idle and holder and pipe pieces.
    const Case cases[] = {
        { kDzTrapTypeLoopBlocker, 16.0f, -1.0f, false },
        { kDzTrapTypeLoopBlockerMoving, 0.0f, 2.0f, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        for (int32_t isBottom : { 0, 1 }) {
            dzTrapCarrierLoopBLocker* blocker = spawnBlocker(c.type, isBottom);
            ASSERT_NE(blocker, nullptr);
            EXPECT_EQ(blocker->phase, kDzCarrierAttack);
            EXPECT_FLOAT_EQ(blocker->width, 960.0f);
            EXPECT_FLOAT_EQ(blocker->gapOffset, c.gapOffset);
            EXPECT_FLOAT_EQ(blocker->gapWidth, 200.0f);
            EXPECT_FLOAT_EQ(blocker->idleDuration, c.idle);
            EXPECT_FLOAT_EQ(blocker->warningDuration, 1.0f);
            EXPECT_EQ(blocker->leftHolder != nullptr, c.holders);
            EXPECT_EQ(blocker->rightPipe != nullptr, c.holders);
            // A bottom blocker is flipped on y, and the right part is mirrored on x on both rails.
            EXPECT_FLOAT_EQ(blocker->getScaleY(), isBottom == 1 ? -2.0f : 2.0f);
            EXPECT_FLOAT_EQ(blocker->rightPart->getScaleX(), -1.0f);
            EXPECT_EQ(blocker->leftPart->getChildrenCount(), c.holders ? 0u : 1u + dzLoopBlockerPart::kTubes);
            blocker->setRemoved(true);
            step();
        }
    }
}

TEST_F(LoopBlockerTest, WrappingIsSafeForTheFirstSecondAndAHalfAndDeadlyAfter)
{
    for (kDzTrapType type : { kDzTrapTypeLoopBlocker, kDzTrapTypeLoopBlockerMoving }) {
        SCOPED_TRACE(type);
        played.clear();
        dzTrapCarrierLoopBLocker* blocker = spawnBlocker(type);
        gbxPlayer* player = addPlayer(0, 5.0f, 300.0f);
        // Moving the player between x 5 and 955 each step makes it wrap the arena; 85 steps at 60
        // a second come to about 1.42 s, under the 1.5 s arming time.
        for (int i = 0; i < 85; ++i) {
            player->setPosition(i % 2 == 0 ? 5.0f : 955.0f, 300.0f);
            step();
        }
        EXPECT_FALSE(player->removed) << "not armed yet, not on its rail yet either";
        EXPECT_LT(blocker->armingClock, 1.5f);
        arm(blocker);
        player->setPosition(955.0f, 300.0f);
        step();
        EXPECT_TRUE(player->removed);
        EXPECT_EQ(player->lastDeathCause, type);
        // Only the fixed kind plays the flaming sound once it is armed.
        EXPECT_EQ(countPlayed("event:/Traps/loopBlocker/flaming"), type == kDzTrapTypeLoopBlocker ? 1 : 0);
        blocker->setRemoved(true);
        players.clear();
        step();
    }
}

TEST_F(LoopBlockerTest, TheFixedKindNeverMovesAndBurnsForGood)
{
    dzTrapCarrierLoopBLocker* blocker = spawnBlocker(kDzTrapTypeLoopBlocker);
    arm(blocker);
    for (int i = 0; i < 600; ++i) {
        step();
    }
    EXPECT_FLOAT_EQ(blocker->width, 960.0f);
    EXPECT_EQ(blocker->phase, kDzCarrierAttack);
    // Still fully open: the deadly boxes stay on the two arena edges.
    EXPECT_FLOAT_EQ(blocker->leftBox.centre.x, 0.0f);
    EXPECT_FLOAT_EQ(blocker->rightBox.centre.x, 960.0f);
    EXPECT_EQ(countPlayed("event:/Traps/loopBlocker/flaming"), 1);
}

TEST_F(LoopBlockerTest, ClosingStopsExactlyAtTheGapAndOpeningAtFullWidthWhateverTheStep)
{
    std::vector<std::pair<float, int32_t>> sideShakes;
    // Collects each horizontal shake as a duration and amplitude pair.
    entityWorld->startHorizontalShake
        = [&sideShakes](float duration, int32_t amplitude) { sideShakes.emplace_back(duration, amplitude); };
    // The steps run from one frame up to 5 s, longer than a whole move; width must still stop at
    // exactly 200 and 960.
    for (float dt : { 1.0f / 60.0f, 1.0f / 7.0f, 0.9f, 5.0f }) {
        SCOPED_TRACE(dt);
        played.clear();
        sideShakes.clear();
        dzTrapCarrierLoopBLocker* blocker = spawnBlocker(kDzTrapTypeLoopBlockerMoving);
        // Forced onto the rail and armed, so the loop starts right at the first closing.
        blocker->moveState = kDzCarrierActive;
        blocker->armingClock = 1.5f;
        for (int i = 0; i < 1000 && blocker->phase == kDzCarrierAttack; ++i) {
            blocker->update(dt);
            EXPECT_GE(blocker->width, 200.0f);
        }
        EXPECT_FLOAT_EQ(blocker->width, 200.0f);
        EXPECT_EQ(blocker->phase, kDzCarrierIdle);
        EXPECT_FLOAT_EQ(blocker->idleDuration, 3.0f);
        EXPECT_FALSE(blocker->movingIn);
        // A zero step makes the carrier place its boxes for the final width, 200 apart.
        blocker->update(0.0f);
        EXPECT_FLOAT_EQ(blocker->rightBox.centre.x - blocker->leftBox.centre.x, 200.0f);
        EXPECT_EQ(countPlayed("event:/Traps/loopBlocker/hitBlock"), 1);
        EXPECT_EQ(sideShakes, (std::vector<std::pair<float, int32_t>> { { 0.7f, 20 } }));

        // Rest, warn, then open with the retract sound kept until the end.
        for (int i = 0; i < 1000 && blocker->phase != kDzCarrierAttack; ++i) {
            blocker->update(0.25f);
        }
        // The retract sound's handle is kept for the whole opening and stopped when the blocker
        // reaches full width.
        const int32_t retract = blocker->retractSound;
        ASSERT_NE(retract, -1);
        EXPECT_EQ(handles[retract], "event:/Traps/loopBlocker/retrackt");
        for (int i = 0; i < 1000 && blocker->phase == kDzCarrierAttack; ++i) {
            blocker->update(dt);
            EXPECT_LE(blocker->width, 960.0f);
        }
        EXPECT_FLOAT_EQ(blocker->width, 960.0f);
        EXPECT_TRUE(blocker->movingIn);
        EXPECT_FLOAT_EQ(blocker->idleDuration, 2.0f);
        EXPECT_EQ(blocker->retractSound, -1);
        EXPECT_EQ(stopped.back(), retract);
        EXPECT_EQ(countPlayed("event:/Traps/loopBlocker/hitBlock"), 2);
        EXPECT_EQ(countPlayed("event:/Traps/loopBlocker/fallIn"), 0);
        // Opening plays hitBlock but adds no side shake.
        EXPECT_EQ(sideShakes.size(), 1u) << "only closing shakes";
        blocker->setRemoved(true);
        step();
    }
}

TEST_F(LoopBlockerTest, ALeavingMovingBlockerStillClosesButHarmsNobody)
{
    dzTrapCarrierLoopBLocker* blocker = spawnBlocker(kDzTrapTypeLoopBlockerMoving);
    arm(blocker);
    EXPECT_EQ(countPlayed("event:/Traps/loopBlocker/fallIn"), 0) << "the first closing starts unannounced";
    // Leaving starts during the first closing, which goes on without announcement.
    blocker->startLeaving();
    const float width = blocker->width;
    gbxPlayer* player = addPlayer(0, 5.0f, 300.0f);
    step();
    EXPECT_LT(blocker->width, width);
    // The player is placed right on the left box, yet survives because the blocker is leaving.
    player->setPosition(blocker->leftBox.centre.x, 300.0f);
    step();
    EXPECT_FALSE(player->removed);
}

} // namespace
