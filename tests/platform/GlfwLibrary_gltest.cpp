#include "platform/GlfwLibrary.h"
#include "tests/support/GLTestEnvironment.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

// The test window started GLFW; a second user must not terminate it.
TEST(GlfwLibrary, JoiningARunningLibraryLeavesItRunning)
{
    {
        platform::GlfwLibrary library;
        ASSERT_TRUE(library.start());
        EXPECT_TRUE(library.isRunning());
    }
    glfwGetError(nullptr);
    EXPECT_EQ(glfwGetCurrentContext(), tvtest::glWindow());
    EXPECT_EQ(glfwGetError(nullptr), GLFW_NO_ERROR);
}
