#include "game/app/data/dzTrapExclusions.h"

#include <gtest/gtest.h>

namespace {

using Kinds = std::vector<kDzTrapType>;

TEST(TrapExclusionsTest, EntriesGoToTheirRailInFileOrder)
{
    dzTrapExclusions exclusions;
    exclusions.top[kDzTrapTypeBirds] = { kDzTrapTypeGoo };
    ASSERT_TRUE(parseExclusionsData(R"({"exclusions": [
        {"isTop": true, "identifier": "rocket", "exclusion_identifier": "laser"},
        {"isTop": true, "identifier": "rocket", "exclusion_identifier": "sun"},
        {"isTop": true, "identifier": "rocket", "exclusion_identifier": "laser"},
        {"identifier": "laser", "exclusion_identifier": "rocketRow"},
        {"isTop": false, "identifier": "laser", "exclusion_identifier": "goo"}
    ]})",
        exclusions));
    ASSERT_EQ(exclusions.top.size(), 1u);
    EXPECT_EQ(
        exclusions.top.at(kDzTrapTypeRocket), (Kinds { kDzTrapTypeLaser, kDzTrapTypeSun, kDzTrapTypeLaser }));
    ASSERT_EQ(exclusions.bottom.size(), 1u);
    EXPECT_EQ(exclusions.bottom.at(kDzTrapTypeLaser), (Kinds { kDzTrapTypeRocketRow, kDzTrapTypeGoo }));
}

} // namespace
