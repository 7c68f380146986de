/*
 * Checks the shop's static layout and unlock rules, with no scene needed. In cardX, cards sit 70
 * apart and each tier boundary adds 20: card 5 is at 566 and card 6 at 566 + 90 = 656. tierOf puts
 * positions 0 to 5 in tier 1, 6 to 10 in tier 2 and 11 to 13 in tier 3. scrollXFor leaves x = 100
 * at kRowStartX, while the first and last card positions scroll the row to their negated x.
 * tierFlags takes a tier's first card state and the bought count: from the cases, a tier is open
 * when its first card is not locked, or when it is tier 1. Enough cards are bought at 2 for tier 2
 * and 3 for tier 3, and a tier is unlocked only when both hold.
 */
#include "game/frontend/dzMenuShop.h"

#include "game/app/cards/dzCardCatalogue.h"

#include <gtest/gtest.h>

namespace {

TEST(dzMenuShopLayoutTest, EachTierBoundaryShiftsTheCardsTwentyFurther)
{
    struct Case {
        int position;
        int tier;
        float x;
    };
    const Case cases[] = {
        { 0, 1, 216.0f },
        { 5, 1, 566.0f },
        { 6, 2, 656.0f },
        { 10, 2, 936.0f },
        { 11, 3, 1026.0f },
        { 13, 3, 1166.0f },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dzMenuShop::tierOf(c.position), c.tier) << c.position;
        EXPECT_FLOAT_EQ(dzMenuShop::cardX(c.position), c.x) << c.position;
    }
}

TEST(dzMenuShopLayoutTest, TheRowScrollsOnlyOnceTheCardPassesTheMaskCentre)
{
    EXPECT_FLOAT_EQ(dzMenuShop::scrollXFor(dzMenuShop::cardX(0)), -216.0f);
    EXPECT_FLOAT_EQ(dzMenuShop::scrollXFor(100.0f), dzMenuShop::kRowStartX);
    EXPECT_FLOAT_EQ(dzMenuShop::scrollXFor(dzMenuShop::cardX(13)), -1166.0f);
}

TEST(dzMenuShopLayoutTest, ATierUnlocksWhenItsFirstCardIsOfferedAndEnoughAreBought)
{
    const int locked = dzCardCatalogueEntry::Locked;
    const int available = dzCardCatalogueEntry::Available;
    const int bought = dzCardCatalogueEntry::Bought;
    struct Case {
        int tier;
        int firstState;
        int boughtCount;
        bool open;
        bool enough;
        bool unlocked;
    };
    const Case cases[] = {
        { 1, locked, 0, true, true, true },
        { 2, locked, 0, false, false, false },
        { 2, available, 1, true, false, false },
        { 2, locked, 2, false, true, false },
        { 2, available, 2, true, true, true },
        { 2, bought, 5, true, true, true },
        { 3, available, 2, true, false, false },
        { 3, available, 3, true, true, true },
    };
    for (const Case& c : cases) {
        const dzShopTierFlags flags = dzMenuShop::tierFlags(c.firstState, c.boughtCount, c.tier);
        EXPECT_EQ(flags.open, c.open) << c.tier << " " << c.firstState << " " << c.boughtCount;
        EXPECT_EQ(flags.enoughBought, c.enough) << c.tier << " " << c.firstState << " " << c.boughtCount;
        EXPECT_EQ(flags.unlocked, c.unlocked) << c.tier << " " << c.firstState << " " << c.boughtCount;
    }
}

} // namespace
