#include "tests/support/GLTestEnvironment.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace tvtest {

namespace {

GLFWwindow* g_window = nullptr;
constexpr int DISPLAY_ATTEMPTS = 8;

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
    // A busy Xvfb now and then refuses a connection while many test programs
    // start at once; a few tries a moment apart get through.
    bool started = glfwInit();
    for (int attempt = 1; !started && attempt < DISPLAY_ATTEMPTS; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        started = glfwInit();
    }
    if (!started) {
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
