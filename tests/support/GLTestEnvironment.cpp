#include "tests/support/GLTestEnvironment.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <cstdio>

namespace tvtest {

namespace {

GLFWwindow* g_window = nullptr;

void onGlfwError(int code, const char* description)
{
    std::fprintf(stderr, "GLFW error %d: %s\n", code, description);
}

} // namespace

GLFWwindow* glWindow()
{
    return g_window;
}

bool openGLWindow()
{
    glfwSetErrorCallback(onGlfwError);
    if (!glfwInit()) {
        std::fprintf(stderr, "GLFW cannot start: is there a display (DISPLAY) or Xvfb?\n");
        return false;
    }
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
    glfwWindowHint(GLFW_STENCIL_BITS, 8);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
    g_window = glfwCreateWindow(960, 640, "tovsholt-tests", nullptr, nullptr);
    if (!g_window) {
        std::fprintf(stderr, "cannot open the hidden test window\n");
        glfwTerminate();
        return false;
    }
    glfwMakeContextCurrent(g_window);
    glewExperimental = GL_TRUE;
    GLenum err = glewInit();
    // GLEW built for GLX reports a missing GLX display on EGL-only setups even with a context.
    if (err != GLEW_OK && err != GLEW_ERROR_NO_GLX_DISPLAY) {
        std::fprintf(stderr, "glewInit failed: %s\n", reinterpret_cast<const char*>(glewGetErrorString(err)));
        return false;
    }
    while (glGetError() != GL_NO_ERROR) {
    }
    return true;
}

void closeGLWindow()
{
    if (g_window) {
        glfwDestroyWindow(g_window);
        g_window = nullptr;
    }
    glfwTerminate();
}

} // namespace tvtest
