/*
 * Checks ShelfPacker, which sets x and y on each PackItem and reports the width and height of the
 * atlas holding them. A fixed mix of 62 items is packed once to check bounds, power-of-two size
 * and overlap, and packed twice to check that placement repeats. Two inputs that cannot fit must
 * fail.
 */
#include "tools/resgen/ShelfPacker.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using resgen::PackItem;
using resgen::ShelfPacker;

// Edges are half-open, so items that only touch do not overlap: one at x 0 with width 4 and one at
// x 4.
bool overlap(const PackItem& a, const PackItem& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::vector<PackItem> mixedItems()
{
    std::vector<PackItem> items;
    for (int i = 0; i < 60; ++i) {
        // Widths run from 3 to 42 and heights from 2 to 31; for example, i 6 gives width 3 + 42 %
        // 40 = 5 and height 2 + 66 % 30 = 8.
        items.push_back({ 3 + (i * 7) % 40, 2 + (i * 11) % 30, 0, 0 });
    }
    // A large item sets the atlas width, and a 1 by 1 item tests the smallest case.
    items.push_back({ 571, 322, 0, 0 });
    items.push_back({ 1, 1, 0, 0 });
    return items;
}

TEST(ShelfPacker, PlacesEveryItemInsideAPowerOfTwoAtlasWithoutOverlap)
{
    std::vector<PackItem> items = mixedItems();
    int width = 0;
    int height = 0;
    ASSERT_TRUE(ShelfPacker(4096).pack(items, width, height));
    // A size equal to its own next power of two is already a power of two.
    EXPECT_EQ(width, resgen::nextPowerOfTwo(width));
    EXPECT_EQ(height, resgen::nextPowerOfTwo(height));
    EXPECT_GE(width, 571);
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_GE(items[i].x, 0);
        EXPECT_GE(items[i].y, 0);
        EXPECT_LE(items[i].x + items[i].width, width);
        EXPECT_LE(items[i].y + items[i].height, height);
        for (std::size_t j = i + 1; j < items.size(); ++j) {
            EXPECT_FALSE(overlap(items[i], items[j])) << i << " and " << j;
        }
    }
}

TEST(ShelfPacker, TheSameItemsGetTheSamePlaces)
{
    std::vector<PackItem> first = mixedItems();
    std::vector<PackItem> second = mixedItems();
    int width[2] = {};
    int height[2] = {};
    ASSERT_TRUE(ShelfPacker(4096).pack(first, width[0], height[0]));
    ASSERT_TRUE(ShelfPacker(4096).pack(second, width[1], height[1]));
    EXPECT_EQ(width[0], width[1]);
    EXPECT_EQ(height[0], height[1]);
    for (std::size_t i = 0; i < first.size(); ++i) {
        // Same input and order must give the same coordinates item by item, not just the same
        // atlas size.
        EXPECT_EQ(first[i].x, second[i].x);
        EXPECT_EQ(first[i].y, second[i].y);
    }
}

TEST(ShelfPacker, FailsWhenItemsDoNotFit)
{
    std::vector<PackItem> tooWide { { 300, 10, 0, 0 } };
    int width = 0;
    int height = 0;
    // A single item 300 wide is over the limit of 256.
    EXPECT_FALSE(ShelfPacker(256).pack(tooWide, width, height));

    // Two 200 by 200 items side by side or stacked need 400 pixels, so five cannot share a 256 by
    // 256 atlas.
    std::vector<PackItem> tooMany(5, PackItem { 200, 200, 0, 0 });
    EXPECT_FALSE(ShelfPacker(256).pack(tooMany, width, height));
}

} // namespace
