#include "platform/HeapPolicy.h"

// Any C library header defines __GLIBC__ when the allocator is glibc's.
#include <cstdlib>

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#include <malloc.h>
#define TOVSHOLT_TUNE_GLIBC_HEAP 1
#endif

namespace platform {

bool keepFreedHeapMemory()
{
#if defined(TOVSHOLT_TUNE_GLIBC_HEAP)
    // Freed memory kept rather than handed back, and the size from which blocks
    // are mapped on their own (the largest glibc picks by itself).
    constexpr int trimThreshold = 64 * 1024 * 1024;
    constexpr int mmapThreshold = 32 * 1024 * 1024;
    return mallopt(M_TRIM_THRESHOLD, trimThreshold) == 1 && mallopt(M_MMAP_THRESHOLD, mmapThreshold) == 1;
#else
    return true;
#endif
}

} // namespace platform
