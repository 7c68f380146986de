/*
 * Holds the arena's collision raster and the lookups over it. init sizes the grid and zeroes it,
 * setCells or setCellsFromString fills it and rebuilds valueCells and solidRuns, and setCellValue
 * edits cells afterwards without touching those maps. getCellValue checks only the flat index,
 * while getWrappedCellValue wraps columns, which collideBody relies on when it hands each cell
 * under a swept box to the body's collideWithCell.
 */
#include "game/arena/physics/gbxGrid.h"

#include "engine/foundation/Log.h"
#include "game/arena/physics/gbxMovableObject.h"

using engine::Vec2;

namespace {

// Digits at or above this value in a cell string are not cell values.
constexpr int32_t kStringValueLimit = 6;

} // namespace

void gbxGrid::init(
    int32_t cellWidth_, int32_t cellHeight_, int32_t width_, int32_t height_, int32_t originX_, int32_t originY_)
{
    // A rejected call leaves every field as it was, so an uninitialised grid keeps zero cells and
    // collideBody returns at once.
    if (cellWidth_ <= 0 || cellHeight_ <= 0 || width_ < 0 || height_ < 0) {
        engine::logMessage("gbxGrid::init: cells of %d x %d over %d x %d points make no grid", cellWidth_,
            cellHeight_, width_, height_);
        return;
    }
    cellWidth = cellWidth_;
    cellHeight = cellHeight_;
    width = width_;
    height = height_;
    originX = originX_;
    originY = originY_;
    // Integer division drops a partial cell: width 970 with cellWidth 32 gives 30 columns covering
    // 960 points.
    cols = width / cellWidth;
    rows = height / cellHeight;
    // The halves are integer halves: an odd cellWidth of 33 gives 16, not 16.5.
    halfCellSize = Vec2(static_cast<float>(cellWidth / 2), static_cast<float>(cellHeight / 2));
    cells.assign(static_cast<size_t>(cols) * rows, 0);
    for (int32_t col = 0; col < cols; ++col) {
        for (int32_t row = 0; row < rows; ++row) {
            // Goes through the virtual setter so a subclass sees every cell set; assign has
            // already zeroed the storage.
            setCellValue(0, col + row * cols);
        }
    }
}

void gbxGrid::setCells(const int32_t* values)
{
    // Reads exactly cells.size() values, so it must follow init; before init nothing is copied and
    // both maps come out empty.
    cells.assign(values, values + cells.size());
    rebuildMaps();
}

void gbxGrid::setCellsFromString(const std::string& text)
{
    std::vector<int32_t> values(cells.size(), 0);
    bool reportedBadCharacter = false;
    // Stops at whichever ends first: text "3,0" fills cells 0 and 1 with 3 and 0, and the
    // remaining cells stay 0.
    for (size_t i = 0; i < values.size() && 2 * i < text.size(); ++i) {
        const char c = text[2 * i];
        if (c < '0' || c > '9') {
            if (!reportedBadCharacter) {
                engine::logMessage(
                    "gbxGrid::setCellsFromString: character '%c' at %zu is not a digit; the cell is empty", c,
                    2 * i);
                reportedBadCharacter = true;
            }
            continue;
        }
        const int32_t value = c - '0';
        values[i] = value < kStringValueLimit ? value : 0;
    }
    setCells(values.data());
}

void gbxGrid::setCellValue(int32_t value, int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= cells.size()) {
        engine::logMessage("gbxGrid::setCellValue: index %d lies outside the grid of %zu cells (value %d ignored)",
            index, cells.size(), value);
        return;
    }
    cells[index] = value;
}

int32_t gbxGrid::getCellValue(int32_t col, int32_t row) const
{
    // 64-bit arithmetic keeps col + row x cols from overflowing. Only the flat index is checked,
    // so col -1, row 1 reads the last cell of row 0.
    const int64_t index = static_cast<int64_t>(col) + static_cast<int64_t>(row) * cols;
    if (index < 0 || index >= static_cast<int64_t>(cells.size())) {
        return 0;
    }
    return cells[index];
}

