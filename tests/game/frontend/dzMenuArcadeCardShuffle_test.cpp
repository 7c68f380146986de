/*
 * Checks the card-shuffle overlay's static helpers without a scene: reel start and wrap positions,
 * the reel's stepping, the nearest card under the cursor, pick costs, slot positions and reel
 * image names. The cases show cards 30 points apart on the reel and slots 70 apart on screen.
 */
#include "game/frontend/dzMenuArcadeCardShuffle.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Shuffle = dzMenuArcadeCardShuffle;

TEST(dzMenuArcadeCardShuffleTest, TheReelStartsAndWrapsByTheDeckSize)
{
    struct Case {
        size_t deck;
        float start;
        float wrap;
    };
    // The cases fit start = -180 - 30n and wrap = start - 30n, so the band spans exactly one deck.
    // For n = 5 that gives -330 and -480.
    for (const Case& c : { Case { 1, -210.0f, -240.0f }, Case { 5, -330.0f, -480.0f },
             Case { 14, -600.0f, -1020.0f } }) {
        EXPECT_FLOAT_EQ(Shuffle::reelStartFor(c.deck), c.start) << c.deck;
        EXPECT_FLOAT_EQ(Shuffle::reelWrapFor(c.deck), c.wrap) << c.deck;
    }
}

TEST(dzMenuArcadeCardShuffleTest, TheReelMovesLeftAt200AndJumpsBackOneDeckPastTheWrap)
{
    const float start = Shuffle::reelStartFor(5);
    const float wrap = Shuffle::reelWrapFor(5);
    // Half a second at 200 points per second moves the reel 100 points left.
    EXPECT_FLOAT_EQ(Shuffle::advanceReel(start, 0.5f, wrap, start), start - 100.0f);
    // Exactly at the wrap it stays; past it, it moves right by 30 x 5.
    EXPECT_FLOAT_EQ(Shuffle::advanceReel(wrap + 10.0f, 0.05f, wrap, start), wrap);
    // wrap + 2 - 10 is 8 past the wrap, so one deck of 150 points is added.
    EXPECT_FLOAT_EQ(Shuffle::advanceReel(wrap + 2.0f, 0.05f, wrap, start), wrap - 8.0f + 150.0f);
    // A full second at 60 steps a frame never leaves the deck's band.
    float x = start;
    // Each step is 1/60 s and the bounds are asserted after every step, so the first step that
    // escapes stops the loop.
    for (int step = 0; step < 600; ++step) {
        x = Shuffle::advanceReel(x, 1.0f / 60.0f, wrap, start);
        ASSERT_GE(x, wrap);
        ASSERT_LE(x, start);
    }
}

TEST(dzMenuArcadeCardShuffleTest, TheNearestCardIsTheOneUnderTheCursor)
{
    std::vector<float> cards;
    for (int k = 0; k < Shuffle::kReelSprites; ++k) {
        cards.push_back(30.0f * static_cast<float>(k));
    }
    struct Case {
        float reelX;
        int nearest;
    };
    // Card k sits at 30k, and its distance is taken from -reelX. At -344 card 11 is 14 away and
    // card 12 is 16 away; at -346 the two are 16 and 14. Past either end, the first or the last of
    // the 60 cards wins.
    for (const Case& c : { Case { -330.0f, 11 }, Case { -344.0f, 11 }, Case { -346.0f, 12 }, Case { 50.0f, 0 },
             Case { -5000.0f, 59 } }) {
        EXPECT_EQ(Shuffle::nearestCard(c.reelX, cards), c.nearest) << c.reelX;
    }
    // The best distance is kept truncated: 14.9 becomes 14, which 14.6 does not beat.
    EXPECT_EQ(Shuffle::nearestCard(-14.9f, std::vector<float> { 0.0f, 29.5f }), 0);
    // Card 0 is 15.5 away, kept as 15. Card 1 is 14.5 away, which beats it.
    EXPECT_EQ(Shuffle::nearestCard(-15.5f, std::vector<float> { 0.0f, 30.0f }), 1);
    // With no cards there is no nearest card, and the result is -1.
    EXPECT_EQ(Shuffle::nearestCard(0.0f, std::vector<float> {}), -1);
}

TEST(dzMenuArcadeCardShuffleTest, PicksCostThirtyFiveThenTenMoreEach)
{
    // Each pick costs 35 plus 10 for every earlier pick.
    EXPECT_EQ(Shuffle::costOfPick(0), 35);
    EXPECT_EQ(Shuffle::costOfPick(1), 45);
    EXPECT_EQ(Shuffle::costOfPick(2), 55);
    EXPECT_EQ(Shuffle::costOfPick(3), 65);
}

TEST(dzMenuArcadeCardShuffleTest, SlotsAreSeventyApartAroundTheMiddle)
{
    struct Case {
        int count;
        std::vector<float> xs;
    };
    // The cases fit slotX = 70 × (slot - (count - 1) / 2); for four slots, slot 0 is 70 × -1.5 =
    // -105.
    for (const Case& c : { Case { 4, { -105.0f, -35.0f, 35.0f, 105.0f } }, Case { 3, { -70.0f, 0.0f, 70.0f } },
             Case { 2, { -35.0f, 35.0f } }, Case { 1, { 0.0f } } }) {
        for (int slot = 0; slot < c.count; ++slot) {
            EXPECT_FLOAT_EQ(Shuffle::slotX(slot, c.count), c.xs[static_cast<size_t>(slot)]) << c.count;
        }
    }
}

TEST(dzMenuArcadeCardShuffleTest, ReelImagesFollowTheCardKind)
{
    EXPECT_EQ(Shuffle::cardSelectorImage(kDzCardTypeShield), "TVL_cardselector_card_shield.png");
    EXPECT_EQ(Shuffle::cardSelectorImage(kDzCardTypeRocketBoots), "TVL_cardselector_card_jetpack.png");
    EXPECT_EQ(Shuffle::cardSelectorImage(kDzCardTypeMini), "TVL_cardselector_card_shrink.png");
    EXPECT_EQ(Shuffle::cardSelectorImage(kDzCardTypeVerticalLoop), "TVL_cardselector_card_verticalloop.png");
    // The none type and a value outside the enum both give no image name.
    EXPECT_EQ(Shuffle::cardSelectorImage(kDzCardTypeNone), "");
    EXPECT_EQ(Shuffle::cardSelectorImage(static_cast<kDzCardType>(-1)), "");
}

} // namespace
