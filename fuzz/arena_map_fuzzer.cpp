// Feeds arbitrary bytes to the arena map parser, unscrambled as the in-game
// scene reads a map file and as plain text, and checks what the grid relies
// on: every listed position is a cell of the 30 x 20 grid, listed once under
// its value; a refused map leaves the record untouched.

#include "fuzz/DataFileText.h"
#include "fuzz/FuzzSupport.h"
#include "game/app/data/dzLevelMap.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

void parseMap(const std::string& text)
{
    dzLevelMap map;
    if (!parseLevelMapData(text.c_str(), map, "arena map")) {
        fuzz::check(map.id == -1 && map.width == 0 && map.height == 0 && map.gridWidth == 0
                && map.gridHeight == 0 && map.cellsByValue.empty(),
            "a refused map leaves the record as it was");
        return;
    }
    for (const auto& [value, positions] : map.cellsByValue) {
        fuzz::check(!positions.empty(), "a listed value has positions");
        std::set<int32_t> seen;
        for (int32_t position : positions) {
            fuzz::check(position >= 0 && position < kDzLevelMapCells, "a position lies inside the grid");
            fuzz::check(seen.insert(position).second, "a position is listed once under its value");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    parseMap(fuzz::unscrambledText(data, size));
    parseMap(fuzz::asText(data, size));

    // The list splitter on its own, as every layer's "data" text reaches it.
    std::vector<int> values;
    if (splitIntegers(",", fuzz::asText(data, size), values)) {
        fuzz::check(!values.empty() && values.size() <= static_cast<size_t>(kDzLevelMapCells),
            "a split list has one to kDzLevelMapCells values");
    } else {
        fuzz::check(values.empty(), "a refused list appends nothing");
    }
    return 0;
}
