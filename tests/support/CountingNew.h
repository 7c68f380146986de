#pragma once

// Counts calls of the global operator new, for tests and benchmarks that prove
// a steady frame or step allocates nothing. It replaces operator new and delete
// for the whole program, so include it in exactly one source of one executable;
// the other sources of that executable read the count through NewCalls.h.

#include "tests/support/NewCalls.h"

#include <cstdlib>
#include <new>

void* operator new(std::size_t size)
{
    tvtest::newCalls.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

// The nothrow form is replaced too: the library pairs it with the plain
// delete below (std::stable_sort's temporary buffer does), and a sanitizer
// sees a mismatch when only one side is ours.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    tvtest::newCalls.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}

// The replaced pair is malloc and free, which GCC cannot see through once inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}
#pragma GCC diagnostic pop
