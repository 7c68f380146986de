#pragma once

// The count kept by the operator new of CountingNew.h, which one source of the
// executable must include.

#include <atomic>

namespace tvtest {

// Calls of operator new since the program started.
inline std::atomic<long long> newCalls { 0 };

// The number of operator new calls made while `work` runs.
template <typename Work> long long countNewCalls(Work&& work)
{
    const long long before = newCalls.load(std::memory_order_relaxed);
    work();
    return newCalls.load(std::memory_order_relaxed) - before;
}

} // namespace tvtest
