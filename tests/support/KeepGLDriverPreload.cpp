// Preloaded into the real game by the scripted runs of the AddressSanitizer
// build: the GL library's closing of its driver ("*_dri.so") is skipped, so
// the driver stays loaded to the end. Mesa's software driver holds two small
// blocks (112 bytes) only from its own data; unloaded, it would leave them to
// the leak check at exit as leaks of an unknown module, which no suppression
// can name. Every other module closes as usual.

#include <dlfcn.h>
#include <link.h>

#include <cstring>

extern "C" __attribute__((visibility("default"))) int dlclose(void* handle)
{
    link_map* module = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &module) == 0 && module != nullptr
        && module->l_name != nullptr && std::strstr(module->l_name, "_dri.so") != nullptr) {
        return 0;
    }
    using Close = int (*)(void*);
    static const Close next = reinterpret_cast<Close>(dlsym(RTLD_NEXT, "dlclose"));
    return next != nullptr ? next(handle) : -1;
}
