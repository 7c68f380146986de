#pragma once

// Counts the bytes the C allocator hands out, for tests that bound the memory
// a piece of code claims. It replaces malloc, calloc, realloc and free of the
// whole test program (libraries included) with thin wrappers around glibc's own,
// so include it in exactly one test source of one test executable. Builds with
// a sanitizer keep their own allocator: there the counter is unavailable.

#include "tests/support/Sanitized.h"

#include <malloc.h>

#include <atomic>
#include <cstddef>
#include <cstdint>

#if TV_TEST_SANITIZED
#define TV_ALLOCATION_COUNTER 0
#else
#define TV_ALLOCATION_COUNTER 1
#endif

namespace tvtest::allocation {

// Bytes held now (net since start, so it can dip below a starting point when
// older blocks are freed) and the most held since the last resetPeak().
inline std::atomic<int64_t> held { 0 };
inline std::atomic<int64_t> peak { 0 };

inline void add(int64_t bytes)
{
    const int64_t now = held.fetch_add(bytes, std::memory_order_relaxed) + bytes;
    int64_t top = peak.load(std::memory_order_relaxed);
    while (now > top && !peak.compare_exchange_weak(top, now, std::memory_order_relaxed)) {
    }
}

inline constexpr bool available()
{
    return TV_ALLOCATION_COUNTER != 0;
}

// Measures the most bytes held at once from its construction on, above what
// was held then.
class PeakScope {
public:
    PeakScope()
        : _start(held.load())
    {
        peak.store(_start);
    }
    int64_t bytes() const { return peak.load() - _start; }

private:
    int64_t _start;
};

} // namespace tvtest::allocation

#if TV_ALLOCATION_COUNTER
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void __libc_free(void* pointer);

void* malloc(size_t size) noexcept
{
    void* pointer = __libc_malloc(size);
    if (pointer) {
        tvtest::allocation::add(int64_t(malloc_usable_size(pointer)));
    }
    return pointer;
}

void* calloc(size_t count, size_t size) noexcept
{
    void* pointer = __libc_calloc(count, size);
    if (pointer) {
        tvtest::allocation::add(int64_t(malloc_usable_size(pointer)));
    }
    return pointer;
}

void* realloc(void* pointer, size_t size) noexcept
{
    const int64_t before = pointer ? int64_t(malloc_usable_size(pointer)) : 0;
    void* moved = __libc_realloc(pointer, size);
    if (moved) {
        tvtest::allocation::add(int64_t(malloc_usable_size(moved)) - before);
    } else if (size == 0) {
        tvtest::allocation::add(-before);
    }
    return moved;
}

void free(void* pointer) noexcept
{
    if (pointer) {
        tvtest::allocation::add(-int64_t(malloc_usable_size(pointer)));
    }
    __libc_free(pointer);
}
}
#endif
