/*
 * Checks the falling obstacle: its body and frame by variant, landing on a platform, marking the
 * cells it covers as solid and giving them back when removed. drop queues the variant in the
 * fixture's random draws before creating the obstacle, because creation takes its variant from the
 * next draw. fallUntilLanded runs physics until landed turns 1. On landing the obstacle drops its
 * physics body, records its coveredCells, sets them solid and shakes the screen once.
 */
#include "game/traps/obstacles/dzTrapPojectileObstacle.h"

#include "game/arena/physics/gbxMovableObject.h"
#include "tests/game/traps/TrapTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using engine::Vec2;

constexpr int32_t kCols = 30;

int32_t cellIndex(int32_t col, int32_t row)
{
    return row * kCols + col;
}

class ObstacleTest : public tvtest::TrapTest {
protected:
    // A released obstacle of the variant at the point, listed in the entity
    // world.
    dzTrapPojectileObstacle* drop(int32_t variant, Vec2 at)
    {
        // Must be queued before create, which draws the variant.
        draws.push_back(variant);
        dzTrapPojectileObstacle* obstacle = dzTrapPojectileObstacle::create(at, Vec2(0.0f, -1.0f), &world);
        EXPECT_NE(obstacle, nullptr);
        entityWorld->trapsController.addTrapObject(obstacle, 44);
        obstacle->setActive(true);
        entityWorld->trapsController.trackTrapObject(obstacle);
        return obstacle;
    }

    bool fallUntilLanded(const dzTrapPojectileObstacle* obstacle, int limit = 240)
    {
        // landed stays 0 while falling and is 1 once it rests on a platform.
        for (int i = 0; i < limit && obstacle->landed == 0; ++i) {
            physicsStep();
        }
        return obstacle->landed == 1;
    }

    int32_t cellAt(int32_t col, int32_t row) const
    {
        return grid.cells[static_cast<size_t>(cellIndex(col, row))];
    }
};

