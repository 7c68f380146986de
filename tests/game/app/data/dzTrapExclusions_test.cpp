/*
 * Parsed exclusion entries go to the top map when isTop is true and to the bottom map otherwise.
 * They are keyed by identifier, and the excluded kinds are appended in file order with duplicates
 * kept. isExcluded answers only from the list under the given key of the chosen rail.
 */
#include "game/app/data/dzTrapExclusions.h"

#include <gtest/gtest.h>

namespace {

using Kinds = std::vector<kDzTrapType>;

TEST(TrapExclusionsTest, EntriesGoToTheirRailInFileOrder)
{
    dzTrapExclusions exclusions;
    // This earlier top entry is gone after parsing, as the size check shows, so parsing replaces
    // the maps rather than merging into them.
    exclusions.top[kDzTrapTypeBirds] = { kDzTrapTypeGoo };
    ASSERT_TRUE(parseExclusionsData(R"({"exclusions": [
        {"isTop": true, "identifier": "rocket", "exclusion_identifier": "laser"},
        {"isTop": true, "identifier": "rocket", "exclusion_identifier": "sun"},
        {"isTop": true, "identifier": "rocket", "exclusion_identifier": "laser"},
        {"identifier": "laser", "exclusion_identifier": "rocketRow"},
        {"isTop": false, "identifier": "laser", "exclusion_identifier": "goo"}
    ]})",
        exclusions));
    // The three rocket entries share one key and keep all three kinds, the repeated laser
    // included.
    ASSERT_EQ(exclusions.top.size(), 1u);
    EXPECT_EQ(
        exclusions.top.at(kDzTrapTypeRocket), (Kinds { kDzTrapTypeLaser, kDzTrapTypeSun, kDzTrapTypeLaser }));
    ASSERT_EQ(exclusions.bottom.size(), 1u);
    EXPECT_EQ(exclusions.bottom.at(kDzTrapTypeLaser), (Kinds { kDzTrapTypeRocketRow, kDzTrapTypeGoo }));
}

TEST(TrapExclusionsTest, IsExcludedLooksOnlyUnderTheKeyOfTheChosenTable)
{
    dzTrapExclusions exclusions;
    exclusions.top[kDzTrapTypeWaterCannon] = { kDzTrapTypeWaterFiller };
    exclusions.bottom[kDzTrapTypeSweeper] = { kDzTrapTypeGoo, kDzTrapTypeSweeperReverse };
    struct Case {
        bool bottom;
        int32_t key;
        int32_t other;
        bool excluded;
    };
    // Exclusion is one-way and per rail. Cannon excludes filler on top, but not on the bottom, and
    // filler does not exclude cannon. A kind excludes only what its own list names, so
    // sweeper/sweeper and goo/sweeper are false.
    const Case cases[] = {
        { false, kDzTrapTypeWaterCannon, kDzTrapTypeWaterFiller, true },
        { true, kDzTrapTypeWaterCannon, kDzTrapTypeWaterFiller, false },
        { false, kDzTrapTypeWaterFiller, kDzTrapTypeWaterCannon, false },
        { true, kDzTrapTypeSweeper, kDzTrapTypeSweeperReverse, true },
        { true, kDzTrapTypeSweeper, kDzTrapTypeSweeper, false },
        { true, kDzTrapTypeGoo, kDzTrapTypeSweeper, false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(exclusions.isExcluded(c.bottom, c.key, c.other), c.excluded)
            << c.bottom << " " << c.key << " " << c.other;
    }
}

} // namespace
