/*
 * Tests how a lightning carrier picks platform targets, draws its bolt, kills players and destroys
 * platforms. The fixture fills the grid with platform value 4 at chosen indexes and feeds random
 * draws: the first sets the patrol direction and the next picks the target among the platform
 * cells listed in valueCells[4], or a column when there are none. Each bolt records its target in
 * struckCells, writes 1 into the destroyed cells, and the carrier puts those cells back to 4 when
 * it leaves the scene. Once every platform has been struck, bolts run full length.
 */
#include "game/traps/lightning/dzTrapCarrierLightning.h"

#include "game/app/registry/dzAssetRegistration.h"
#include "game/arena/player/gbxPlayer.h"
#include "tests/game/traps/TrapTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A fast carrier reaches its target within a step or two, so these tests mostly measure the attack
// timing.
const std::map<std::string, float> kCart = {
    { "carrierMoveSpeed", 2000.0f },
    { "carrierAttackInterval", 1.5f },
};

class LightningTest : public tvtest::TrapTest {
protected:
    void SetUp() override
    {
        TrapTest::SetUp();
        registerGameAnimations();
    }

    // Platform cells (value 4) at the indexes; the rest stays 0. (A new
    // carrier's first random draw picks its patrol direction, the next its
    // target.)
    void platforms(const std::vector<int32_t>& indexes)
    {
        std::vector<int32_t> values(static_cast<size_t>(grid.cols * grid.rows), 0);
        for (int32_t index : indexes) {
            values[static_cast<size_t>(index)] = 4;
        }
        grid.setCells(values.data());
    }

    dzTrapCarrierLightning* spawnLightning(int32_t isBottom = 0)
    {
        return static_cast<dzTrapCarrierLightning*>(spawn(kDzTrapTypeLightning, kCart, isBottom));
    }

    // Steps through one whole bolt: until the attack, then back to idle.
    void bolt(dzTrapCarrierLightning* lightning)
    {
        stepUntilPhase(lightning, kDzCarrierAttack, 2000);
        stepUntilPhase(lightning, kDzCarrierIdle);
    }

    // Cells are indexed row by row: column plus row times the column count.
    int32_t cell(int32_t col, int32_t row) const { return col + row * grid.cols; }
    int32_t value(int32_t index) const { return grid.cells[static_cast<size_t>(index)]; }
};

TEST_F(LightningTest, WithoutPlatformsEveryBoltRunsFullLengthAtABottomRowColumnAndDestroysNothing)
{
    platforms({});
    // With no platforms, draw 37 picks a column on row 0 (37 mod 30 = 7), and draw 5 picks the
    // next target once the bolt is over.
    draws = { 0, 37, 5 };
    dzTrapCarrierLightning* lightning = spawnLightning();
    EXPECT_TRUE(lightning->farTarget);
    EXPECT_EQ(lightning->targetCell, 7) << "37 mod 30 columns, row 0";
    EXPECT_EQ(lightning->platformCells, nullptr);

    stepUntilPhase(lightning, kDzCarrierAttack, 2000);
    EXPECT_FLOAT_EQ(lightning->getPositionX(), grid.getCellCenter(7).x);
    for (engine::Node* child : lightning->getChildren()) {
        EXPECT_TRUE(child->isVisible()) << "segment " << child->getTag();
    }
    EXPECT_EQ(countPlayed("event:/Traps/lightning/charge"), 1);
    EXPECT_EQ(countPlayed("event:/Traps/lightning/shoot"), 1);
    // A player standing just above the floor under the target column dies, which shows the bolt
    // reaches full length.
    gbxPlayer* player = addPlayer(0, grid.getCellCenter(7).x, 40.0f);
    step();
    EXPECT_TRUE(player->removed) << "a full-length bolt reaches the floor";
    EXPECT_EQ(player->lastDeathCause, kDzTrapTypeLightning);

    stepUntilPhase(lightning, kDzCarrierIdle);
    EXPECT_EQ(lightning->targetCell, 5);
    EXPECT_EQ(countPlayed("event:/Traps/lightning/destroy"), 0);
    EXPECT_TRUE(shakes.empty());
    // The grid must still be all zeros, since a bolt destroys nothing without platforms.
    for (int32_t v : grid.cells) {
        ASSERT_EQ(v, 0);
    }
}

