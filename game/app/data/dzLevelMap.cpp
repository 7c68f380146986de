/*
 * Reads an arena map: five integer header values, then each layer's comma-separated cell list
 * turned into an index from value to positions. The parse starts from a copy of the caller's map,
 * so cells are added to the existing index. The copy replaces the map only when the whole text
 * reads.
 */
#include "game/app/data/dzLevelMap.h"

#include "engine/foundation/Log.h"
#include "game/app/data/dzJsonField.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

int pieceToInt(const std::string& text, std::size_t begin, std::size_t end)
{
    const std::string piece = text.substr(begin, end - begin);
    // strtol stops at the first non-numeric character, and the clamp keeps values beyond int range
    // from wrapping: "  -7x" gives -7 and "99999999999" gives INT_MAX.
    const long value = std::strtol(piece.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

void addPositions(const std::vector<int>& values, std::map<int32_t, std::vector<int32_t>>& cellsByValue)
{
    // splitIntegers caps a layer at kDzLevelMapCells values, so every index is a cell of the grid.
    for (int32_t position = 0; position < static_cast<int32_t>(values.size()); ++position) {
        std::vector<int32_t>& positions = cellsByValue[values[position]];
        // The linear check matters across layers and across calls: if position 5 holds value 3 in
        // two layers, it is listed once.
        if (std::find(positions.begin(), positions.end(), position) == positions.end()) {
            positions.push_back(position);
        }
    }
}

} // namespace

bool splitIntegers(const std::string& delimiter, const std::string& text, std::vector<int>& out)
{
    if (delimiter.empty()) {
        // Without this check, an empty delimiter would be found at begin every time and the loop
        // would never end.
        return true;
    }
    std::vector<int> values;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t end = text.find(delimiter, begin);
        // Checked before each push, so 600 pieces pass and a 601st makes the whole list fail;
        // values is discarded and out is left untouched.
        if (values.size() == kDzLevelMapCells) {
            engine::logMessage("splitIntegers: more than %d values in a list of %zu characters, list dropped",
                kDzLevelMapCells, text.size());
            return false;
        }
        // When no further delimiter exists, the rest of the text is the last piece, even if empty:
        // "1," gives 1 then 0.
        values.push_back(pieceToInt(text, begin, end == std::string::npos ? text.size() : end));
        if (end == std::string::npos) {
            break;
        }
        begin = end + delimiter.size();
    }
    out.insert(out.end(), values.begin(), values.end());
    return true;
}

bool parseLevelMapData(const char* text, dzLevelMap& map, const char* source)
{
    dzLevelMap parsed = map;
    const bool ok = dzReadDataText(text, source, [&parsed, source](const dzJsonField& root) {
        parsed.id = root["id"].asInt();
        parsed.width = root["width"].asInt();
        parsed.height = root["height"].asInt();
        parsed.gridWidth = root["grid_width"].asInt();
        parsed.gridHeight = root["grid_height"].asInt();
        // The name is not kept; reading it still rejects a name of the wrong kind.
        root["name"].asString();
        root["layers"].forEach([&parsed, source](const std::string&, const dzJsonField& layer) {
            std::vector<int> values;
            const dzJsonField data = layer["data"];
            // A dropped layer is logged but does not fail the parse; the other layers still count.
            if (!splitIntegers(",", data.asString(), values)) {
                engine::logMessage("data file '%s': layer '%s' dropped", source, data.path().c_str());
                return;
            }
            addPositions(values, parsed.cellsByValue);
        });
    });
    if (ok) {
        map = std::move(parsed);
    }
    return ok;
}
