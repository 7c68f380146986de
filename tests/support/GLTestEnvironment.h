#pragma once

struct GLFWwindow;

namespace tvtest {

// One hidden GLFW window with a GL 2.1-compatible context (compatibility
// profile, 8 stencil bits), made current for the whole test run. Every
// *_gltest.cpp executable gets it through GLTestMain.cpp; tests reach the
// window through glWindow(). Under CI the test script starts Xvfb and Mesa's
// software renderer.
GLFWwindow* glWindow();

} // namespace tvtest