int32_t gbxGrid::getWrappedCellValue(int32_t col, int32_t row) const
{
    if (row < 0 || row >= rows || cols <= 0) {
        return 0;
    }
    // Double modulo brings negative columns into range: with 30 columns, col -1 gives ((-1 % 30) +
    // 30) % 30 = 29.
    const int32_t wrapped = ((col % cols) + cols) % cols;
    return cells[wrapped + row * cols];
}

Vec2 gbxGrid::getCellAtPosition(const Vec2& position) const
{
    return Vec2(static_cast<float>(static_cast<int32_t>((position.x - originX) / cellWidth)),
        static_cast<float>(static_cast<int32_t>((position.y - originY) / cellHeight)));
}

Vec2 gbxGrid::getCellCoordinates(int32_t index) const
{
    return Vec2(static_cast<float>(index % cols), static_cast<float>(index / cols));
}

Vec2 gbxGrid::getCellCenter(int32_t index) const
{
    const Vec2 coordinates = getCellCoordinates(index);
    return cellCentre(static_cast<int32_t>(coordinates.x), static_cast<int32_t>(coordinates.y));
}

Vec2 gbxGrid::cellCentre(int32_t col, int32_t row) const
{
    // With cellWidth 32 and originX 0, col 2 gives 64 + 16 = 80 and col -1 gives -16, a centre
    // left of the grid, as wrapped cells in collideBody need.
    const auto x = static_cast<int32_t>(static_cast<float>(col * cellWidth) + halfCellSize.x) + originX;
    const auto y = static_cast<int32_t>(static_cast<float>(row * cellHeight) + halfCellSize.y) + originY;
    return Vec2(static_cast<float>(x), static_cast<float>(y));
}

void gbxGrid::collideBody(const Vec2& min, const Vec2& max, gbxMovableObject* body, float dt)
{
    if (cells.empty()) {
        return;
    }
    // Division truncates toward zero: a min 10 points left of the origin still gives column 0,
    // while 40 points left gives -1.
    const int32_t colMin = (static_cast<int32_t>(min.x) - originX) / cellWidth;
    const int32_t rowMin = (static_cast<int32_t>(min.y) - originY) / cellHeight;
    const int32_t colMax = (static_cast<int32_t>(max.x) - originX) / cellWidth;
    const int32_t rowMax = (static_cast<int32_t>(max.y) - originY) / cellHeight;
    cellBox.halfSize = Vec2(static_cast<float>(cellWidth / 2), static_cast<float>(cellHeight / 2));
    for (int32_t col = colMin; col <= colMax; ++col) {
        for (int32_t row = rowMin; row <= rowMax; ++row) {
            cellBox.centre = cellCentre(col, row);
            // The value comes from the wrapped column, but cellBox stays at the walked position,
            // so the contact geometry matches where the body actually is.
            const auto value = static_cast<uint8_t>(getWrappedCellValue(col, row));
            body->collideWithCell(this, cellBox, value, dt, col, row);
        }
    }
}

// Scans row by row, so each valueCells list ascends and runs are numbered in row-major order.
void gbxGrid::rebuildMaps()
{
    valueCells.clear();
    solidRuns.clear();
    int32_t runNumber = 0;
    std::vector<int32_t> run;
    const auto storeRun = [&] {
        if (!run.empty()) {
            // Clearing after the move leaves run reliably empty for the next run.
            solidRuns[runNumber++] = std::move(run);
            run.clear();
        }
    };
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t col = 0; col < cols; ++col) {
            const int32_t index = col + row * cols;
            const int32_t value = cells[index];
            valueCells[value].push_back(index);
            if (value >= kGbxCellSolid) {
                run.push_back(index);
            } else {
                storeRun();
            }
        }
        // Closing the run at each row end keeps a solid last cell of one row and a solid first
        // cell of the next from joining.
        storeRun();
    }
}
