#pragma once

// The count of global operator new calls that CountingNew.h keeps, for the
// sources of an executable other than the one that includes CountingNew.h.
// Without CountingNew.h in the executable the count stays 0.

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
