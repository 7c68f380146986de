#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
// Mesa's software driver leaks two small blocks whenever something is drawn and
// reports them after it has been unloaded, so no suppression can name it. Leak
// checking stays on in the plain test executables.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}
#endif

namespace tvtest {
bool openGLWindow();
void closeGLWindow();
}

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
    int result = RUN_ALL_TESTS();
    tvtest::closeGLWindow();
    return result;
}
