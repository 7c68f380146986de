/*
 * Tests gbxGrid over the 30 by 20 arena of 32-point cells: its geometry, loading values from an
 * array or a string, the per-value and solid-run indexes built from them, bounds handling, and the
 * walk collideBody makes over the cells between two points. Values are read two ways: getCellValue
 * by the flat index col + row * cols, getWrappedCellValue with only the column wrapped inside its
 * row. WalkRecorder stands in for a body so each visited cell can be checked in order.
 */
#include "game/arena/physics/gbxGrid.h"

#include "game/arena/physics/gbxMovableObject.h"
#include "tests/game/arena/physics/PhysicsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

using engine::Vec2;
using tvtest::CellValue;
using tvtest::kCols;
using tvtest::kRows;

namespace {

// Records every cell the walk hands over, with the scratch box as it was then.
class WalkRecorder : public gbxMovableObject {
public:
    // Holds copies of the box's centre and half size, so each entry keeps the geometry seen at its
    // own callback.
    struct Visit {
        int32_t col;
        int32_t row;
        int32_t value;
        Vec2 centre;
        Vec2 halfSize;
    };

    // Only records; the grid and step arguments are ignored and no contact is resolved, so the
    // body's state never changes between visits.
    void collideWithCell(gbxGrid*, const gbxAABB& cellBox, uint8_t cellValue, float, int32_t col,
        int32_t row) override
    {
        visits.push_back({ col, row, cellValue, cellBox.centre, cellBox.halfSize });
    }

    std::vector<Visit> visits;
};

// SetUp rebuilds the arena grid before every test. setLevel's vector is gone once it returns, so
// tests read values only through the grid afterwards.
class GridTest : public ::testing::Test {
protected:
    void SetUp() override { tvtest::initArenaGrid(grid); }

    void setLevel(std::initializer_list<CellValue> listed)
    {
        const std::vector<int32_t> cells = tvtest::levelCells(listed);
        grid.setCells(cells.data());
    }

    gbxGrid grid;
};

} // namespace

// 960 / 32 gives 30 columns and 640 / 32 gives 20 rows, so 600 cells, all starting at 0.
TEST_F(GridTest, InitMakesAnEmptyThirtyByTwentyGrid)
{
    EXPECT_EQ(kCols, grid.cols);
    EXPECT_EQ(kRows, grid.rows);
    EXPECT_EQ(16.0f, grid.halfCellSize.x);
    EXPECT_EQ(16.0f, grid.halfCellSize.y);
    ASSERT_EQ(600u, grid.cells.size());
    EXPECT_EQ(std::vector<int32_t>(600, 0), grid.cells);
}

TEST_F(GridTest, CellGeometry)
{
    // Index 31 is column 1, row 1 (1 + 1 * 30), centred at 1 * 32 + 16 = 48; index 599 is column
    // 29, row 19, centred at (944, 624).
    EXPECT_EQ(48.0f, grid.getCellCenter(31).x);
    EXPECT_EQ(48.0f, grid.getCellCenter(31).y);
    EXPECT_EQ(944.0f, grid.getCellCenter(599).x);
    EXPECT_EQ(624.0f, grid.getCellCenter(599).y);
    EXPECT_EQ(29.0f, grid.getCellCoordinates(599).x);
    EXPECT_EQ(19.0f, grid.getCellCoordinates(599).y);

    struct Case {
        Vec2 position;
        Vec2 cell;
    };
    // Truncation toward zero: a point just left of or below the grid is in
    // column or row 0.
    const Case cases[] = {
        { { 0, 0 }, { 0, 0 } },
        { { -31.9f, -0.5f }, { 0, 0 } },
        { { -32, -40 }, { -1, -1 } },
        { { 32, 63.9f }, { 1, 1 } },
        { { 959.9f, 639.9f }, { 29, 19 } },
        { { 960, 640 }, { 30, 20 } },
    };
    // getCellAtPosition does not clamp: -32 maps to -1 and 960 to column 30, one past the last.
    for (const Case& c : cases) {
        const Vec2 cell = grid.getCellAtPosition(c.position);
        EXPECT_EQ(c.cell.x, cell.x) << c.position.x << ", " << c.position.y;
        EXPECT_EQ(c.cell.y, cell.y) << c.position.x << ", " << c.position.y;
    }
}

