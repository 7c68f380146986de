#pragma once

namespace platform {

// Makes the process keep freed heap memory (up to 64 MiB) instead of handing
// it back to the system. A software GL driver (Mesa's llvmpipe) frees its
// per-frame binning memory and allocates it again the next frame; with glibc's
// default policy every page of it faults in again each frame. Only glibc is
// tuned; sanitizer builds bring their own allocator and are left alone.
// Returns false when the allocator refused the settings.
bool keepFreedHeapMemory();

} // namespace platform
