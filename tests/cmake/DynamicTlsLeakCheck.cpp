// Run by CTest in the AddressSanitizer build with the environment of every
// test: a thread's dynamic TLS block that starts 16 bytes into a page must
// leave the leak check at exit working, and what the block points to counts
// as reachable. Exits with 77 (skipped) when the block cannot be placed there.

#include <dlfcn.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

// Freed blocks are reused at once, so the TLS block takes the one just freed.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=0:thread_local_quarantine_size_kb=0";
}

namespace {

constexpr int SKIPPED = 77;
constexpr std::uintptr_t PAGE = 4096;
constexpr std::uintptr_t BLOCK_OFFSET = 16;
constexpr int ATTEMPTS = 100000;

} // namespace

int main()
{
    void* module = dlopen(TOVSHOLT_TLS_MODULE, RTLD_NOW);
    if (module == nullptr) {
        std::fprintf(stderr, "cannot open the TLS module: %s\n", dlerror());
        return 1;
    }
    auto slots = reinterpret_cast<void** (*)()>(dlsym(module, "tlsSlots"));
    auto slotsSize = reinterpret_cast<std::size_t (*)()>(dlsym(module, "tlsSlotsSize"));
    if (slots == nullptr || slotsSize == nullptr) {
        std::fprintf(stderr, "the TLS module lacks its functions\n");
        return 1;
    }

    // Blocks of the TLS block's size are taken until one starts 16 bytes into
    // a page; that one is freed for the TLS block to take.
    const std::size_t size = slotsSize();
    std::vector<void*> taken;
    taken.reserve(ATTEMPTS);
    std::uintptr_t chosen = 0;
    for (int i = 0; i < ATTEMPTS && chosen == 0; ++i) {
        void* block = std::malloc(size);
        if (reinterpret_cast<std::uintptr_t>(block) % PAGE == BLOCK_OFFSET) {
            chosen = reinterpret_cast<std::uintptr_t>(block);
            std::free(block);
        } else {
            taken.push_back(block);
        }
    }
    void** tls = slots();
    for (void* block : taken) {
        std::free(block);
    }
    if (chosen == 0 || reinterpret_cast<std::uintptr_t>(tls) != chosen) {
        std::fprintf(stderr, "the TLS block at %p did not take the freed block at %#zx\n",
            static_cast<void*>(tls), static_cast<std::size_t>(chosen));
        return SKIPPED;
    }
    // Held only by the TLS block: a leak report would fail the run.
    tls[0] = std::malloc(100);
    std::printf("TLS block at %p\n", static_cast<void*>(tls));
    return 0;
}
