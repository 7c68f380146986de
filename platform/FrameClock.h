#pragma once

#include <cstdint>

namespace platform {

// A monotonic tick counter with its frequency and a way to give the CPU away
// while waiting for a tick. The run loop paces frames with it; tests pass a
// clock they step themselves.
class FrameClock {
public:
    virtual ~FrameClock() = default;

    // Ticks per second; constant for the clock's lifetime, always > 0.
    virtual int64_t frequency() const = 0;
    // The current tick; never decreases.
    virtual int64_t now() const = 0;
    // Gives up the CPU until about `deadline` (a tick of now()). May return
    // before the deadline (callers re-check now()); returns at once when the
    // deadline has passed.
    virtual void waitUntil(int64_t deadline) = 0;
};

} // namespace platform