TEST(Grid, CentresAreWholePointsFromTheOrigin)
{
    gbxGrid grid;
    // 330 / 33 and 210 / 21 both give 10 cells; index 12 is column 2, row 1, and the origin (5,
    // -7) shifts every centre.
    grid.init(33, 21, 330, 210, 5, -7);
    EXPECT_EQ(10, grid.cols);
    EXPECT_EQ(10, grid.rows);
    // Half of 33 is 16 and half of 21 is 10 in whole points.
    const Vec2 centre = grid.getCellCenter(12);
    EXPECT_EQ(2 * 33 + 16 + 5.0f, centre.x);
    EXPECT_EQ(1 * 21 + 10 - 7.0f, centre.y);
    // Round trip: (87 - 5) / 33 = 2.48 and (24 + 7) / 21 = 1.48 truncate back to column 2, row 1.
    const Vec2 cell = grid.getCellAtPosition(centre);
    EXPECT_EQ(2.0f, cell.x);
    EXPECT_EQ(1.0f, cell.y);
}

// A zero cell width is logged under the method's name and leaves cells empty; getCellValue then
// answers 0 rather than reading a cell.
TEST(Grid, InitRefusesCellsWithoutSize)
{
    gbxGrid grid;
    testing::internal::CaptureStdout();
    grid.init(0, 32, 960, 640, 0, 0);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, log.find("gbxGrid::init")) << log;
    EXPECT_TRUE(grid.cells.empty());
    EXPECT_EQ(0, grid.getCellValue(0, 0));
}

// The cases run in order on one grid, so each also shows that a parse clears what the previous one
// set: cell 3 is 1 after the second string and 0 after the third, and the empty string leaves the
// first cells at 0. In these cases 6, 7 and 9 read as 0, and letters between digits take no cell.
TEST_F(GridTest, CellsFromString)
{
    struct Case {
        const char* text;
        std::vector<int32_t> first;
    };
    const Case cases[] = {
        { "0,7,3", { 0, 0, 3, 0 } },
        { "5,6,9,1,2,4", { 5, 0, 0, 1, 2, 4 } },
        { "3x3y3", { 3, 3, 3, 0 } },
        { "", { 0, 0 } },
    };
    for (const Case& c : cases) {
        grid.setCellsFromString(c.text);
        const std::vector<int32_t> first(grid.cells.begin(), grid.cells.begin() + c.first.size());
        EXPECT_EQ(c.first, first) << '"' << c.text << '"';
        EXPECT_EQ(0, grid.cells.back()) << '"' << c.text << '"';
    }

    // A '-' is logged with its offset 2 in the text and takes a cell as 0, while the 3s on either
    // side still land in cells 0 and 2.
    testing::internal::CaptureStdout();
    grid.setCellsFromString("3,-,3");
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, log.find("'-' at 2")) << log;
    EXPECT_EQ((std::vector<int32_t> { 3, 0, 3 }), std::vector<int32_t>(grid.cells.begin(), grid.cells.begin() + 3));
}

// (1, 0) and (2, 0) are indexes 1 and 2, (0, 1) is 30 and (29, 19) is 599. Only the four values
// present get an entry, and value 0 keeps the other 596 indexes, from 0 up to 598.
TEST_F(GridTest, EveryValueListsItsCellsInIndexOrder)
{
    setLevel({ { 1, 0, 3 }, { 0, 1, 2 }, { 2, 0, 3 }, { 29, 19, 4 } });
    ASSERT_EQ(4u, grid.valueCells.size());
    EXPECT_EQ((std::vector<int32_t> { 1, 2 }), grid.valueCells[3]);
    EXPECT_EQ((std::vector<int32_t> { 30 }), grid.valueCells[2]);
    EXPECT_EQ((std::vector<int32_t> { 599 }), grid.valueCells[4]);
    ASSERT_EQ(596u, grid.valueCells[0].size());
    EXPECT_EQ(0, grid.valueCells[0].front());
    EXPECT_EQ(598, grid.valueCells[0].back());
}