TEST_F(LightningTest, TheTargetIsThePlatformNearestTheRailInThePickedColumn)
{
    struct Case {
        int32_t isBottom;
        int32_t pickedRow;
        int32_t targetRow;
    };
    // Platforms sit in column 4 at rows 3, 8 and 12; the picked row only chooses the column. On
    // the top rail the carrier targets row 12 and on the bottom rail row 3, the platform nearest
    // its rail.
    const Case cases[] = { { 0, 3, 12 }, { 0, 12, 12 }, { 1, 12, 3 }, { 1, 8, 3 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bottom " << c.isBottom << " picked row " << c.pickedRow);
        platforms({ cell(4, 3), cell(4, 8), cell(4, 12) });
        const std::vector<int32_t>& listed = grid.valueCells[4];
        // The second draw is the picked cell's index in the platform list, so the carrier's random
        // pick lands on it.
        draws = { 0,
            static_cast<int>(
                std::find(listed.begin(), listed.end(), cell(4, c.pickedRow)) - listed.begin()) };
        dzTrapCarrierLightning* lightning = spawnLightning(c.isBottom);
        EXPECT_EQ(lightning->targetCell, cell(4, c.targetRow));
        EXPECT_EQ(lightning->struckCells, std::vector<int32_t> { cell(4, c.targetRow) });
        EXPECT_FALSE(lightning->farTarget);
        EXPECT_FLOAT_EQ(lightning->targetPosition.y, grid.getCellCenter(cell(4, c.targetRow)).y);
        lightning->setRemoved(true);
        step();
    }
}

TEST_F(LightningTest, ABoltDestroysTheTargetAndItsRightNeighbourElseItsLeftNeverBoth)
{
    struct Case {
        int32_t target;
        std::vector<int32_t> destroyed;
    };
    // Platforms at columns 10, 11, 12 of row 5 and column 20 alone.
    const Case cases[] = {
        { 10, { 10, 11 } },
        { 11, { 11, 12 } },
        { 12, { 11, 12 } },
        { 20, { 20 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        platforms({ cell(10, 5), cell(11, 5), cell(12, 5), cell(20, 5) });
        const std::vector<int32_t>& listed = grid.valueCells[4];
        draws = { 0,
            static_cast<int>(std::find(listed.begin(), listed.end(), cell(c.target, 5)) - listed.begin()) };
        shakes.clear();
        played.clear();
        dzTrapCarrierLightning* lightning = spawnLightning();
        bolt(lightning);
        for (int32_t col : { 9, 10, 11, 12, 13, 20 }) {
            const bool destroyed
                = std::find(c.destroyed.begin(), c.destroyed.end(), col) != c.destroyed.end();
            const bool platform = col != 9 && col != 13;
            // Destroyed cells read 1, untouched platforms 4 and the empty columns 9 and 13 stay 0.
            EXPECT_EQ(value(cell(col, 5)), destroyed ? 1 : platform ? 4 : 0) << "column " << col;
        }
        EXPECT_EQ(countPlayed("event:/Traps/lightning/destroy"), 1);
        ASSERT_EQ(shakes.size(), 1u);
        EXPECT_FLOAT_EQ(shakes[0].first, 0.8f);

        // Retaining keeps the carrier alive after removeFromParent, so the grid can be checked
        // once it has left the scene and restored its struck cells.
        lightning->retain();
        lightning->removeFromParent();
        for (int32_t col : { 10, 11, 12, 20 }) {
            EXPECT_EQ(value(cell(col, 5)), 4) << "back on exit, column " << col;
        }
        lightning->release();
        step();
    }
}

TEST_F(LightningTest, APlayerBetweenCarrierAndPlatformDiesOneBeyondItLives)
{
    platforms({ cell(10, 5) });
    dzTrapCarrierLightning* lightning = spawnLightning();
    stepUntilPhase(lightning, kDzCarrierAttack, 2000);
    const float x = grid.getCellCenter(cell(10, 5)).x;
    // The platform at row 5 lies between the two players; only the one on the rail side of it is
    // in the beam.
    gbxPlayer* between = addPlayer(0, x, 400.0f);
    gbxPlayer* beyond = addPlayer(1, x, 80.0f);
    step();
    EXPECT_TRUE(between->removed);
    EXPECT_FALSE(beyond->removed);
    int visible = 0;
    for (engine::Node* child : lightning->getChildren()) {
        visible += child->isVisible() ? 1 : 0;
    }
    // The platform on row 5 gives a reach of 4 × 32 = 128, so (544 − 128 − 64) / 32 = 11 segments
    // plus the start piece make 12 visible children.
    EXPECT_EQ(visible, (544 - 4 * 32 - 64) / 32 + 1) << "the beam ends at the platform";
}

TEST_F(LightningTest, TheIdleClockRunsOnTheWayInSoTheFirstWarningComesOnTime)
{
    // The way in takes 40 steps; at 2000 px/s the carrier stands over its
    // target a step later. The warning is due once the clock passes the
    // interval less the 1.2 s warning.
    for (float interval : { 2.0f, 3.0f }) {
        SCOPED_TRACE(interval);
        platforms({ cell(10, 5) });
        dzTrapCarrierLightning* lightning = static_cast<dzTrapCarrierLightning*>(
            spawn(kDzTrapTypeLightning, { { "carrierMoveSpeed", 2000.0f }, { "carrierAttackInterval", interval } }, 0));
        const int steps = stepUntilPhase(lightning, kDzCarrierWarning);
        // The warning falls due after interval − 1.2 s, at 60 steps a second: ceil(0.8 × 60) = 48
        // steps for 2 s and 108 for 3 s, with two steps of slack allowed.
        const int due = static_cast<int>(std::ceil((interval - 1.2f) * 60.0f));
        EXPECT_GE(steps, due);
        EXPECT_LE(steps, due + 2);
        lightning->setRemoved(true);
        step();
    }
}

TEST_F(LightningTest, TheStartPieceShowsForATargetNearTheRail)
{
    struct Case {
        int32_t isBottom;
        int32_t row;
        int visible;
    };
    // Bottom rail: reach (row - 1) x 32, n = (reach - 64) / 32; top rail: n = (544 - reach - 64) / 32.
    const Case cases[] = {
        { 1, 0, 1 },
        { 1, 2, 1 },
        { 1, 3, 1 },
        { 1, 5, 3 },
        { 0, 19, 1 },
        { 0, 17, 1 },
        { 0, 16, 1 },
        { 0, 14, 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bottom " << c.isBottom << " row " << c.row);
        platforms({ cell(10, c.row) });
        dzTrapCarrierLightning* lightning = spawnLightning(c.isBottom);
        stepUntilPhase(lightning, kDzCarrierAttack, 2000);
        int visible = 0;
        for (engine::Node* child : lightning->getChildren()) {
            visible += child->isVisible() ? 1 : 0;
        }
        EXPECT_EQ(visible, c.visible);
        // The child tagged 0 is the start piece, which must show in every case.
        EXPECT_TRUE(lightning->getChildByTag(0)->isVisible());
        lightning->setRemoved(true);
        step();
    }
}

TEST_F(LightningTest, OnceEveryPlatformIsStruckBoltsRunFullLengthAndDestroyNothingMore)
{
    // Two platforms, each alone in its row, so each bolt destroys exactly one; after two bolts
    // nothing is left to target.
    platforms({ cell(3, 5), cell(20, 5) });
    dzTrapCarrierLightning* lightning = spawnLightning();
    bolt(lightning);
    bolt(lightning);
    EXPECT_EQ(value(cell(3, 5)), 1);
    EXPECT_EQ(value(cell(20, 5)), 1);
    EXPECT_TRUE(lightning->farTarget);
    EXPECT_EQ(countPlayed("event:/Traps/lightning/destroy"), 2);
    bolt(lightning);
    bolt(lightning);
    // Later bolts run full length, add no destroy sounds and add nothing to struckCells.
    EXPECT_EQ(countPlayed("event:/Traps/lightning/destroy"), 2);
    EXPECT_EQ(lightning->struckCells.size(), 2u);
}

} // namespace
