#pragma once

#include <cstdint>

// The game's one random source: a seedable stream of non-negative ints, the
// same stream for the same seed on every machine, so a round replays exactly.
// The scene seeds it at its init; callers reduce the value with modulo.
// Process-wide, main thread only; tests seed it before use.
class dzRandom {
public:
    // Restarts the stream; the default stream is that of seed 1.
    static void seed(uint32_t value);
    // The next value, 0 to 2^31 - 1.
    static int32_t next();
};