// Values 1 and 2 make no run, while 3 and 4 do. Indexes 28 to 31 are consecutive but split into
// two runs at the row end, and row 2 (indexes 60 to 65, values 3, 1, 3, 3, 2, 4) breaks into {60},
// {62, 63} and {65}.
TEST_F(GridTest, SolidRunsStopAtOpenCellsAndAtTheEndOfEachRow)
{
    struct Case {
        const char* name;
        std::vector<int32_t> cells;
        std::vector<std::vector<int32_t>> runs;
    };
    std::vector<int32_t> fullRow = tvtest::levelCells({});
    tvtest::fillRow(fullRow, 4, 3);
    std::vector<int32_t> fullRowRun;
    for (int32_t col = 0; col < kCols; ++col) {
        fullRowRun.push_back(col + 4 * kCols);
    }
    const Case cases[] = {
        { "no solid cells", tvtest::levelCells({ { 3, 3, 1 }, { 4, 3, 2 } }), {} },
        { "a full row", fullRow, { fullRowRun } },
        { "the end of a row and the start of the next",
            tvtest::levelCells({ { 28, 0, 3 }, { 29, 0, 4 }, { 0, 1, 3 }, { 1, 1, 3 } }), { { 28, 29 }, { 30, 31 } } },
        { "broken by an exploded platform and a cloud",
            tvtest::levelCells({ { 0, 2, 3 }, { 1, 2, 1 }, { 2, 2, 3 }, { 3, 2, 3 }, { 4, 2, 2 }, { 5, 2, 4 } }),
            { { 60 }, { 62, 63 }, { 65 } } },
    };
    for (const Case& c : cases) {
        grid.setCells(c.cells.data());
        ASSERT_EQ(c.runs.size(), grid.solidRuns.size()) << c.name;
        for (size_t run = 0; run < c.runs.size(); ++run) {
            EXPECT_EQ(c.runs[run], grid.solidRuns[static_cast<int32_t>(run)]) << c.name << ", run " << run;
        }
    }
}

// The value comes first and the index second; 599 is the last valid index, cell (29, 19).
TEST_F(GridTest, SetCellValueIgnoresIndexesOutsideTheGrid)
{
    grid.setCellValue(4, 599);
    EXPECT_EQ(4, grid.getCellValue(29, 19));

    // Each out-of-range index is logged with its number and writes nothing, as the counts below
    // confirm: one 4 and 599 zeros.
    for (const int32_t index : { -1, 600, 1 << 30 }) {
        testing::internal::CaptureStdout();
        grid.setCellValue(3, index);
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_NE(std::string::npos, log.find("index " + std::to_string(index))) << log;
    }
    EXPECT_EQ(1, std::count(grid.cells.begin(), grid.cells.end(), 4));
    EXPECT_EQ(599, std::count(grid.cells.begin(), grid.cells.end(), 0));
}

// Index 30 holds 3, 29 holds 4, 0 holds 2 and 599 holds 3. getCellValue computes col + row * 30
// and returns 0 outside 0 to 599, so (-1, 1) lands on index 29 and reads 4 from row 0.
// getWrappedCellValue wraps only the column into 0 to 29 within the same row, so (-1, 1) reads
// (29, 1), which is 0. Rows outside 0 to 19 read 0 both ways.
TEST_F(GridTest, CellValueTestsTheFlatIndexWhileTheWrappedValueStaysInItsRow)
{
    setLevel({ { 0, 1, 3 }, { 29, 0, 4 }, { 0, 0, 2 }, { 29, 19, 3 } });
    struct Case {
        int32_t col;
        int32_t row;
        int32_t flat;
        int32_t wrapped;
    };
    const Case cases[] = {
        { 0, 1, 3, 3 },
        { 30, 0, 3, 2 },
        { -1, 1, 4, 0 },
        { 59, 0, 0, 4 },
        { -30, 1, 2, 3 },
        { -1, 0, 0, 4 },
        { 30, 19, 0, 0 },
        { 0, -1, 0, 0 },
        { 29, 20, 0, 0 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.flat, grid.getCellValue(c.col, c.row)) << c.col << ", " << c.row;
        EXPECT_EQ(c.wrapped, grid.getWrappedCellValue(c.col, c.row)) << c.col << ", " << c.row;
    }
}

