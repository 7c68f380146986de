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
    // A sleep may wake a little late: sleep until shortly before the
    // deadline, then give the time slice away until it has come.
    const int64_t wake = deadline - kWakeMargin;
    if (now() < wake) {
        timespec ts {};
        ts.tv_sec = static_cast<time_t>(wake / kTicksPerSecond);
        ts.tv_nsec = static_cast<long>(wake % kTicksPerSecond);
        // An absolute sleep on the same clock never wakes before its time; a
        // signal may cut it short, which the yields below absorb.
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) { }
    }
    while (now() < deadline) {
        sched_yield();
    }
}

} // namespace platform
