#include "engine/scenegraph/NodeHeap.h"

#include <sys/mman.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <mutex>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TV_NODE_HEAP_POOLED 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define TV_NODE_HEAP_POOLED 0
#endif
#endif
#ifndef TV_NODE_HEAP_POOLED
#define TV_NODE_HEAP_POOLED 1
#endif

namespace engine::nodeheap {

namespace {

std::atomic<uint64_t> g_handedOut { 0 };

std::size_t roundedSize(std::size_t size)
{
    return (size == 0 ? BLOCK_ALIGNMENT : size + BLOCK_ALIGNMENT - 1) & ~(BLOCK_ALIGNMENT - 1);
}

void* ordinaryBlock(std::size_t size) noexcept
{
    return std::aligned_alloc(BLOCK_ALIGNMENT, roundedSize(size));
}

#if TV_NODE_HEAP_POOLED

constexpr std::size_t HUGE_PAGE_SIZE = 2 * 1024 * 1024;
// A region holds a few thousand sprites; the system backs only what is used.
constexpr std::size_t REGION_SIZE = 16 * HUGE_PAGE_SIZE;
constexpr std::size_t SIZE_CLASSES = MAX_POOLED_SIZE / BLOCK_ALIGNMENT + 1;

// The room a pooled block takes: an odd number of cache lines, so that nodes
// of one size made one after another do not keep landing on the same cache
// sets, or 4 KiB apart, as a stride of a power of two would.
std::size_t pooledSize(std::size_t size)
{
    const std::size_t rounded = roundedSize(size);
    return (rounded / BLOCK_ALIGNMENT) % 2 == 0 ? rounded + BLOCK_ALIGNMENT : rounded;
}

struct FreeBlock {
    FreeBlock* next;
};

class Pool {
public:
    void* take(std::size_t size) noexcept
    {
        const std::size_t rounded = pooledSize(size);
        const std::size_t sizeClass = rounded / BLOCK_ALIGNMENT - 1;
        std::lock_guard<std::mutex> lock(_mutex);
        if (FreeBlock* block = _free[sizeClass]) {
            _free[sizeClass] = block->next;
            return block;
        }
        if (static_cast<std::size_t>(_end - _next) < rounded && !newRegion()) {
            return nullptr;
        }
        void* block = _next;
        _next += rounded;
        return block;
    }

    void give(void* block, std::size_t size) noexcept
    {
        const std::size_t sizeClass = pooledSize(size) / BLOCK_ALIGNMENT - 1;
        std::lock_guard<std::mutex> lock(_mutex);
        auto* freed = static_cast<FreeBlock*>(block);
        freed->next = _free[sizeClass];
        _free[sizeClass] = freed;
    }

private:
    // Maps a region aligned to a huge page and asks for huge pages; what is
    // left of the previous region stays unused.
    bool newRegion() noexcept
    {
        void* mapped = mmap(nullptr, REGION_SIZE + HUGE_PAGE_SIZE, PROT_READ | PROT_WRITE,
            MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) {
            return false;
        }
        auto* start = static_cast<char*>(mapped);
        auto* aligned = reinterpret_cast<char*>(
            (reinterpret_cast<uintptr_t>(start) + HUGE_PAGE_SIZE - 1) & ~(HUGE_PAGE_SIZE - 1));
        if (aligned > start) {
            munmap(start, static_cast<std::size_t>(aligned - start));
        }
        char* end = aligned + REGION_SIZE;
        const std::size_t tail = static_cast<std::size_t>(start + REGION_SIZE + HUGE_PAGE_SIZE - end);
        if (tail > 0) {
            munmap(end, tail);
        }
#ifdef MADV_HUGEPAGE
        // Only advice: without huge pages the region works the same.
        madvise(aligned, REGION_SIZE, MADV_HUGEPAGE);
#endif
        _next = aligned;
        _end = end;
        return true;
    }

    std::mutex _mutex;
    std::array<FreeBlock*, SIZE_CLASSES> _free {};
    char* _next = nullptr;
    char* _end = nullptr;
};

// Never destroyed: nodes may be released while the program exits.
Pool& pool()
{
    static Pool* instance = new Pool();
    return *instance;
}

#endif

} // namespace

void* allocate(std::size_t size, const std::nothrow_t&) noexcept
{
    void* block = nullptr;
#if TV_NODE_HEAP_POOLED
    block = size <= MAX_POOLED_SIZE ? pool().take(size) : ordinaryBlock(size);
#else
    block = ordinaryBlock(size);
#endif
    if (block) {
        g_handedOut.fetch_add(1, std::memory_order_relaxed);
    }
    return block;
}

void* allocate(std::size_t size)
{
    if (void* block = allocate(size, std::nothrow)) {
        return block;
    }
    throw std::bad_alloc();
}

void release(void* block, std::size_t size) noexcept
{
    if (!block) {
        return;
    }
#if TV_NODE_HEAP_POOLED
    if (size <= MAX_POOLED_SIZE) {
        pool().give(block, size);
        return;
    }
#else
    (void)size;
#endif
    std::free(block);
}

uint64_t blocksHandedOut()
{
    return g_handedOut.load(std::memory_order_relaxed);
}

} // namespace engine::nodeheap
