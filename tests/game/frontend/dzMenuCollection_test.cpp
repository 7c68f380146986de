#include "game/frontend/dzMenuCollection.h"

#include <gtest/gtest.h>

namespace {

TEST(dzMenuCollectionLayoutTest, PagesFillColumnsTopFirstCentredOnTheBoard)
{
    struct Case {
        int count;
        int g;
        float x;
        float y;
        int column;
        int row;
    };
    const Case cases[] = {
        // A full page: columns at x 118 to 358, top row y 164, bottom y 72.
        { 8, 0, 118.0f, 164.0f, 1, 2 },
        { 8, 1, 118.0f, 72.0f, 1, 1 },
        { 8, 6, 358.0f, 164.0f, 4, 2 },
        { 8, 7, 358.0f, 72.0f, 4, 1 },
        // A ninth card alone on its page stands in the middle, top row.
        { 1, 0, 238.0f, 164.0f, 1, 2 },
        // Ten cards: the second page has one column of two.
        { 2, 1, 238.0f, 72.0f, 1, 1 },
        { 3, 2, 278.0f, 164.0f, 2, 2 },
    };
    for (const Case& c : cases) {
        const dzCollectionSlot slot = dzMenuCollection::slotOf(c.g, c.count);
        EXPECT_FLOAT_EQ(slot.position.x, c.x) << c.count << "/" << c.g;
        EXPECT_FLOAT_EQ(slot.position.y, c.y) << c.count << "/" << c.g;
        EXPECT_EQ(slot.cell.column, c.column) << c.count << "/" << c.g;
        EXPECT_EQ(slot.cell.row, c.row) << c.count << "/" << c.g;
    }
    EXPECT_EQ(dzMenuCollection::columnsFor(0), 0);
    EXPECT_EQ(dzMenuCollection::columnsFor(1), 1);
    EXPECT_EQ(dzMenuCollection::columnsFor(8), 4);
}

} // namespace
