/*
 * dzRandom is a global, seedable generator of non-negative values. seedForRound seeds it from a
 * fixed round seed when one is set, which replays the same stream each round, and from the current
 * time once that seed is cleared.
 */
#include "game/app/dzRandom.h"

#include <gtest/gtest.h>

#include <ctime>
#include <vector>

namespace {

// Each call reseeds, so every draw of a seed starts its stream from the beginning.
std::vector<int32_t> draw(uint32_t seed, int count)
{
    dzRandom::seed(seed);
    std::vector<int32_t> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(dzRandom::next());
    }
    return values;
}

TEST(RandomTest, ASeedReplaysItsStreamOfNonNegativeValues)
{
    const std::vector<int32_t> first = draw(42, 1000);
    EXPECT_EQ(draw(42, 1000), first);
    EXPECT_NE(draw(43, 1000), first);
    int odd = 0;
    for (int32_t value : first) {
        EXPECT_GE(value, 0);
        odd += value % 2;
    }
    // Both parities turn up about equally, as modulo users expect.
    EXPECT_GT(odd, 400);
    EXPECT_LT(odd, 600);
}

} // namespace

namespace {

TEST(RandomTest, ARoundUsesTheFixedSeedUntilItIsCleared)
{
    dzRandom::setFixedRoundSeed(99);
    EXPECT_EQ(dzRandom::seedForRound(), 99u);
    const uint64_t start = dzRandom::state();
    const int32_t firstValue = dzRandom::next();
    EXPECT_NE(dzRandom::state(), start);
    dzRandom::seedForRound();
    // Reseeding from the fixed seed returns the state to where it stood before the first draw.
    EXPECT_EQ(dzRandom::state(), start);
    EXPECT_EQ(dzRandom::next(), firstValue);

    // Without a fixed seed the round takes the time of now.
    dzRandom::clearFixedRoundSeed();
    // The time-based seed is the 32-bit cast of time(nullptr), so it must fall between the times
    // read before and after.
    const auto before = static_cast<uint32_t>(std::time(nullptr));
    const uint32_t seed = dzRandom::seedForRound();
    EXPECT_GE(seed, before);
    EXPECT_LE(seed, static_cast<uint32_t>(std::time(nullptr)));
}

} // namespace
