#pragma once

#include "game/arena/physics/gbxGrid.h"

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace tvtest {

constexpr float kStep = 1.0f / 60.0f;
constexpr int32_t kCols = 30;
constexpr int32_t kRows = 20;

// The arena's grid: 30 x 20 cells of 32 points at the origin.
inline void initArenaGrid(gbxGrid& grid)
{
    grid.init(32, 32, 960, 640, 0, 0);
}

struct CellValue {
    int32_t col;
    int32_t row;
    int32_t value;
};

// Cell values of an arena-sized level: every cell 0 but the listed ones.
inline std::vector<int32_t> levelCells(std::initializer_list<CellValue> listed)
{
    std::vector<int32_t> cells(kCols * kRows, 0);
    for (const CellValue& cell : listed) {
        cells[cell.col + cell.row * kCols] = cell.value;
    }
    return cells;
}

// Sets the value on every column of the row.
inline void fillRow(std::vector<int32_t>& cells, int32_t row, int32_t value)
{
    for (int32_t col = 0; col < kCols; ++col) {
        cells[col + row * kCols] = value;
    }
}

} // namespace tvtest
