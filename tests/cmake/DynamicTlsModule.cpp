// A module with a thread-local block of its own: opened with dlopen, it gets a
// dynamic TLS block, which glibc allocates on a thread's first access.

#include <cstddef>

namespace {
thread_local void* g_slots[5];
}

extern "C" __attribute__((visibility("default"))) void** tlsSlots()
{
    return g_slots;
}

extern "C" __attribute__((visibility("default"))) std::size_t tlsSlotsSize()
{
    return sizeof g_slots;
}
