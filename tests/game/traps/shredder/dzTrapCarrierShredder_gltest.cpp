/*
 * Checks the shredder carrier. It picks positions along its rail from the level's cell list, in
 * random order and without repeats, and fires in place when the list is empty. It also charges,
 * then launches a held blade that flies on by itself. SetUp gives the entity world a list of three
 * top-rail cells and an empty bottom list, and draws queues the random picks.
 */
#include "game/traps/shredder/dzTrapCarrierShredder.h"

#include "game/arena/physics/gbxMovableObject.h"
#include "game/traps/shredder/dzTrapPojectileShredder.h"
#include "tests/game/traps/AnimatedTrapTest.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using engine::Vec2;

// Cells per row. cellIndex turns a column and row into the index used in the lists.
constexpr int32_t kCols = 30;

int32_t cellIndex(int32_t col, int32_t row)
{
    return row * kCols + col;
}

class ShredderTest : public tvtest::AnimatedTrapTest {
protected:
    void SetUp() override
    {
        AnimatedTrapTest::SetUp();
        entityWorld->shredderCellsTop = &topCells;
        entityWorld->shredderCellsBottom = &bottomCells;
    }

    dzTrapCarrierShredder* spawnShredder(int32_t isBottom, int32_t level = 0)
    {
        return static_cast<dzTrapCarrierShredder*>(spawn(kDzTrapTypeSun,
            { { "carrierMoveSpeed", 300.0f }, { "carrierAttackInterval", 2.0f },
                { "objectShootSpeed", 700.0f }, { "objectInitializeDuration", 0.5f },
                { "objectRotationSpeed", 90.0f } },
            isBottom, level));
    }

    dzTrapPojectileShredder* held(const dzTrapCarrierShredder* shredder) const
    {
        return static_cast<dzTrapPojectileShredder*>(shredder->heldObject);
    }

    // Three top-rail positions in row 19, at columns 3, 10 and 20. The bottom rail gets none.
    std::vector<int32_t> topCells { cellIndex(3, 19), cellIndex(10, 19), cellIndex(20, 19) };
    std::vector<int32_t> bottomCells;
};

TEST_F(ShredderTest, VisitsTheRailsPositionsInRandomOrderWithoutRepeats)
{
    // The patrol direction takes the first draw; the first choice happens on
    // entering: 1 of 3 (column 10).
    draws = { 0, 1 };
    dzTrapCarrierShredder* shredder = spawnShredder(0);
    ASSERT_NE(shredder, nullptr);
    EXPECT_TRUE(shredder->fixedTarget);
    EXPECT_EQ(shredder->motion, kDzCarrierFollow);
    // Column 10 gives x = 10 * 32 + 16 = 336. The target y is 320 in every case shown.
    EXPECT_TRUE(shredder->targetPosition.equals(Vec2(336.0f, 320.0f)));
    // 4 of the 2 left is the second (column 20), then 0 of 1 (column 3); the
    // next pass starts over from the level's list.
    const struct {
        int draw;
        float x;
        size_t left;
    } choices[] = { { 5, 656.0f, 1 }, { 7, 112.0f, 0 }, { 2, 656.0f, 2 } };
    for (const auto& choice : choices) {
        draws = { choice.draw };
        shredder->chooseTarget();
        EXPECT_FLOAT_EQ(shredder->targetX, choice.x);
        EXPECT_TRUE(shredder->targetPosition.equals(Vec2(choice.x, 320.0f)));
        EXPECT_EQ(shredder->remainingPositions.size(), choice.left);
    }
}

TEST_F(ShredderTest, ARailWithoutPositionsFiresInPlace)
{
    dzTrapCarrierShredder* shredder = spawnShredder(1);
    ASSERT_NE(shredder, nullptr);
    EXPECT_FLOAT_EQ(shredder->getRotation(), 180.0f);
    // With no positions, the target stays at the centre, x 480 and y 320. The blade fires there
    // and the next target stays there too.
    EXPECT_TRUE(shredder->targetPosition.equals(Vec2(480.0f, 320.0f)));
    dzTrapPojectileShredder* blade = held(shredder);
    ASSERT_NE(blade, nullptr);
    stepUntilPhase(shredder, kDzCarrierRecover, 900);
    EXPECT_TRUE(blade->active);
    EXPECT_FLOAT_EQ(blade->getPositionX(), 480.0f);
    stepUntilPhase(shredder, kDzCarrierIdle);
    EXPECT_FLOAT_EQ(shredder->targetPosition.x, 480.0f);
    EXPECT_NE(held(shredder), nullptr);
    EXPECT_NE(held(shredder), blade);
}

TEST_F(ShredderTest, ChargesThenLaunchesItsHeldBladeAcrossTheArena)
{
    for (const int32_t isBottom : { 0, 1 }) {
        SCOPED_TRACE(isBottom);
        played.clear();
        dzTrapCarrierShredder* shredder = spawnShredder(isBottom, 2);
        ASSERT_NE(shredder, nullptr);
        EXPECT_FLOAT_EQ(shredder->warningDuration, 0.6f);
        // Level 2 warns for 0.6 and idles for the rest of the 2 second interval.
        EXPECT_FLOAT_EQ(shredder->idleDuration, 1.4f);
        EXPECT_FLOAT_EQ(shredder->recoverDuration, 0.5f);
        dzTrapPojectileShredder* blade = held(shredder);
        ASSERT_NE(blade, nullptr);
        EXPECT_EQ(blade->getLocalZOrder(), dzTrapCarrierShredder::kBladeZ);
        EXPECT_FLOAT_EQ(blade->shootSpeed, 700.0f);
        EXPECT_FLOAT_EQ(blade->spinUpTime, 0.5f);
        EXPECT_FLOAT_EQ(blade->rollingSpeed, 90.0f);
        // The blade points down on the top rail and up on the bottom rail.
        const float side = isBottom == 1 ? 1.0f : -1.0f;
        EXPECT_TRUE(blade->direction.equals(Vec2(0.0f, side)));
        step();
        // After one step the held blade sits 60 from the carrier along that direction.
        EXPECT_TRUE(blade->getPosition().equals(shredder->getPosition() + Vec2(0.0f, 60.0f * side)));

        stepUntilPhase(shredder, kDzCarrierWarning, 900);
        EXPECT_EQ(countPlayed("event:/Traps/shredder/charge"), 1);
        EXPECT_FALSE(blade->active);
        stepUntilPhase(shredder, kDzCarrierRecover);
        EXPECT_EQ(shredder->heldObject, nullptr);
        EXPECT_TRUE(blade->active);
        EXPECT_TRUE(blade->body->active);
        EXPECT_EQ(blade->ownerCarrier, shredder);
        // It flies on by itself now.
        const float y = blade->getPositionY();
        physicsStep();
        physicsStep();
        // Two physics steps at 700 a second move the blade 700 * 2 / 60, about 23.3, along its
        // direction.
        EXPECT_NEAR(blade->getPositionY(), y + side * 700.0f * 2.0f / 60.0f, 0.01f);
        // Both are removed so the second rail's case starts with an empty arena.
        shredder->setRemoved(true);
        blade->setRemoved(true);
        step();
    }
}

} // namespace
