// Preloaded into the real game by the scripted runs: counts the calls of
// operator new, which the game's run trace reads through this function to
// tell the frames that allocate.

#include "tests/support/CountingNew.h"

extern "C" __attribute__((visibility("default"))) long long tovsholt_new_calls()
{
    return tvtest::newCalls.load(std::memory_order_relaxed);
}
