#pragma once

// What the GL benchmarks share: one hidden window, a white texture and the
// director's renderer set up for 960 x 640 points.
#include "engine/director/Director.h"
#include "engine/foundation/Configuration.h"
#include "engine/foundation/math/Mat4.h"
#include "engine/rendering/Renderer.h"
#include "engine/rendering/Texture2D.h"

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

// A 2 x 2 white texture; the caller owns the reference.
inline engine::Texture2D* whiteTexture()
{
    const unsigned char pixels[16]
        = { 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255 };
    auto* texture = new engine::Texture2D();
    texture->initWithData(
        pixels, sizeof(pixels), engine::Texture2D::PixelFormat::RGBA8888, 2, 2, engine::Size(2, 2));
    return texture;
}

// The director's renderer with its buffers, a 960 x 640 orthographic
// projection and the viewport; needs benchWindow().
inline engine::Renderer* benchRenderer()
{
    engine::Director* director = engine::Director::getInstance();
    engine::Renderer* renderer = director->getRenderer();
    renderer->initGLView();
    engine::Mat4 projection;
    engine::Mat4::createOrthographicOffCenter(0.0f, 960.0f, 0.0f, 640.0f, -1024.0f, 1024.0f, &projection);
    director->loadMatrix(engine::MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, projection);
    glViewport(0, 0, 960, 640);
    return renderer;
}

} // namespace tvbench
