#pragma once

#include "platform/FrameClock.h"

namespace platform {

// The machine's monotonic clock (time since boot) in nanoseconds; stands in
// for the performance counter. waitUntil sleeps on the same clock until
// kWakeMargin before the deadline and yields the time slice for the rest, so
// waiting for a frame costs little CPU and the frame still starts on time.
class MonotonicClock : public FrameClock {
public:
    static constexpr int64_t kTicksPerSecond = 1'000'000'000;
    // How long before a deadline a wait stops sleeping: more than a sleep
    // usually wakes late on a desktop machine.
    static constexpr int64_t kWakeMargin = 200'000;

    // One shared instance for code that has no clock of its own.
    static MonotonicClock& shared();

    int64_t frequency() const override { return kTicksPerSecond; }
    int64_t now() const override;
    void waitUntil(int64_t deadline) override;
};

} // namespace platform
