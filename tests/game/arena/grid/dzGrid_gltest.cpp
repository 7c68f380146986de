#include "game/arena/grid/dzGrid.h"

#include "game/arena/grid/dzGridCell.h"
#include "tests/game/arena/grid/GridTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using tvtest::GridTest;

// -1 stands for a cell with no tile, so a missing tile shows up in the comparison.
std::vector<int32_t> tileTypes(const dzGrid& grid, const std::vector<int32_t>& indexes)
{
    std::vector<int32_t> types;
    for (int32_t index : indexes) {
        const dzGridCell* tile = grid.getTile(index);
        types.push_back(tile ? tile->tileType : -1);
    }
    return types;
}

TEST_F(GridTest, TilesAreEndsAndAlternatingMiddlesOfTheirRun)
{
    struct Case {
        const char* name;
        std::vector<int32_t> cells;
        std::vector<int32_t> types;
    };
    // A lone cell is a right end, a longer run has ends with middles alternating A and B from the
    // left; the full row checks only its ends.
    const Case cases[] = {
        { "lone cell", rowRun(2, 5, 5), { kDzTileRightEnd } },
        { "pair", rowRun(2, 5, 6), { kDzTileLeftEnd, kDzTileRightEnd } },
        { "run of five", rowRun(2, 5, 9),
            { kDzTileLeftEnd, kDzTileMiddleA, kDzTileMiddleB, kDzTileMiddleA, kDzTileRightEnd } },
        { "against both edges", rowRun(0, 0, 29), {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setPlatforms(c.cells);
        const std::vector<int32_t> types = tileTypes(*grid, c.cells);
        // An empty expectation skips the exact comparison and leaves only the end checks below.
        if (!c.types.empty()) {
            EXPECT_EQ(types, c.types);
        }
        EXPECT_EQ(types.front(), c.cells.size() == 1 ? kDzTileRightEnd : kDzTileLeftEnd);
        EXPECT_EQ(types.back(), kDzTileRightEnd);
        for (int32_t index : c.cells) {
            ASSERT_NE(grid->getTile(index), nullptr);
            EXPECT_EQ(grid->getTile(index)->getParent(), layer);
            EXPECT_TRUE(grid->getTile(index)->getPosition().equals(grid->getCellCenter(index)));
        }
    }
    // A rebuild drops the tiles of the previous level.
    setPlatforms({ 1 });
    // Cell 5 of row 0 was a tile of the previous case and is gone after the rebuild.
    EXPECT_EQ(grid->getTile(rowRun(0, 0, 29)[5]), nullptr);
    // The single new cell forms the one run left.
    EXPECT_EQ(grid->tilesByRun.size(), 1u);
}

TEST_F(GridTest, LevelListsWriteOnlyCloudsAndPlatformsInsideTheGrid)
{
    // Values 6 and 7 are not written, nor are 600 and -1, which lie outside the 600 cells.
    grid->setCellsFromLevel({ { 2, { 10 } }, { 3, { 11, 600, -1 } }, { 4, { 12 } }, { 6, { 13 } }, { 7, { 14 } } });
    EXPECT_EQ(grid->cells[10], 2);
    EXPECT_EQ(grid->cells[11], 3);
    EXPECT_EQ(grid->cells[12], 4);
    EXPECT_EQ(grid->cells[13], 0);
    EXPECT_EQ(grid->cells[14], 0);
    EXPECT_EQ(grid->cells.size(), 600u);
    // A cloud cell gets a hidden cloud sprite at z order 45 and no tile.
    EXPECT_EQ(grid->clouds.size(), 1u);
    EXPECT_EQ(grid->clouds[0]->getLocalZOrder(), 45);
    EXPECT_FALSE(grid->clouds[0]->isVisible());
    EXPECT_EQ(grid->getTile(10), nullptr);
    EXPECT_NE(grid->getTile(11), nullptr);
    EXPECT_NE(grid->getTile(12), nullptr);
}

TEST_F(GridTest, SetCellValueOutsideTheGridIsDropped)
{
    setPlatforms(rowRun(0, 0, 2));
    const std::vector<int32_t> before = grid->cells;
    // Both indexes are outside 0 to 599, so neither the cells nor the destroyed list change.
    grid->setCellValue(1, 600);
    grid->setCellValue(1, -1);
    EXPECT_EQ(grid->cells, before);
    EXPECT_TRUE(destroyed.empty());
}

TEST_F(GridTest, ExplodingSendsTheEventOnceAndBurnsTheEdgesTowardPlatforms)
{
    // Left end 60, middle 61, right end 62.
    setPlatforms(rowRun(2, 0, 2));
    dzGridCell* left = grid->getTile(60);
    dzGridCell* middle = grid->getTile(61);
    dzGridCell* right = grid->getTile(62);

    grid->setCellValue(1, 61);
    // The second explosion of the same cell sends no second event and plays no second animation.
    grid->setCellValue(1, 61);
    EXPECT_EQ(destroyed, (std::vector<int32_t> { 61 }));
    EXPECT_TRUE(middle->burnedLeft->isVisible());
    EXPECT_TRUE(middle->burnedRight->isVisible());
    EXPECT_EQ(plays("TVL_platform_explode"), 1);

    // The right end explodes beside an exploded cell: no edge of its own, and
    // the neighbour's facing edge goes.
    grid->setCellValue(1, 62);
    EXPECT_EQ(destroyed, (std::vector<int32_t> { 61, 62 }));
    EXPECT_FALSE(right->burnedLeft->isVisible());
    EXPECT_FALSE(middle->burnedRight->isVisible());
    EXPECT_TRUE(middle->burnedLeft->isVisible());

    // Cleared silently, on the explosion's last frame.
    grid->setCellValue(0, 60);
    EXPECT_EQ(destroyed.size(), 2u);
    EXPECT_FALSE(left->burnedLeft->isVisible());
    auto* lastFrame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("TVL_platform_explosion_009.png");
    EXPECT_TRUE(left->tile->isFrameDisplayed(lastFrame));

    // Restored: lit again with its edges hidden.
    grid->setCellValue(3, 61);
    EXPECT_FALSE(middle->burnedLeft->isVisible());
    auto* lit = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("TVL_platform_middle_0_on.png");
    EXPECT_TRUE(middle->tile->isFrameDisplayed(lit));
}

TEST_F(GridTest, FlashLightsOnlyRemainingPlatforms)
{
    setPlatforms(rowRun(2, 0, 4));
    grid->setCellValue(1, 61);
    grid->setCellValue(0, 62);
    played.clear();
    // 61 is exploded and 62 cleared, so of the run 60 to 64 only 60, 63 and 64 are still
    // platforms; each flash sprite's parent is its cell.
    dispatcher()->dispatchCustomEvent("event_flash_grid_lights");
    std::vector<int32_t> flashed;
    for (const auto& [sprite, name] : played) {
        flashed.push_back(static_cast<dzGridCell*>(sprite->getParent())->index);
    }
    std::sort(flashed.begin(), flashed.end());
    EXPECT_EQ(flashed, (std::vector<int32_t> { 60, 63, 64 }));
    // Cell 60 is the left end and 64 the right end, so each end animation plays once.
    EXPECT_EQ(plays("TVL_platform_flash_left"), 1);
    EXPECT_EQ(plays("TVL_platform_flash_right"), 1);
}

TEST_F(GridTest, WaveShakesAndRunsAlongThePlatformUntilAGap)
{
    struct Case {
        const char* name;
        std::vector<int32_t> cells;
        int32_t landed;
        int32_t firstCol;
        int32_t lastCol;
    };
    // Row 3 cols 2 to 8, then a gap at col 9, then cols 10 to 14.
    std::vector<int32_t> gapped = rowRun(3, 2, 8);
    const std::vector<int32_t> beyond = rowRun(3, 10, 14);
    gapped.insert(gapped.end(), beyond.begin(), beyond.end());
    const Case cases[] = {
        { "full width", rowRun(3, 0, 29), 90 + 12, 0, 29 },
        { "gaps on both sides", gapped, 90 + 5, 2, 8 },
        { "from a right end", gapped, 90 + 14, 10, 14 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setPlatforms(c.cells);
        std::vector<std::pair<float, int32_t>> shakes;
        // Captures every shake request so the test can check that one wave asks for exactly one.
        entityWorld->startVerticalShake = [&shakes](float duration, int32_t amplitude) {
            shakes.emplace_back(duration, amplitude);
        };
        std::vector<int32_t> reached;
        grid->platformWave(c.landed, [&reached](int32_t index) { reached.push_back(index); });
        EXPECT_EQ(shakes, (std::vector<std::pair<float, int32_t>> { { 0.6f, 20 } }));
        // The landed tile peaks first.
        run(0.07f);
        ASSERT_FALSE(reached.empty());
        EXPECT_EQ(reached.front(), c.landed);
        // By now the wave has spread both ways from the landed cell and stopped at the gap or the
        // grid's edge; the landed tile ends at scale 2.
        run(1.4f);
        std::sort(reached.begin(), reached.end());
        EXPECT_EQ(reached, rowRun(3, c.firstCol, c.lastCol));
        EXPECT_FLOAT_EQ(grid->getTile(c.landed)->getScale(), 2.0f);
    }
}

TEST_F(GridTest, CloudsPopUpOnceWhenShownTwice)
{
    grid->setCellsFromLevel({ { 2, { 40, 41 } } });
    int draws = 0;
    // Draws 9 and then 10, one per cloud.
    dzArenaServices::get().random = [&draws] { return 9 + draws++; };
    grid->setCloudsVisible(true);
    grid->setCloudsVisible(true);
    // Two draws for two clouds over both calls: showing clouds already shown starts no new pop-up.
    EXPECT_EQ(draws, 2);
    EXPECT_TRUE(grid->clouds[0]->isVisible());
    // Delays of 0.45 s and 0: one pop-up each.
    run(0.2f);
    EXPECT_EQ(plays("TVL_platform_clouds_popup"), 1);
    run(0.3f);
    EXPECT_EQ(plays("TVL_platform_clouds_popup"), 2);
    grid->setCloudsVisible(false);
    // Hiding turns both clouds off, the second included.
    EXPECT_FALSE(grid->clouds[1]->isVisible());
}

// Placeholder art: a lit tile draws over the black clear colour, an empty
// cell does not, and a cleared cell shows the explosion's last frame.
TEST_F(GridTest, ScreenshotShowsTilesOnlyOnPlatformCells)
{
    setPlatforms(rowRun(4, 3, 6));
    // Col 6, the run's right end, is cleared and so shows the explosion's last frame.
    grid->setCellValue(0, 4 * 30 + 6);
    frame();
    const tvtest::Rgba black { 0, 0, 0, 255 };
    // Cols 3 to 5 are lit platforms and must not read as the black clear colour.
    for (int32_t col : { 3, 4, 5 }) {
        SCOPED_TRACE(col);
        const engine::Vec2 centre = grid->getCellCenter(4 * 30 + col);
        EXPECT_FALSE(tvtest::near(tvtest::pixelAt(static_cast<int>(centre.x), static_cast<int>(centre.y)), black));
    }
    // Col 8 was never laid, so it stays black.
    const engine::Vec2 empty = grid->getCellCenter(4 * 30 + 8);
    EXPECT_TRUE(tvtest::near(tvtest::pixelAt(static_cast<int>(empty.x), static_cast<int>(empty.y)), black));
    const engine::Vec2 lit = grid->getCellCenter(4 * 30 + 4);
    const engine::Vec2 cleared = grid->getCellCenter(4 * 30 + 6);
    EXPECT_NE(tvtest::pixelAt(static_cast<int>(lit.x), static_cast<int>(lit.y)),
        tvtest::pixelAt(static_cast<int>(cleared.x), static_cast<int>(cleared.y)));
}

} // namespace
