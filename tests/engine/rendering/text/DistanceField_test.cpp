/*
 * Checks makeDistanceMap, which turns an 8-bit coverage glyph into a larger greyscale map whose
 * values fall with the distance from the glyph's edge. The sizes the tests expect show the map
 * adds 6 to each dimension: 4 x 3 gives 10 x 9 and 1 x 1 gives 7 x 7. The cases cover a blank
 * glyph, a single full pixel and a straight edge through a half-covered column.
 */
#include "engine/rendering/text/DistanceField.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using engine::DistanceField::makeDistanceMap;

TEST(DistanceFieldTest, BlankGlyphIsFarOutsideEverywhere)
{
    const std::vector<unsigned char> blank(4 * 3, 0);
    const std::vector<unsigned char> map = makeDistanceMap(blank.data(), 4, 3);
    // 4 + 6 = 10 columns and 3 + 6 = 9 rows.
    ASSERT_EQ(map.size(), 10u * 9u);
    // With no coverage at all, every sample takes the lowest value, 0.
    EXPECT_TRUE(std::all_of(map.begin(), map.end(), [](unsigned char v) { return v == 0; }));
}

TEST(DistanceFieldTest, SinglePixelPeaksAtItsPlace)
{
    const unsigned char pixel = 255;
    const std::vector<unsigned char> map = makeDistanceMap(&pixel, 1, 1);
    ASSERT_EQ(map.size(), 49u);
    // The index of the largest value splits into a column (index % 7) and a row (index / 7) of the
    // 7-wide map.
    const auto brightest = std::max_element(map.begin(), map.end()) - map.begin();
    EXPECT_EQ(brightest % 7, 3);
    EXPECT_EQ(brightest / 7, 0);
    EXPECT_GT(map[3], 128);
    // Values fall with the distance from the glyph.
    EXPECT_GT(map[7 + 3], map[2 * 7 + 3]);
    // Going down column 3, the values keep falling: row 1 above row 2, and row 2 above row 4.
    EXPECT_GT(map[2 * 7 + 3], map[4 * 7 + 3]);
}

TEST(DistanceFieldTest, HalfCoveredStraightEdgeSitsAtTheMiddleValue)
{
    // A 6 x 6 glyph: columns 0-2 full, column 3 half covered, the rest empty.
    std::vector<unsigned char> glyph(36, 0);
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 3; ++column) {
            glyph[static_cast<size_t>(row * 6 + column)] = 255;
        }
        // A coverage of 128 puts the edge in the middle of column 3.
        glyph[static_cast<size_t>(row * 6 + 3)] = 128;
    }
    const std::vector<unsigned char> map = makeDistanceMap(glyph.data(), 6, 6);
    // The map is 6 + 6 = 12 wide.
    const int width = 12;
    // Middle row, the half-covered column sits 3 in from the left.
    const int edge = map[static_cast<size_t>(3 * width + 3 + 3)];
    // The half-covered column maps to about 128, within 2, the value on the edge itself.
    EXPECT_NEAR(edge, 128, 2);
    // One column inside the glyph reads higher and two columns outside read lower, so the map
    // rises toward the inside.
    EXPECT_GT(map[static_cast<size_t>(3 * width + 3 + 1)], edge);
    EXPECT_LT(map[static_cast<size_t>(3 * width + 3 + 5)], edge);
}

} // namespace
