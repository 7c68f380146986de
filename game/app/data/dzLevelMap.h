#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The arena grid holds 30 x 20 cells: a layer lists at most this many values.
constexpr int kDzLevelMapCells = 600;

// A parsed arena map. The in-game scene uses only cellsByValue.
struct dzLevelMap {
    int32_t id = -1;
    int32_t width = 0;
    int32_t height = 0;
    int32_t gridWidth = 0;
    int32_t gridHeight = 0;
    // Cell value -> the positions (0-based index into a layer's list, 0 to
    // 599) holding it, in the order met, each position listed once.
    std::map<int32_t, std::vector<int32_t>> cellsByValue;
};

// Fills the five integers and adds every layer's cells ("layers": an array or
// an object of {"data": "3,0,1,..."}) to cellsByValue. A layer of more than
// kDzLevelMapCells values is dropped with a log line. False, with a log line
// naming the source and the member, when the text is not a JSON object or a
// member has the wrong kind; the map is then unchanged.
bool parseLevelMapData(const char* text, dzLevelMap& map, const char* source = "arena map");

// Appends the integers of a delimited list to out: each piece is read like
// atoi (leading blanks, sign, digits up to the first other character, 0 when
// none; clamped to the int range), the last piece too even when empty, so ""
// gives one 0 and "1,,2," gives 1, 0, 2, 0. An empty delimiter appends
// nothing. A list of more than kDzLevelMapCells pieces appends nothing and
// returns false with a log line; true otherwise.
bool splitIntegers(const std::string& delimiter, const std::string& text, std::vector<int>& out);
