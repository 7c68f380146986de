#pragma once

// One hidden 960 x 640 GL 2.1 window shared by the GL benchmarks of a run.
#include "engine/foundation/Configuration.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <cstdio>

namespace tvbench {

// One hidden 960 x 640 GL 2.1 window for the whole run; null without a display.
inline GLFWwindow* benchWindow()
{
    static GLFWwindow* window = []() -> GLFWwindow* {
        if (!glfwInit()) {
            std::fprintf(stderr, "bench: GLFW cannot start (no display? run under xvfb-run)\n");
            return nullptr;
        }
        glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
        GLFWwindow* created = glfwCreateWindow(960, 640, "tovsholt-bench", nullptr, nullptr);
        if (!created) {
            std::fprintf(stderr, "bench: cannot open a GL window\n");
            return nullptr;
        }
        glfwMakeContextCurrent(created);
        glewExperimental = GL_TRUE;
        const GLenum status = glewInit();
        if (status != GLEW_OK && status != GLEW_ERROR_NO_GLX_DISPLAY) {
            std::fprintf(stderr, "bench: glewInit failed\n");
            return nullptr;
        }
        while (glGetError() != GL_NO_ERROR) { }
        engine::Configuration::getInstance()->gatherGPUInfo();
        return created;
    }();
    return window;
}

} // namespace tvbench
