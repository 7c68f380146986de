/*
 * Checks the rocket row carrier: how many tubes it gets, which tubes are left empty as holes, what
 * it loads into the rest, and how a load is warned, fired and drawn again. Hole choices come from
 * the fixture's queued draws, so each test fixes them in advance. slots() turns the loaded rockets
 * into a set of tube indices, so the order of the rockets list does not matter. The second test
 * runs a table of tube and hole amounts and checks the counts the row settles on. It also checks
 * for a log line when an amount was changed, and where the outer tubes stand.
 */
#include "game/traps/rockets/dzTrapCarrierRocketRow.h"

#include "tests/game/traps/rockets/RocketTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using engine::Vec2;

class RocketRowTest : public tvtest::RocketTest {
protected:
    // The cart amounts arrive as floats and the row keeps them as whole counts. Move speed and
    // attack interval are fixed, so only tubes, holes and rail side vary between tests.
    dzTrapCarrierRocketRow* spawnRow(float tubes, float holes, int32_t isBottom = 0)
    {
        return static_cast<dzTrapCarrierRocketRow*>(spawn(kDzTrapTypeRocketRow,
            { { "carrierAmount", tubes }, { "carrierHolesAmount", holes }, { "objectMoveSpeed", 300.0f },
                { "carrierAttackInterval", 2.0f } },
            isBottom));
    }

    // A set of slot indices, so loads compare by which tubes are filled and not by the order of
    // the rockets.
    static std::set<int32_t> slots(const dzTrapCarrierRocketRow* row)
    {
        std::set<int32_t> loaded;
        for (const dzTrapPojectileRocket* rocket : row->rockets) {
            loaded.insert(rocket->slotIndex);
        }
        return loaded;
    }
};

TEST_F(RocketRowTest, EightTubesWithThreeHolesFireFiveFromTubesDrawnAnewEachLoad)
{
    // Patrol direction, then the holes: 1, 1 again (drawn anew), 2, 5.
    draws = { 0, 1, 1, 2, 5 };
    dzTrapCarrierRocketRow* row = spawnRow(8, 3);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(slots(row), (std::set<int32_t> { 0, 3, 4, 6, 7 }));
    for (const dzTrapPojectileRocket* rocket : row->rockets) {
        EXPECT_FALSE(rocket->heatSeeking);
        EXPECT_EQ(rocket->getTag(), kDzTrapTypeRocket);
        EXPECT_FLOAT_EQ(rocket->lifeDuration, 10.0f);
    }

    stepUntilPhase(row, kDzCarrierWarning);
    EXPECT_EQ(countPlayed("event:/Traps/rocket/charge"), 1);
    // During the warning, a hole's tube body has green 255 and a loaded tube's body has green 0.
    // Each body is tagged 100 plus its tube index.
    for (int32_t tube = 0; tube < 8; ++tube) {
        auto* body = static_cast<engine::Sprite*>(row->getChildByTag(100 + tube));
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->getColor().g, row->isHole(tube) ? 255 : 0) << tube;
    }
    // Each loaded rocket hangs 45 below its tube on the top rail.
    const dzTrapPojectileRocket* first = row->rockets.front();
    EXPECT_NEAR(first->getPositionX(), row->getPositionX() + row->tubeOffset(first->slotIndex), 1e-3);
    EXPECT_NEAR(first->getPositionY(), row->getPositionY() - 45.0f, 1e-3);

    stepUntilPhase(row, kDzCarrierRecover);
    EXPECT_TRUE(row->rockets.empty());
    // All five fired rockets wait in the controller's pending list after the attack, and each one
    // plays its own travel sound.
    EXPECT_EQ(entityWorld->trapsController.pendingObjects.size(), 5u);
    EXPECT_EQ(countPlayed("event:/Traps/rocket/travel"), 5);

    // The reload uses no patrol draw. Holes 0, 7 and 3 leave tubes 1, 2, 4, 5 and 6, so none of
    // the first load's holes carries over.
    draws = { 0, 7, 3 };
    stepUntilPhase(row, kDzCarrierIdle);
    EXPECT_EQ(slots(row), (std::set<int32_t> { 1, 2, 4, 5, 6 }));
}

TEST_F(RocketRowTest, TubeAndHoleCountsAreKeptDrawable)
{
    struct Case {
        float tubes;
        float holes;
        int32_t tubeCount;
        int32_t holeCount;
        bool logged;
    };
    // Tubes are raised to at least 1. Holes are kept at 0 or more, at most one less than the
    // tubes, and at most 20. So 4 tubes with 4 holes keeps 3 holes, and 30 tubes with 25 holes
    // keeps 20. Every case that changed a value logs the cart 11 line.
    const Case cases[] = {
        { 8, 3, 8, 3, false },
        { 1, 0, 1, 0, false },
        { 1, 1, 1, 0, true },
        { 0, 0, 1, 0, true },
        { 4, 4, 4, 3, true },
        { 30, 25, 30, 20, true },
        { 5, -2, 5, 0, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tubes << " tubes, " << c.holes << " holes");
        tvtest::LogCapture log;
        dzTrapCarrierRocketRow* row = spawnRow(c.tubes, c.holes);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->tubeCount, c.tubeCount);
        EXPECT_EQ(row->holeCount, c.holeCount);
        EXPECT_EQ(row->rockets.size(), static_cast<size_t>(c.tubeCount - c.holeCount));
        EXPECT_EQ(log.count("dzTrapCarrierRocketRow: cart 11") > 0, c.logged);
        if (c.tubeCount == 1) {
            EXPECT_FLOAT_EQ(row->tubeOffset(0), 0.0f) << "a single tube stands in the middle";
            EXPECT_NEAR(row->rockets.front()->getPositionX(), row->getPositionX(), 1e-3);
        } else {
            // With two or more tubes, the outer tubes stand 405 either side of the centre whatever
            // the count.
            EXPECT_FLOAT_EQ(row->tubeOffset(0), -405.0f);
            EXPECT_FLOAT_EQ(row->tubeOffset(c.tubeCount - 1), 405.0f);
        }
        // Removed so the next case's row does not share the layer with this one.
        row->removeFromParent();
    }
}

} // namespace
