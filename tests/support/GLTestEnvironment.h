#pragma once

struct GLFWwindow;

namespace tvtest {

// One hidden GLFW window with a GL 2.1-compatible context (compatibility
// profile, 8 stencil bits), made current for the whole test run. Every
// *_gltest.cpp executable gets it through GLTestMain.cpp; tests reach the
// window through glWindow(). Under CI the test script starts Xvfb and Mesa's
// software renderer.
GLFWwindow* glWindow();

// The test window's size in pixels as every test program opens it.
constexpr int kGLWindowWidth = 960;
constexpr int kGLWindowHeight = 640;

// Resizes the test window and waits until its framebuffer has the new size;
// false when it does not get there. A test that resizes it puts it back to
// kGLWindowWidth x kGLWindowHeight when it ends.
bool resizeGLWindow(int width, int height);

} // namespace tvtest
