#pragma once

#include "engine/foundation/math/Vec2.h"
#include "game/arena/physics/gbxAABB.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class gbxMovableObject;

// Cell values the physics gives a meaning: a cloud is a one-way floor for
// bodies whose solid threshold lets it count; solid starts at 3.
constexpr int32_t kGbxCellCloud = 2;
constexpr int32_t kGbxCellSolid = 3;

// The arena's collision grid: a raster of integer cell values, row-major with
// row 0 at the bottom and column 0 at the left (index = col + row x cols).
//
// Cell values: 0 empty, 1 exploded platform, 2 cloud, 3 and above solid. The
// grid's own notion of solid (runs, open faces, ray casts) is a value of 3 or
// more; whether a body collides with a cell is the body's solid threshold.
//
// The grid is set up once with init, then filled with setCells (or
// setCellsFromString), which also rebuilds valueCells and solidRuns. Later
// changes go through setCellValue and leave those two maps as they were.
// Subclasses override the virtual setters to keep their visuals in step.
class gbxGrid {
public:
    gbxGrid() = default;
    virtual ~gbxGrid() = default;
    gbxGrid(const gbxGrid&) = delete;
    gbxGrid& operator=(const gbxGrid&) = delete;

    // Sizes and origin in points. cols = width / cellWidth and rows = height /
    // cellHeight (integer division); every cell starts at 0 through
    // setCellValue. Cell sizes must be positive: otherwise the call is logged
    // and the grid stays empty.
    virtual void init(int32_t cellWidth, int32_t cellHeight, int32_t width, int32_t height, int32_t originX,
        int32_t originY);
    // Copies cols x rows values (the caller's array must hold that many) and
    // rebuilds valueCells and solidRuns.
    virtual void setCells(const int32_t* values);
    // One decimal digit every two characters ("0,3,3,..."): value i is the digit
    // at character 2i. Digits of 6 or more, other characters and cells past the
    // end of the text become 0.
    virtual void setCellsFromString(const std::string& text);
    // An index outside the grid is logged and ignored.
    virtual void setCellValue(int32_t value, int32_t index);

    // Value at index col + row x cols, 0 when that index lies outside the grid.
    // Only the flat index is tested: col = cols reads column 0 of the next row.
    int32_t getCellValue(int32_t col, int32_t row) const;
    // Value of the cell the collision walk sees at (col, row): a column outside
    // the grid wraps into the same row (the arena wraps horizontally); a row
    // outside the grid reads 0.
    int32_t getWrappedCellValue(int32_t col, int32_t row) const;
    // (col, row) of the cell under the point, truncated toward zero, so a point
    // just left of or below the grid still maps to column or row 0.
    engine::Vec2 getCellAtPosition(const engine::Vec2& position) const;
    // (index % cols, index / cols).
    engine::Vec2 getCellCoordinates(int32_t index) const;
    // Centre of the cell in whole points.
    engine::Vec2 getCellCenter(int32_t index) const;

    // The collision walk: every cell whose range the box from min to max
    // covers, columns outer and rows inner, is handed to the body's
    // collideWithCell with its box and value. Cells beyond the left or right
    // edge keep their box at (col, row) and take the value of the wrapped
    // column (getWrappedCellValue); col and row are passed as walked.
    // Allocates nothing: cellBox is rewritten for every cell.
    void collideBody(const engine::Vec2& min, const engine::Vec2& max, gbxMovableObject* body, float dt);

    engine::Vec2 halfCellSize;
    // Scratch box of the cell being visited by collideBody.
    gbxAABB cellBox;
    // Cell value -> indexes of the cells holding it, in index order. Every
    // value present in the level has a list, 0 included.
    std::map<int32_t, std::vector<int32_t>> valueCells;
    // Run number (0, 1, ... in row-major order) -> indexes of one maximal
    // horizontal run of solid cells. A run never crosses a row.
    std::map<int32_t, std::vector<int32_t>> solidRuns;
    // cols x rows values, row-major.
    std::vector<int32_t> cells;
    int32_t cellWidth = 0;
    int32_t cellHeight = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t originX = 0;
    int32_t originY = 0;
    int32_t cols = 0;
    int32_t rows = 0;

private:
    void rebuildMaps();
    // Centre of the cell at (col, row) in whole points; (col, row) may lie
    // outside the grid.
    engine::Vec2 cellCentre(int32_t col, int32_t row) const;
};
