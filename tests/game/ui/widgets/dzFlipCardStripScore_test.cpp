/*
 * Checks the digit split behind a score strip: cardValues gives one entry per card, most
 * significant first, with -1 for a blank card. Unpadded values are left-aligned, values too big
 * for the cards become all nines, a negative value shows as 0, and zero cards give an empty list.
 */
#include "game/ui/widgets/dzFlipCardStripScore.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(FlipCardStripScoreValues, DigitsArePaddedBlankedOrCappedWithNines)
{
    using Values = std::vector<int16_t>;
    struct Case {
        int value;
        int digits;
        bool zeroPad;
        Values cards;
    };
    const Case cases[] = {
        { 42, 6, true, { 0, 0, 0, 0, 4, 2 } },
        { 42, 6, false, { 4, 2, -1, -1, -1, -1 } },
        { 0, 6, false, { 0, -1, -1, -1, -1, -1 } },
        { 0, 6, true, { 0, 0, 0, 0, 0, 0 } },
        { 1234, 3, false, { 9, 9, 9 } },
        { 1234, 3, true, { 9, 9, 9 } },
        { 999, 3, false, { 9, 9, 9 } },
        { 1000000, 6, false, { 9, 9, 9, 9, 9, 9 } },
        { 100, 6, false, { 1, 0, 0, -1, -1, -1 } },
        { 7, 2, true, { 0, 7 } },
        { -5, 3, false, { 0, -1, -1 } },
        { 5, 0, false, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " in " << c.digits << (c.zeroPad ? " padded" : ""));
        EXPECT_EQ(dzFlipCardStripScore::cardValues(c.value, c.digits, c.zeroPad), c.cards);
    }
}

} // namespace
