#include "game/app/dzRandom.h"

namespace {

// Stream state, advanced by splitmix64 (every 64-bit state is a valid one).
uint64_t state = 1;

} // namespace

void dzRandom::seed(uint32_t value)
{
    state = value;
}

int32_t dzRandom::next()
{
    state += 0x9E3779B97F4A7C15ull;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<int32_t>(z >> 33);
}
