/*
 * Checks a callback queue where post() only queues a callback and run() delivers it. Callbacks run
 * in posting order once their delay has passed. A callback posted during a run waits for the next
 * run. cancel() removes a pending callback and succeeds only once. traffic() counts posts and
 * deliveries.
 */
#include "platform/steam/CallbackPump.h"

#include <gtest/gtest.h>

#include <string>

// A delay of 2 skips two runs. The first run delivers a and c in posting order, the second
// delivers nothing, and b arrives on the third, which leaves nothing pending.
TEST(CallbackPump, DeliversOnALaterRunAfterTheDelay)
{
    steam::CallbackPump pump;
    std::string seen;
    pump.post([&] { seen += 'a'; });
    pump.post([&] { seen += 'b'; }, 2);
    pump.post([&] { seen += 'c'; });
    EXPECT_EQ(seen, "");
    pump.run();
    EXPECT_EQ(seen, "ac");
    pump.run();
    EXPECT_EQ(seen, "ac");
    pump.run();
    EXPECT_EQ(seen, "acb");
    EXPECT_EQ(pump.pendingCount(), 0);
}

TEST(CallbackPump, ResultsPostedDuringARunWaitForTheNext)
{
    steam::CallbackPump pump;
    std::string seen;
    pump.post([&] {
        seen += 'a';
        pump.post([&] { seen += 'b'; });
    });
    pump.run();
    EXPECT_EQ(seen, "a");
    pump.run();
    EXPECT_EQ(seen, "ab");
}

TEST(CallbackPump, CancelledResultsNeverArriveEvenWhenCancelledByAnEarlierOne)
{
    steam::CallbackPump pump;
    std::string seen;
    // Set to 0 first because the first callback refers to it before post() returns its real
    // handle. cancel(0) is expected to return false.
    steam::CallHandle second = 0;
    const steam::CallHandle first = pump.post([&] {
        seen += 'a';
        EXPECT_TRUE(pump.cancel(second));
    });
    second = pump.post([&] { seen += 'b'; });
    const steam::CallHandle third = pump.post([&] { seen += 'c'; });
    EXPECT_TRUE(pump.isPending(first));
    EXPECT_TRUE(pump.cancel(third));
    EXPECT_FALSE(pump.cancel(third));
    pump.run();
    EXPECT_EQ(seen, "a");
    EXPECT_FALSE(pump.isPending(first));
    EXPECT_FALSE(pump.cancel(0));
}

// Three posts make 3. The first run delivers only one callback, since one is cancelled and one is
// delayed, which makes 4. The second run delivers the delayed callback, which makes 5.
TEST(CallbackPump, TrafficCountsPostsAndDeliveriesButNotIdleRunsOrCancelledResults)
{
    steam::CallbackPump pump;
    EXPECT_EQ(pump.traffic(), 0u);
    pump.post([] {});
    const steam::CallHandle cancelled = pump.post([] {});
    pump.post([] {}, 1);
    EXPECT_EQ(pump.traffic(), 3u);
    pump.cancel(cancelled);
    pump.run();
    EXPECT_EQ(pump.traffic(), 4u);
    pump.run();
    EXPECT_EQ(pump.traffic(), 5u);
    // Nothing due: the run leaves no trace of work.
    pump.run();
    EXPECT_EQ(pump.traffic(), 5u);
}
