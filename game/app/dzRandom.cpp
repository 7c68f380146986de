/*
 * Holds the process-wide random stream as one 64-bit state advanced by splitmix64, plus an
 * optional seed that tests fix for every later round.
 */
#include "game/app/dzRandom.h"

#include "engine/scenegraph/particles/ParticleSystem.h"

#include <ctime>
#include <optional>

namespace {

// Stream state, advanced by splitmix64 (every 64-bit state is a valid one).
uint64_t s_state = 1;
std::optional<uint32_t> s_fixedRoundSeed;

} // namespace

void dzRandom::seed(uint32_t value)
{
    s_state = value;
}

int32_t dzRandom::next()
{
    s_state += 0x9E3779B97F4A7C15ull;
    uint64_t z = s_state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // Keeps the top 31 of the 64 mixed bits, so the result is 0 to 2^31 - 1 and never negative.
    return static_cast<int32_t>(z >> 33);
}

uint64_t dzRandom::state()
{
    return s_state;
}

uint32_t dzRandom::seedForRound()
{
    // Without a fixed seed, the current time, cut to 32 bits, seeds both generators.
    const uint32_t value = s_fixedRoundSeed.value_or(static_cast<uint32_t>(std::time(nullptr)));
    seed(value);
    engine::ParticleSystem::seedSharedRandom(value);
    return value;
}

void dzRandom::setFixedRoundSeed(uint32_t value)
{
    s_fixedRoundSeed = value;
}

void dzRandom::clearFixedRoundSeed()
{
    s_fixedRoundSeed.reset();
}
