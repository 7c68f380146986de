#pragma once

#include <cstdint>

// The game's one random source: a seedable stream of non-negative ints, the
// same stream for the same seed on every machine, so a round replays exactly.
// The scene seeds it at its init (seedForRound); callers reduce the value with
// modulo. Process-wide, main thread only; tests seed it before use.
class dzRandom {
public:
    // Restarts the stream; the default stream is that of seed 1.
    static void seed(uint32_t value);
    // The next value, 0 to 2^31 - 1.
    static int32_t next();
    // The stream's position; equal states give equal streams from here on.
    static uint64_t state();

    // Seeds the stream and the particle systems' shared generator for a new
    // round: with the fixed seed when a test set one, else with the time of
    // now. Returns the seed used.
    static uint32_t seedForRound();
    // For tests: every later seedForRound uses this seed, until cleared.
    static void setFixedRoundSeed(uint32_t value);
    static void clearFixedRoundSeed();
};