TEST_F(ObstacleTest, EachVariantCoversItsCellsWhenCentredOnAColumnEdge)
{
    // A full solid floor on row 2, so the obstacle lands in row 3 wherever it falls.
    solidRow(2, 0, kCols - 1);
    struct Case {
        int32_t variant;
        const char* frame;
        Vec2 body;
        std::vector<int32_t> cells;
    };
    // x 320 is the edge between columns 9 and 10, so even the 31-wide variant 0 covers two cells;
    // the 64-high variant 2 also reaches row 4.
    const Case cases[] = {
        { 0, "TVL_Obstacle_01.png", { 31.0f, 32.0f }, { cellIndex(9, 3), cellIndex(10, 3) } },
        { 1, "TVL_Obstacle_03.png", { 62.0f, 32.0f }, { cellIndex(9, 3), cellIndex(10, 3) } },
        { 2, "TVL_Obstacle_05.png", { 62.0f, 64.0f },
            { cellIndex(9, 3), cellIndex(9, 4), cellIndex(10, 3), cellIndex(10, 4) } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        shakes.clear();
        EXPECT_STREQ(dzTrapPojectileObstacle::frameOf(c.variant), c.frame);
        dzTrapPojectileObstacle* obstacle = drop(c.variant, Vec2(320.0f, 400.0f));
        ASSERT_NE(obstacle, nullptr);
        EXPECT_EQ(obstacle->variant, c.variant);
        EXPECT_EQ(obstacle->getTag(), dzTrapPojectileObstacle::kObstacleTag);
        EXPECT_TRUE(obstacle->body->box.halfSize.equals(c.body * 0.5f));
        ASSERT_TRUE(fallUntilLanded(obstacle));
        EXPECT_EQ(obstacle->coveredCells, c.cells);
        for (const int32_t index : c.cells) {
            EXPECT_EQ(grid.cells[static_cast<size_t>(index)], kGbxCellSolid);
        }
        // A landed obstacle has no physics body; from then on it is only solid cells in the grid.
        EXPECT_EQ(obstacle->body, nullptr);
        ASSERT_EQ(shakes.size(), 1u);
        EXPECT_FLOAT_EQ(shakes[0].first, 0.7f);
        // One shake of 0.7 with 20 as its second value, and no more during the 30 steps that
        // follow.
        EXPECT_EQ(shakes[0].second, 20);
        // It stays put, solid, until it goes; then the cells are empty again.
        for (int i = 0; i < 30; ++i) {
            physicsStep();
        }
        EXPECT_FALSE(obstacle->removed);
        obstacle->setRemoved(true);
        step();
        for (const int32_t index : c.cells) {
            EXPECT_EQ(grid.cells[static_cast<size_t>(index)], 0);
        }
    }
}

TEST_F(ObstacleTest, APlayerWhereItLandsIsNotHurt)
{
    solidRow(2, 5, 15);
    // The player stands where the block comes to rest; with its body off it stays there.
    gbxPlayer* player = addPlayer(0, 320.0f, 120.0f);
    player->body->active = false;
    dzTrapPojectileObstacle* obstacle = drop(2, Vec2(320.0f, 300.0f));
    ASSERT_TRUE(fallUntilLanded(obstacle));
    for (int i = 0; i < 10; ++i) {
        physicsStep();
    }
    EXPECT_FALSE(player->removed);
    // Landing neither kills the player nor makes it overlap the obstacle.
    EXPECT_FALSE(obstacle->overlaps(player));
    EXPECT_EQ(cellAt(10, 3), kGbxCellSolid);
}

TEST_F(ObstacleTest, GivesBackTheOldValuesOnlyWhereItsOwnPlatformStillStands)
{
    solidRow(2, 5, 15);
    // Over the floor: a cloud, an exploded cell and a cell another trap will
    // break while the obstacle stands.
    grid.cells[static_cast<size_t>(cellIndex(9, 3))] = kGbxCellCloud;
    // (9, 3) holds a cloud and (10, 3) holds 1 before the drop; both get covered.
    grid.cells[static_cast<size_t>(cellIndex(10, 3))] = 1;
    dzTrapPojectileObstacle* obstacle = drop(2, Vec2(320.0f, 400.0f));
    ASSERT_TRUE(fallUntilLanded(obstacle));
    ASSERT_EQ(obstacle->coveredCells.size(), 4u);
    // The block falls through the cloud and the exploded cell onto row 2.
    EXPECT_EQ(cellAt(9, 3), kGbxCellSolid);
    EXPECT_EQ(cellAt(10, 3), kGbxCellSolid);
    // Another trap sets (10, 4) to 1 while the obstacle stands there.
    grid.setCellValue(1, cellIndex(10, 4));

    obstacle->setRemoved(true);
    step();
    EXPECT_EQ(obstacle->getParent(), nullptr);
    EXPECT_EQ(cellAt(9, 3), kGbxCellCloud);
    EXPECT_EQ(cellAt(10, 3), 1);
    EXPECT_EQ(cellAt(9, 4), 0);
    // On removal (9, 3) and (10, 3) get their values from before the landing back, (9, 4) goes
    // back to 0, and (10, 4) keeps the 1 set while the obstacle stood.
    EXPECT_EQ(cellAt(10, 4), 1);
    // The floor under it was never covered.
    EXPECT_EQ(cellAt(9, 2), kGbxCellSolid);
}

TEST_F(ObstacleTest, FallsOutOfTheArenaWithoutAPlatform)
{
    dzTrapPojectileObstacle* obstacle = drop(0, Vec2(320.0f, 200.0f));
    // Retained so its parent can be checked after the scene drops it.
    obstacle->retain();
    for (int i = 0; i < 120 && obstacle->getParent(); ++i) {
        physicsStep();
    }
    EXPECT_EQ(obstacle->getParent(), nullptr);
    EXPECT_EQ(obstacle->landed, 0);
    // An obstacle that never landed leaves every grid cell at 0.
    EXPECT_TRUE(std::all_of(grid.cells.begin(), grid.cells.end(), [](int32_t v) { return v == 0; }));
    obstacle->release();
}

} // namespace
