#pragma once

#include "engine/foundation/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/rendering/Renderer.h"
#include "engine/rendering/Texture2D.h"
#include "engine/scenegraph/AnimationCache.h"
#include "engine/scenegraph/Scene.h"
#include "engine/scenegraph/SpriteFrameCache.h"
#include "tests/engine/director/DirectorTestSupport.h"
#include "tests/support/GLTestEnvironment.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace tvtest {

using Rgba = std::array<unsigned char, 4>;

// The colour at a window pixel (origin bottom left) of the test window.
inline Rgba pixelAt(int x, int y)
{
    Rgba pixel {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    return pixel;
}

// Whether two colours differ by at most `tolerance` in each channel.
inline bool near(const Rgba& a, const Rgba& b, int tolerance = 2)
{
    for (std::size_t i = 0; i < 4; ++i) {
        if (std::abs(a[i] - b[i]) > tolerance) {
            return false;
        }
    }
    return true;
}

// A texture of width x height RGBA pixels given row by row from the top,
// nearest-filtered. The caller owns the returned reference.
inline engine::Texture2D* makeTexture(const std::vector<unsigned char>& rgba, int width, int height)
{
    auto* texture = new engine::Texture2D();
    texture->setAliasTexParameters();
    EXPECT_TRUE(texture->initWithData(rgba.data(), static_cast<int64_t>(rgba.size()),
        engine::Texture2D::PixelFormat::RGBA8888, width, height,
        engine::Size(static_cast<float>(width), static_cast<float>(height))));
    return texture;
}

// A width x height texture whose four quadrants are red (top left), green (top
// right), blue (bottom left) and white (bottom right).
inline engine::Texture2D* makeQuadrantTexture(int width, int height)
{
    std::vector<unsigned char> rgba;
    rgba.reserve(static_cast<std::size_t>(width * height * 4));
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const bool top = row < height / 2;
            const bool left = column < width / 2;
            Rgba colour = top ? (left ? Rgba { 255, 0, 0, 255 } : Rgba { 0, 255, 0, 255 })
                              : (left ? Rgba { 0, 0, 255, 255 } : Rgba { 255, 255, 255, 255 });
            rgba.insert(rgba.end(), colour.begin(), colour.end());
        }
    }
    return makeTexture(rgba, width, height);
}

// A director on the test window (960 x 640 points, 2-D projection, stepped
// clock) running an empty scene. frame() draws one frame of the real path;
// pixels can be read back afterwards. The caches the sprites use are emptied
// when the test ends.
class DrawingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(glWindow(), nullptr);
        purgeDirector();
        _director = engine::Director::getInstance();
        _director->setFrameClock(&_clock);
        // No design resolution: the window is 960 x 640 points, one per pixel.
        auto* view = new FakeView(nullptr, true);
        view->setFrameSize(960, 640);
        _director->setOpenGLView(view);
        view->release();
        _director->setWinSizeInPoints(engine::Size(960, 640));
        _director->setProjection(engine::Director::Projection::_2D);
        _renderer = _director->getRenderer();

        _scene = engine::Scene::create();
        _director->runWithScene(_scene);
        _director->startAnimation();
        // The first pass after a start has no time step and draws nothing.
        _director->mainLoop();
    }

    void TearDown() override
    {
        engine::SpriteFrameCache::destroyInstance();
        engine::AnimationCache::destroyInstance();
        purgeDirector();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    // One frame through the director: update, visit, render.
    void frame()
    {
        _clock.advance();
        _director->mainLoop();
    }

    // Visits the scene into the renderer without rendering; returns the
    // commands queued. render() then draws them.
    size_t submit()
    {
        _scene->visit(_renderer, engine::Mat4::IDENTITY, 0);
        return _renderer->getQueuedCommandCount(0);
    }
    void render()
    {
        glClear(GL_COLOR_BUFFER_BIT);
        _renderer->render();
    }

    SteppedClock _clock;
    engine::Director* _director = nullptr;
    engine::Renderer* _renderer = nullptr;
    engine::Scene* _scene = nullptr;
};

} // namespace tvtest
