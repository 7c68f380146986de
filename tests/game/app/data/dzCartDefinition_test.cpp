/*
 * Checks that parseCartsData stores each active cart under the trap kind its identifier names,
 * with its placement flags, level count and parameter lists. Inactive carts and carts with no
 * active member are skipped. The second test shows which entry wins when several carts share a
 * kind, and that entries already in the table are kept.
 */
#include "game/app/data/dzCartDefinition.h"

#include <gtest/gtest.h>

namespace {

TEST(CartsDataTest, ActiveCartsAreStoredUnderTheirKind)
{
    dzCartTable carts;
    // d has no active member, so it is left out just like c, which is marked inactive.
    ASSERT_TRUE(parseCartsData(R"({"carts": {
        "a": {"active": true, "identifier": "rocket", "topPlacement": true, "levels": 2,
              "parameters": {"p1": {"identifier": "speed", "values": [1.5, 2]},
                             "p2": {"identifier": "delay", "values": [0.25]},
                             "p3": {"identifier": "speed", "values": [9]}}},
        "b": {"active": true, "identifier": "laser", "bottomPlacement": true,
              "parameters": [{"identifier": "width", "values": []}]},
        "c": {"active": false, "identifier": "wind", "topPlacement": true, "levels": 3},
        "d": {"identifier": "sun"}
    }})",
        carts));
    // Only a and b are active, so the table holds two entries.
    ASSERT_EQ(carts.size(), 2u);
    const dzCartDefinition& rocket = carts.at(kDzTrapTypeRocket);
    EXPECT_TRUE(rocket.topPlacement);
    EXPECT_FALSE(rocket.bottomPlacement);
    EXPECT_EQ(rocket.levels, 2);
    EXPECT_EQ(rocket.type, kDzTrapTypeRocket);
    // A repeated parameter name keeps its first list.
    EXPECT_EQ(rocket.parameters, (dzParameterLists { { "delay", { 0.25f } }, { "speed", { 1.5f, 2.0f } } }));
    const dzCartDefinition& laser = carts.at(kDzTrapTypeLaser);
    EXPECT_TRUE(laser.bottomPlacement);
    // The array form of parameters reads the same as the object form, and an empty values array
    // gives an empty list.
    EXPECT_EQ(laser.parameters, (dzParameterLists { { "width", {} } }));
}

TEST(CartsDataTest, TheFirstCartOfAKindAndEarlierEntriesStay)
{
    dzCartTable carts;
    // The table is pre-filled here: the parse does not clear it and does not overwrite an existing
    // kind, so Sun keeps 7 even though c_sun says 1.
    carts[kDzTrapTypeSun].levels = 7;
    ASSERT_TRUE(parseCartsData(R"({"carts": {
        "b_second": {"active": true, "identifier": "goo", "levels": 2},
        "a_first": {"active": true, "identifier": "goo", "levels": 1},
        "c_sun": {"active": true, "identifier": "sun", "levels": 1},
        "d_unknown": {"active": true, "identifier": "Rocket", "levels": 4}
    }})",
        carts));
    // a_first sorts before b_second, so its level 1 is kept even though b_second is written first
    // in the text.
    EXPECT_EQ(carts.at(kDzTrapTypeGoo).levels, 1);
    EXPECT_EQ(carts.at(kDzTrapTypeSun).levels, 7);
    // An unknown name is kept under "none" for the shipped-data check to find.
    EXPECT_EQ(carts.at(kDzTrapTypeNone).levels, 4);
}

} // namespace
