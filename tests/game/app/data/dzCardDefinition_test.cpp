/*
 * Checks that card kind names map to their kinds only on an exact match, and that parseCardsData
 * fills a dzCardTable from JSON text. Inactive cards are left out, the member whose name sorts
 * first wins for a kind, and an unknown identifier lands under kDzCardTypeNone.
 */
#include "game/app/data/dzCardDefinition.h"

#include <gtest/gtest.h>

namespace {

TEST(CardTypeTest, NamesGiveTheirKindsExactly)
{
    const char* names[] = { "shield", "magnet", "greed", "athlete", "clouds", "rocket_boots", "cyclops",
        "invincible", "wings", "invisible", "mini", "barrels", "shockwave", "vertical_loop" };
    // The loop needs names[] to list the fourteen kinds in numeric order, so the index is the
    // expected value; for example, names[5] "rocket_boots" must give 5.
    for (int kind = 0; kind < 14; ++kind) {
        EXPECT_EQ(cardTypeFromString(names[kind]), kind) << names[kind];
    }
    for (const char* other : { "Shield", "rocketBoots", "none", "" }) {
        EXPECT_EQ(cardTypeFromString(other), kDzCardTypeNone) << "'" << other << "'";
    }
}

TEST(CardsDataTest, TheTableHoldsTheActiveCardsOfTheText)
{
    dzCardTable cards;
    // This marker entry is missing after the parse, which shows the parse replaces the table
    // rather than merging into it.
    cards[kDzCardTypeMini].levels = 9;
    ASSERT_TRUE(parseCardsData(R"({"cards": {
        "b_wings": {"active": true, "identifier": "wings", "levels": 1,
                    "parameters": {"d": {"identifier": "duration", "values": [8.5]}}},
        "a_wings": {"active": true, "identifier": "wings", "levels": 2},
        "c_shield": {"active": false, "identifier": "shield", "levels": 3},
        "d_odd": {"active": true, "identifier": "ghost", "levels": 1,
                  "parameters": [{"identifier": "x", "values": [1, 2]}]}
    }})",
        cards));
    ASSERT_EQ(cards.size(), 2u);
    // The card whose member name sorts first wins.
    EXPECT_EQ(cards.at(kDzCardTypeWings).levels, 2);
    // Empty because a_wings, the winner, has no parameters; b_wings and its duration list are
    // dropped together.
    EXPECT_TRUE(cards.at(kDzCardTypeWings).parameters.empty());
    // d_odd names no known kind, so it is stored under kDzCardTypeNone, and its parameters, given
    // as an array, still read as name and value lists.
    EXPECT_EQ(cards.at(kDzCardTypeNone).parameters, (dzParameterLists { { "x", { 1.0f, 2.0f } } }));
    EXPECT_EQ(cards.count(kDzCardTypeMini), 0u);
}

} // namespace
