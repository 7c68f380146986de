/*
 * Pins down the card-kind name table and its lookups. Names match exactly and case-sensitively,
 * with 15 as the no-match result. Each table entry round-trips with its kind. Values outside the
 * fourteen kinds get the name "invalid" and null image names. A sample of kinds is checked against
 * their image file names.
 */
#include "game/app/data/dzCardType.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(CardTypeNamesTest, NameLookUpsAreExact)
{
    // Every non-matching input gives 15, including a trailing space, "none" and a null pointer.
    const std::pair<const char*, int> cases[]
        = { { "shield", 0 }, { "vertical_loop", 13 }, { "rocket_boots", 5 }, { "cyclops", 6 },
              { "Shield", 15 }, { "", 15 }, { "shield ", 15 }, { "none", 15 }, { nullptr, 15 } };
    for (const auto& [name, type] : cases) {
        EXPECT_EQ(cardTypeFromName(name), type) << (name ? name : "null");
        // Only cardTypeFromName is given the null pointer; the string overload is checked with
        // every other case.
        if (name) {
            EXPECT_EQ(cardTypeFromString(name), type) << name;
        }
    }
}

TEST(CardTypeNamesTest, EveryKindRoundTripsThroughItsName)
{
    std::set<int> kinds;
    for (const dzCardTypeName& entry : kCardTypeNames) {
        kinds.insert(entry.type);
        EXPECT_STREQ(cardTypeName(entry.type), entry.name);
        EXPECT_EQ(cardTypeFromName(entry.name), entry.type);
    }
    // Fourteen distinct kinds means no kind is listed twice and none is missing from
    // kCardTypeNames.
    EXPECT_EQ(kinds.size(), 14u);
    // The table keeps the shop's order, not the kinds' order.
    EXPECT_STREQ(kCardTypeNames[5].name, "cyclops");
    EXPECT_STREQ(kCardTypeNames[12].name, "rocket_boots");
}

TEST(CardTypeNamesTest, ValuesOutsideTheKindsHaveNoNameOrImage)
{
    // 14 is one past the last kind and 15 is the no-match value, so both lie outside the named
    // kinds, along with negative and large values.
    for (int value : { 14, 15, -1, 99 }) {
        const auto type = static_cast<kDzCardType>(value);
        EXPECT_STREQ(cardTypeName(type), "invalid") << value;
        EXPECT_EQ(cardTierOneImage(type), nullptr) << value;
        EXPECT_EQ(cardMenuImage(type), nullptr) << value;
    }
}

TEST(CardTypeNamesTest, ImagesFollowTheirKinds)
{
    const struct {
        kDzCardType type;
        const char* tierOne;
        const char* menu;
    } cases[] = {
        { kDzCardTypeShield, "TVL_cards_tier_1_shield.png", "TVL_cards_menu_shield.png" },
        { kDzCardTypeWings, "TVL_cards_tier_1_wings.png", "TVL_cards_menu_icarus.png" },
        { kDzCardTypeMini, "TVL_cards_tier_1_shrink.png", "TVL_cards_menu_mini.png" },
        { kDzCardTypeVerticalLoop, "TVL_cards_tier_1_verticalloop.png", "TVL_cards_menu_vericalloop.png" },
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(cardTierOneImage(c.type), c.tierOne);
        EXPECT_STREQ(cardMenuImage(c.type), c.menu);
    }
}

} // namespace
