/*
 * Tests splitIntegers, which splits text on a delimiter and appends each piece, read like atoi, to
 * a vector, refusing lists of more than 600 values. Also tests parseLevelMapData, which reads a
 * level's sizes and id and groups the positions of each layer's cells by cell value.
 */
#include "game/app/data/dzLevelMap.h"

#include "tests/game/app/data/DataTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using Cells = std::map<int32_t, std::vector<int32_t>>;

// Gives count ones joined by commas, so 3 gives "1,1,1"; used to reach the 600-value limit.
std::string repeatedList(int count)
{
    std::string text = "1";
    for (int i = 1; i < count; ++i) {
        text += ",1";
    }
    return text;
}

TEST(SplitIntegersTest, ReadsEveryPieceLikeAtoi)
{
    struct Case {
        const char* delimiter;
        const char* text;
        std::vector<int> expected;
    };
    // Leading space and trailing junk are ignored, non-numbers and empty pieces read 0,
    // out-of-range values stop at the int limits, a partial delimiter ends the number, and an
    // empty delimiter appends nothing.
    const Case cases[] = {
        { ",", "3,0,1", { 3, 0, 1 } },
        { ",", "", { 0 } },
        { ",", "1,,2", { 1, 0, 2 } },
        { ",", "1,2,", { 1, 2, 0 } },
        { ",", " 7x", { 7 } },
        { ",", "-4,+5,abc", { -4, 5, 0 } },
        { ",", "99999999999,-99999999999", { 2147483647, -2147483647 - 1 } },
        { "::", "1::2:3", { 1, 2 } },
        { "", "1,2", {} },
    };
    for (const Case& c : cases) {
        // Starting with 42 shows that results are appended, not written over.
        std::vector<int> out = { 42 };
        EXPECT_TRUE(splitIntegers(c.delimiter, c.text, out)) << c.text;
        std::vector<int> expected = { 42 };
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(out, expected) << "'" << c.text << "' split on '" << c.delimiter << "'";
    }
}

TEST(SplitIntegersTest, ListsLongerThanTheGridAreDropped)
{
    std::vector<int> out;
    EXPECT_TRUE(splitIntegers(",", repeatedList(600), out));
    EXPECT_EQ(out.size(), 600u);

    tvtest::LogCapture log;
    out = { 42 };
    // 601 values is over the limit: the call returns false and out keeps only its 42.
    EXPECT_FALSE(splitIntegers(",", repeatedList(601), out));
    EXPECT_EQ(out, std::vector<int> { 42 });
    EXPECT_THAT(log.text(), testing::HasSubstr("more than 600 values"));
}

TEST(LevelMapTest, GroupsPositionsByValueAcrossLayers)
{
    struct Case {
        const char* layers;
        Cells expected;
    };
    // Positions restart at 0 in each layer; a value seen at the same position in two layers is
    // recorded once, and an empty or missing data gives a single 0 at position 0.
    const Case cases[] = {
        { R"([{"data": "0,0,1,1"}])", { { 0, { 0, 1 } }, { 1, { 2, 3 } } } },
        { R"([{"data": "1,0"}, {"data": "0,1"}])", { { 0, { 1, 0 } }, { 1, { 0, 1 } } } },
        { R"([{"data": "0,1"}, {"data": "0,1"}])", { { 0, { 0 } }, { 1, { 1 } } } },
        { R"([{"data": ""}])", { { 0, { 0 } } } },
        { R"([{}])", { { 0, { 0 } } } },
        // An object of layers is walked in member-name order.
        { R"({"b": {"data": "2"}, "a": {"data": "3,2"}})", { { 2, { 1, 0 } }, { 3, { 0 } } } },
        // Cell values of the arena grids: clouds, platforms, breakables, start, rails.
        { R"([{"data": "2,3,4,6,7,8"}])",
            { { 2, { 0 } }, { 3, { 1 } }, { 4, { 2 } }, { 6, { 3 } }, { 7, { 4 } }, { 8, { 5 } } } },
        { "[]", {} },
    };
    for (const Case& c : cases) {
        dzLevelMap map;
        const std::string text = std::string(R"({"layers": )") + c.layers + "}";
        ASSERT_TRUE(parseLevelMapData(text.c_str(), map)) << c.layers;
        EXPECT_EQ(map.cellsByValue, c.expected) << c.layers;
    }
}

TEST(LevelMapTest, ReadsTheNumbersAndDefaultsMissingOnesToZero)
{
    dzLevelMap map;
    ASSERT_TRUE(parseLevelMapData(
        R"({"id": 24, "name": "x", "width": 30, "height": 20, "grid_width": 32, "grid_height": 32.0})", map));
    EXPECT_EQ(map.id, 24);
    EXPECT_EQ(map.width, 30);
    EXPECT_EQ(map.height, 20);
    EXPECT_EQ(map.gridWidth, 32);
    EXPECT_EQ(map.gridHeight, 32);
    EXPECT_TRUE(map.cellsByValue.empty());

    dzLevelMap empty;
    // With nothing given, the fields read 0 rather than the -1 a fresh map holds.
    ASSERT_TRUE(parseLevelMapData("{}", empty));
    EXPECT_EQ(empty.id, 0);
    EXPECT_EQ(empty.gridHeight, 0);
}

TEST(LevelMapTest, AnOversizedLayerIsDroppedAndTheOthersKept)
{
    tvtest::LogCapture log;
    dzLevelMap map;
    const std::string text = R"({"layers": [{"data": ")" + repeatedList(601) + R"("}, {"data": "5,5"}]})";
    ASSERT_TRUE(parseLevelMapData(text.c_str(), map, "TVL_level_1.dat"));
    // The 601-value first layer is logged and skipped, while the second still adds its two 5s at
    // positions 0 and 1.
    EXPECT_EQ(map.cellsByValue, (Cells { { 5, { 0, 1 } } }));
    EXPECT_THAT(log.text(), testing::HasSubstr("'TVL_level_1.dat': layer 'layers[0].data' dropped"));
}

} // namespace
