#pragma once

// The count of global operator new calls that CountingNew.h keeps; a source of
// an executable whose other source includes CountingNew.h reads it from here.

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
