#include "platform/MonotonicClock.h"

#include <cerrno>
#include <ctime>
#include <sched.h>

namespace platform {

MonotonicClock& MonotonicClock::shared()
{
    static MonotonicClock clock;
    return clock;
}

int64_t MonotonicClock::now() const
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * kTicksPerSecond + ts.tv_nsec;
}

void MonotonicClock::waitUntil(int64_t deadline)
{
    if (deadline <= now()) {
        sched_yield();
        return;
    }
    timespec ts {};
    ts.tv_sec = static_cast<time_t>(deadline / kTicksPerSecond);
    ts.tv_nsec = static_cast<long>(deadline % kTicksPerSecond);
    // An absolute sleep on the same clock never wakes before the deadline;
    // a signal may cut it short, which the caller's re-check absorbs.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

} // namespace platform
