#pragma once

// A crowded arena level the physics and light benchmarks share.
#include "game/arena/physics/gbxGrid.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace tvbench {

// The grid becomes the arena's 30 x 20 cells of 32 points, crowded: a floor,
// then on every other row platform runs of 2 to 7 cells with gaps of 1 to 4,
// some of them clouds.
inline void makeDenseLevel(gbxGrid& grid, std::mt19937& random)
{
    grid.init(32, 32, 960, 640, 0, 0);
    std::vector<int32_t> cells(static_cast<size_t>(grid.cols) * grid.rows, 0);
    for (int32_t col = 0; col < grid.cols; ++col) {
        cells[col] = 3;
    }
    for (int32_t row = 2; row < grid.rows - 1; row += 2) {
        int32_t col = static_cast<int32_t>(random() % 4);
        while (col < grid.cols) {
            const int32_t length = 2 + static_cast<int32_t>(random() % 6);
            const int32_t value = random() % 4 == 0 ? 2 : 3 + static_cast<int32_t>(random() % 2);
            for (int32_t end = std::min(col + length, grid.cols); col < end; ++col) {
                cells[col + row * grid.cols] = value;
            }
            col += 1 + static_cast<int32_t>(random() % 4);
        }
    }
    grid.setCells(cells.data());
}

} // namespace tvbench
