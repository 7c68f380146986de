#include "game/app/dzRandom.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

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
