/*
 * Tests the gattler carrier's attack. Once warned it stops patrolling, fires bulletAmount plus one
 * volleys of three bullets while standing still, and patrols again after recovering. A volley's
 * outer bullets lean out by the cannon angle, away from the rail. Spread offsets come from
 * scripted draws, and nothing fires before the carrier reaches its rail. Gattlers are spawned
 * through the AnimatedTrapTest fixture with a parameter table, and bullets are found by scanning
 * the controller's live and pending lists for the ones this gattler owns.
 */
#include "game/traps/gattler/dzTrapCarrierGattler.h"

#include "game/traps/gattler/dzTrapPojectileBullet.h"
#include "tests/game/traps/AnimatedTrapTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using engine::Vec2;

constexpr const char* kShoot = "event:/Traps/gattler/shoot";

class GattlerTest : public tvtest::AnimatedTrapTest {
protected:
    // Move speed, attack interval, fire rate and bullet speed are fixed. The three arguments vary
    // the extra bullet count, the cannon angle and the spread range.
    dzTrapCarrierGattler* spawnGattler(
        float bulletAmount, float cannonAngle, float maxOffset, int32_t isBottom = 0, int32_t level = 0)
    {
        return static_cast<dzTrapCarrierGattler*>(spawn(kDzTrapTypeGattler,
            { { "carrierMoveSpeed", 100.0f }, { "carrierAttackInterval", 2.0f }, { "carrierFireRate", 0.1f },
                { "objectBulletAmount", bulletAmount }, { "objectMoveSpeed", 600.0f },
                { "objectCannonAngle", cannonAngle }, { "objectMaxBulletAngleOffset", maxOffset } },
            isBottom, level));
    }

    // The listed bullets the gattler released, in order of release.
    std::vector<dzTrapPojectileBullet*> bullets(const dzTrapCarrierGattler* gattler) const
    {
        std::vector<dzTrapPojectileBullet*> found;
        // Bullets just released can still be pending, so both lists are searched, live first.
        for (const auto* list :
            { &entityWorld->trapsController.liveObjects, &entityWorld->trapsController.pendingObjects }) {
            for (dzTrap* trap : *list) {
                auto* bullet = dynamic_cast<dzTrapPojectileBullet*>(trap);
                if (bullet && bullet->ownerCarrier == gattler) {
                    found.push_back(bullet);
                }
            }
        }
        return found;
    }
};

TEST_F(GattlerTest, FiresBulletAmountPlusOneVolleysStandingStillThenRecovers)
{
    struct Case {
        float bulletAmount;
        int volleys;
    };
    // 0 extra bullets gives 1 volley and 2 give 3. Each volley has three bullets and three muzzle
    // flashes.
    for (const Case& c : { Case { 0, 1 }, Case { 2, 3 } }) {
        SCOPED_TRACE(c.bulletAmount);
        played.clear();
        animations.clear();
        dzTrapCarrierGattler* gattler = spawnGattler(c.bulletAmount, 20.0f, 0.0f);
        ASSERT_NE(gattler, nullptr);
        EXPECT_FLOAT_EQ(gattler->minimumMoveDistance, 300.0f);
        EXPECT_FLOAT_EQ(gattler->width, 30.0f);

        stepUntilPhase(gattler, kDzCarrierWarning);
        // The step that starts the warning still patrols.
        step();
        const float x = gattler->getPositionX();
        EXPECT_NE(gattler->motion, kDzCarrierPatrol);
        stepUntilPhase(gattler, kDzCarrierAttack);
        EXPECT_EQ(countAnimations("TVL_gattler_bulletspin"), 1);
        // The attack is capped at 600 steps, and x is checked on each step to show the gattler
        // stands still.
        for (int i = 0; i < 600 && gattler->phase == kDzCarrierAttack; ++i) {
            EXPECT_FLOAT_EQ(gattler->getPositionX(), x);
            step();
        }
        ASSERT_EQ(gattler->phase, kDzCarrierRecover);
        EXPECT_EQ(countPlayed(kShoot), c.volleys);
        EXPECT_EQ(countAnimations("TVL_gattler_muzzle_flash"), 3 * c.volleys);
        EXPECT_EQ(bullets(gattler).size(), static_cast<size_t>(3 * c.volleys));
        EXPECT_EQ(gattler->getNumberOfRunningActions(), 0) << "the spin ends with the attack";
        stepUntilPhase(gattler, kDzCarrierIdle);
        EXPECT_EQ(gattler->motion, kDzCarrierPatrol);
        // Removing the gattler and stepping lets the controller drop it before the next case
        // spawns another.
        gattler->setRemoved(true);
        step();
    }
}

