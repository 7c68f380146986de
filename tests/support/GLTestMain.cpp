#include <gtest/gtest.h>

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
