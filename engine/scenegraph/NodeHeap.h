#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

namespace engine::nodeheap {

// Memory for scene-graph nodes (Node's operator new and delete). Blocks are
// aligned to cache lines and cut one after another from large regions that the
// system is asked to back with huge pages, so that nodes made one after
// another lie side by side and a frame that walks thousands of them needs few
// TLB entries. A freed block is kept for the next node of its size (rounded up
// to a cache line); nothing goes back to the system. Blocks larger than
// MAX_POOLED_SIZE come from the ordinary heap. Thread-safe.
//
// Builds with a sanitizer use the ordinary heap for every block, so that their
// checks see each node.
constexpr std::size_t BLOCK_ALIGNMENT = 64;
constexpr std::size_t MAX_POOLED_SIZE = 16 * 1024;

// A block of at least `size` bytes; throws std::bad_alloc when the system has
// no memory left.
void* allocate(std::size_t size);
// The same, or null instead of throwing.
void* allocate(std::size_t size, const std::nothrow_t&) noexcept;
// Takes back a block from allocate() with the size it was asked for. Null is
// ignored.
void release(void* block, std::size_t size) noexcept;

// Blocks handed out since the program started, for counting allocations the
// way a replaced global operator new counts its own.
uint64_t blocksHandedOut();

} // namespace engine::nodeheap
