/*
 * split turns seconds into whole hours, minutes and seconds and caps only the hours at 99: 400000
 * s is 111 h 6 m 40 s, so it gives 99, 6, 40. Negative and NaN input give all zeros.
 */
#include "game/ui/widgets/dzFlipCardStripTime.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(FlipCardStripTimeSplit, SecondsBecomeHoursMinutesAndSecondsWithHoursCapped)
{
    struct Case {
        float seconds;
        int hours;
        int minutes;
        int secs;
    };
    const Case cases[] = {
        { 3725.9f, 1, 2, 5 },
        { 59.9f, 0, 0, 59 },
        { 3600.0f, 1, 0, 0 },
        { 3599.99f, 0, 59, 59 },
        { 400000.0f, 99, 6, 40 },
        { 0.0f, 0, 0, 0 },
        { -12.0f, 0, 0, 0 },
        { NAN, 0, 0, 0 },
        { 1.0e12f, 99, 14, 7 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        const dzFlipCardStripTime::Parts parts = dzFlipCardStripTime::split(c.seconds);
        EXPECT_EQ(parts.hours, c.hours);
        EXPECT_EQ(parts.minutes, c.minutes);
        EXPECT_EQ(parts.seconds, c.secs);
    }
}

} // namespace
