/*
 * splitOnUnderscore, replaceAll, replaceFirst and dzToStringUnsigned are checked on ordinary text
 * and on the edge cases: empty input, an empty pattern, and a replacement that contains its own
 * pattern.
 */
#include "game/app/dzStringUtils.h"

#include <gtest/gtest.h>

namespace {

using Pieces = std::vector<std::string>;

TEST(StringUtilsTest, SplitOnUnderscoreDropsEmptyRuns)
{
    EXPECT_EQ(splitOnUnderscore("challenge_12"), (Pieces { "challenge", "12" }));
    // Leading, trailing and doubled underscores yield no empty pieces.
    EXPECT_EQ(splitOnUnderscore("_a__b_"), (Pieces { "a", "b" }));
    EXPECT_EQ(splitOnUnderscore("plain"), (Pieces { "plain" }));
    EXPECT_EQ(splitOnUnderscore(""), Pieces {});
    EXPECT_EQ(splitOnUnderscore("___"), Pieces {});
}

TEST(StringUtilsTest, ReplaceAllNeverRescansReplacements)
{
    struct Case {
        const char* text;
        const char* from;
        const char* to;
        const char* expected;
    };
    // The scan resumes after each inserted replacement. So "aaaa" with aa→a gives "aa", not "a",
    // and x→xx ends after one step. An empty pattern leaves the text unchanged.
    const Case cases[] = {
        { "aaaa", "aa", "a", "aa" },
        { "a%ENTER%b%ENTER%", "%ENTER%", "\n", "a\nb\n" },
        { "x", "x", "xx", "xx" },
        { "none here", "%ENTER%", "\n", "none here" },
        { "", "a", "b", "" },
        { "abc", "", "z", "abc" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(replaceAll(c.text, c.from, c.to), c.expected) << c.text;
    }
}

TEST(StringUtilsTest, ReplaceFirstChangesOnlyTheFirstOccurrence)
{
    EXPECT_EQ(replaceFirst("Tier % of %", "%", "2"), "Tier 2 of %");
    EXPECT_EQ(replaceFirst("Buy for <NUMBER>?", "<NUMBER>", "1.200"), "Buy for 1.200?");
    EXPECT_EQ(replaceFirst("No marker", "%", "2"), "No marker");
    // An empty pattern also leaves the text unchanged here.
    EXPECT_EQ(replaceFirst("abc", "", "x"), "abc");
}

TEST(StringUtilsTest, UnsignedValuesAreDecimalTextUpToTheLargest)
{
    EXPECT_EQ(dzToStringUnsigned(0), "0");
    EXPECT_EQ(dzToStringUnsigned(3), "3");
    // The largest 32-bit unsigned value prints whole, with no sign or wrap.
    EXPECT_EQ(dzToStringUnsigned(4294967295u), "4294967295");
}

} // namespace