TEST_F(GridTest, WalkVisitsColumnsOuterAndRowsInner)
{
    // The two points span columns 0 to 2 (20 / 32 and 70 / 32 truncate to 0 and 2) and rows 0 to
    // 1, giving six visits, with (1, 1) the only nonzero cell.
    setLevel({ { 1, 1, 3 } });
    WalkRecorder body;
    grid.collideBody(Vec2(20, 10), Vec2(70, 40), &body, tvtest::kStep);

    const int32_t expected[][2] = { { 0, 0 }, { 0, 1 }, { 1, 0 }, { 1, 1 }, { 2, 0 }, { 2, 1 } };
    ASSERT_EQ(std::size(expected), body.visits.size());
    for (size_t i = 0; i < body.visits.size(); ++i) {
        const WalkRecorder::Visit& visit = body.visits[i];
        EXPECT_EQ(expected[i][0], visit.col) << i;
        EXPECT_EQ(expected[i][1], visit.row) << i;
        EXPECT_EQ(visit.col == 1 && visit.row == 1 ? 3 : 0, visit.value) << i;
        // The cell box is built from the visit's own column and row: 32 points each, plus the
        // 16-point half size.
        EXPECT_EQ(visit.col * 32 + 16.0f, visit.centre.x) << i;
        EXPECT_EQ(visit.row * 32 + 16.0f, visit.centre.y) << i;
        EXPECT_EQ(16.0f, visit.halfSize.x) << i;
        EXPECT_EQ(16.0f, visit.halfSize.y) << i;
    }
}

// The arena wraps horizontally: past the right edge the walk meets the cells
// of column 0 in the same row, drawn there, not those of the row above.
TEST_F(GridTest, WalkBeyondTheSideEdgesReadsTheSameRow)
{
    // Right of the edge, the wrapped cell (0, 1) holds 0 while flat index 60, cell (0, 2), holds
    // 3. Left of it, the wrapped cell (29, 1) holds 4 while flat index 29, cell (29, 0), holds 0.
    // The listed zeros change nothing and only mark those cells.
    setLevel({ { 0, 1, 0 }, { 0, 2, 3 }, { 29, 0, 0 }, { 29, 1, 4 } });
    WalkRecorder body;
    // From x 950 to 970 the walk covers columns 29 and 30 in row 1. The second visit keeps column
    // 30 and a centre at 30 * 32 + 16 = 976, but reads its value from column 0.
    grid.collideBody(Vec2(950, 40), Vec2(970, 50), &body, tvtest::kStep);
    ASSERT_EQ(2u, body.visits.size());
    EXPECT_EQ(30, body.visits[1].col);
    EXPECT_EQ(1, body.visits[1].row);
    EXPECT_EQ(0, body.visits[1].value);
    EXPECT_EQ(976.0f, body.visits[1].centre.x);

    body.visits.clear();
    // -40 / 32 and -35 / 32 both truncate to -1, so there is one visit, centred at -16 and valued
    // from (29, 1).
    grid.collideBody(Vec2(-40, 40), Vec2(-35, 50), &body, tvtest::kStep);
    ASSERT_EQ(1u, body.visits.size());
    EXPECT_EQ(-1, body.visits[0].col);
    EXPECT_EQ(4, body.visits[0].value);
    EXPECT_EQ(-16.0f, body.visits[0].centre.x);

    body.visits.clear();
    // Rows do not wrap: row 20, past the top, reads 0.
    grid.collideBody(Vec2(100, 630), Vec2(100, 650), &body, tvtest::kStep);
    ASSERT_EQ(2u, body.visits.size());
    EXPECT_EQ(20, body.visits[1].row);
    EXPECT_EQ(0, body.visits[1].value);
}
