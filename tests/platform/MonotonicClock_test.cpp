/*
 * Checks that MonotonicClock counts nanoseconds and that now() never goes back. It also checks
 * that waitUntil ends no earlier than its deadline and still returns for a deadline already past.
 */
#include "platform/MonotonicClock.h"

#include <gtest/gtest.h>

using platform::MonotonicClock;

TEST(MonotonicClock, CountsNanosecondsWithoutGoingBack)
{
    MonotonicClock clock;
    EXPECT_EQ(clock.frequency(), 1'000'000'000);
    int64_t previous = clock.now();
    for (int i = 0; i < 1000; ++i) {
        int64_t current = clock.now();
        ASSERT_GE(current, previous);
        previous = current;
    }
}

TEST(MonotonicClock, WaitNeverEndsBeforeTheDeadline)
{
    MonotonicClock clock;
    // At 1'000'000'000 ticks per second, 2'000'000 ticks is 2 ms.
    int64_t deadline = clock.now() + 2'000'000;
    clock.waitUntil(deadline);
    EXPECT_GE(clock.now(), deadline);
}

TEST(MonotonicClock, WaitForAPassedDeadlineReturns)
{
    MonotonicClock clock;
    int64_t before = clock.now();
    clock.waitUntil(before - 1'000'000'000);
    clock.waitUntil(0);
    SUCCEED();
}
