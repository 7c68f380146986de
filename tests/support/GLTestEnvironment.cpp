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

// Whether the window's buffer holds its top right pixel (width - 1, height - 1):
// a cleared pixel there reads back opaque only when it does.
bool drawsUpTo(int width, int height)
{
    GLfloat clear[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    if (scissor) {
        glEnable(GL_SCISSOR_TEST);
    }
    unsigned char pixel[4] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(width - 1, height - 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    return pixel[3] == 255;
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
    g_window = glfwCreateWindow(kGLWindowWidth, kGLWindowHeight, "tovsholt-tests", nullptr, nullptr);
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

bool resizeGLWindow(int width, int height)
{
    if (!g_window) {
        return false;
    }
    glfwSetWindowSize(g_window, width, height);
    // The X server answers the resize a moment later.
    for (int attempt = 0; attempt < 100; ++attempt) {
        glfwPollEvents();
        int w = 0;
        int h = 0;
        glfwGetFramebufferSize(g_window, &w, &h);
        if (w == width && h == height) {
            // Mesa's software driver sizes its buffers anew after a swap.
            glfwSwapBuffers(g_window);
            if (drawsUpTo(width, height)) {
                return true;
            }
            std::fprintf(stderr, "the test window's buffer stays smaller than %d x %d\n", width, height);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::fprintf(stderr, "the test window does not take the size %d x %d\n", width, height);
    return false;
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
