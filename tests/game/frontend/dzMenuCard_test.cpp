/*
 * Checks the price tag chosen for a card. While fewer cards are bought than required, it shows the
 * card icon and the number still missing. Otherwise it shows the coin icon and the price. The text
 * is red when cards are missing or the price exceeds the balance, and white otherwise.
 */
#include "game/frontend/dzMenuCard.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(dzMenuCardTest, PriceTagShowsTheMissingCardsFirstThenThePriceAgainstTheBalance)
{
    struct Case {
        int price;
        int required;
        int bought;
        int balance;
        const char* icon;
        int number;
        bool red;
    };
    // Needing 3 with 1 bought shows 2 in red whatever the balance. Buying more than required falls
    // back to the price, red here because 300 exceeds 100.
    const Case cases[] = {
        { 300, 0, 0, 300, dzMenuCard::kCoinIcon, 300, false },
        { 301, 0, 0, 300, dzMenuCard::kCoinIcon, 301, true },
        { 0, 0, 0, 0, dzMenuCard::kCoinIcon, 0, false },
        { 300, 3, 1, 5000, dzMenuCard::kCardIcon, 2, true },
        { 300, 3, 3, 5000, dzMenuCard::kCoinIcon, 300, false },
        { 300, 3, 4, 100, dzMenuCard::kCoinIcon, 300, true },
    };
    for (const Case& c : cases) {
        const dzCardPriceTag tag = dzMenuCard::priceTagFor(c.price, c.required, c.bought, c.balance);
        EXPECT_EQ(std::string(tag.iconFrame), c.icon) << c.price << "/" << c.balance;
        EXPECT_EQ(tag.number, c.number) << c.price << "/" << c.balance;
        // Red stays 255 in every case; only green and blue drop to 0.
        EXPECT_EQ(tag.colour.r, 255);
        EXPECT_EQ(tag.colour.g, c.red ? 0 : 255) << c.price << "/" << c.balance;
        EXPECT_EQ(tag.colour.b, c.red ? 0 : 255) << c.price << "/" << c.balance;
    }
}

} // namespace