TEST_F(GattlerTest, VolleyLeansTheOuterBulletsOutAwayFromTheRail)
{
    for (const int32_t isBottom : { 0, 1 }) {
        SCOPED_TRACE(isBottom);
        dzTrapCarrierGattler* gattler = spawnGattler(0, 30.0f, 0.0f, isBottom);
        ASSERT_NE(gattler, nullptr);
        // A bottom gattler is turned 180 degrees, and side then flips the y of the muzzle offset
        // and of the forces.
        EXPECT_FLOAT_EQ(gattler->getRotation(), isBottom == 1 ? 180.0f : 0.0f);
        while (gattler->moveState != kDzCarrierActive) {
            step();
        }
        // With a spread range of 0 the volley takes no draws, which the unchanged nextDraw shows.
        const int drawsBefore = nextDraw;
        gattler->fireVolley();
        EXPECT_EQ(nextDraw, drawsBefore) << "no spread, no draws";

        const std::vector<dzTrapPojectileBullet*> fired = bullets(gattler);
        ASSERT_EQ(fired.size(), 3u);
        const float side = isBottom == 1 ? 1.0f : -1.0f;
        // The muzzle is 25 points off the carrier on the arena side, and the three bullets sit 15
        // apart across it: at -15, 0 and +15.
        const Vec2 muzzle = gattler->getPosition() + Vec2(0.0f, 25.0f * side);
        const float c30 = std::cos(30.0f * static_cast<float>(M_PI) / 180.0f);
        // At 30 degrees each outer bullet gets sin 30 × 600 = 300 sideways (left negative, right
        // positive) and cos 30 × 600 ≈ 519.6 along the side. The centre bullet gets all 600 along
        // the side.
        const Vec2 expected[] = { { -0.5f * 600.0f, c30 * 600.0f * side }, { 0.0f, 600.0f * side },
            { 0.5f * 600.0f, c30 * 600.0f * side } };
        for (size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const dzTrapPojectileBullet* bullet = fired[i];
            EXPECT_TRUE(bullet->active);
            EXPECT_EQ(bullet->ownerCarrier, gattler);
            EXPECT_EQ(bullet->getLocalZOrder(), dzTrapCarrierGattler::kBulletZ);
            EXPECT_NEAR(bullet->getPositionX(), muzzle.x + 15.0f * (static_cast<float>(i) - 1.0f), 1e-3);
            EXPECT_NEAR(bullet->getPositionY(), muzzle.y, 1e-3);
            EXPECT_NEAR(bullet->body->force.x, expected[i].x, 1e-2);
            EXPECT_NEAR(bullet->body->force.y, expected[i].y, 1e-2);
        }
        // The barrel rotations are the same on both rails, since the carrier's own 180-degree turn
        // takes care of the bottom rail.
        EXPECT_FLOAT_EQ(gattler->leftBarrel->getRotation(), 30.0f);
        EXPECT_FLOAT_EQ(gattler->centreBarrel->getRotation(), 0.0f);
        EXPECT_FLOAT_EQ(gattler->rightBarrel->getRotation(), -30.0f);
        gattler->setRemoved(true);
        step();
    }
}

TEST_F(GattlerTest, SpreadIsADrawInTheRangeAndNothingWhenTheRangeIsEmpty)
{
    struct Case {
        float maxOffset;
        int draw;
        float offset;
        bool draws;
    };
    // The range is the whole part of twice the maximum, and the offset is the draw modulo that
    // range minus the maximum. For 10: range 20, 25 % 20 - 10 = -5 and 19 % 20 - 10 = 9. For 2.5:
    // range 5, 4 % 5 - 2.5 = 1.5.
    const Case cases[] = {
        { 0.0f, 7, 0.0f, false },
        // Under half a degree the range truncates to 0: no modulo by zero.
        { 0.4f, 7, 0.0f, false },
        { 10.0f, 25, -5.0f, true },
        { 10.0f, 19, 9.0f, true },
        { 2.5f, 4, 1.5f, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxOffset);
        draws = { c.draw };
        EXPECT_FLOAT_EQ(dzTrapCarrierGattler::drawAngleOffset(c.maxOffset), c.offset);
        // An empty queue after the call means the draw was taken.
        EXPECT_EQ(draws.empty(), c.draws);
    }
}

TEST_F(GattlerTest, FiresNothingOffItsRail)
{
    dzTrapCarrierGattler* gattler = spawnGattler(0, 20.0f, 0.0f);
    ASSERT_NE(gattler, nullptr);
    // Straight after spawning, the gattler is still entering.
    ASSERT_EQ(gattler->moveState, kDzCarrierEntering);
    gattler->fireVolley();
    EXPECT_EQ(countPlayed(kShoot), 0);
    EXPECT_TRUE(bullets(gattler).empty());
}

} // namespace
