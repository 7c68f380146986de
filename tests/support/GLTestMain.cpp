#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <string>
#include <vector>

namespace tvtest {
bool openGLWindow();
void closeGLWindow();
}

namespace {

// Keeps the GL driver's modules ("*_dri.so") loaded until the process ends.
// Mesa's software driver holds two small blocks (112 bytes) only from its own
// data; unloaded when the window closes, it would leave them to the leak check
// at exit as leaks of an unknown module, which no suppression can name. Kept
// loaded, they stay reachable, any leak of the driver's own carries its frames
// (tests/lsan_suppressions.txt names its library), and leak checking stays on
// for everything else.
void keepGLDriverLoaded()
{
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            if (info->dlpi_name && std::strstr(info->dlpi_name, "_dri.so")) {
                static_cast<std::vector<std::string>*>(found)->push_back(info->dlpi_name);
            }
            return 0;
        },
        &drivers);
    for (const std::string& driver : drivers) {
        // Already loaded: this only marks it never to be unloaded.
        dlopen(driver.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

} // namespace

// The window opens before any test runs; without it every GL test would be
// meaningless, so the run fails outright instead of skipping.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Test discovery at build time only lists names and needs no display.
    if (::testing::GTEST_FLAG(list_tests)) {
        return RUN_ALL_TESTS();
    }
    if (!tvtest::openGLWindow()) {
        return 1;
    }
    keepGLDriverLoaded();
    int result = RUN_ALL_TESTS();
    tvtest::closeGLWindow();
    return result;
}
