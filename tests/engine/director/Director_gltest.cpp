/*
 * Runs the director against the test window's real GL context. A FakeView built with glReady
 * reuses the current context, so attaching it applies the director's GL defaults, and a drawn
 * frame can be read back from the framebuffer. A second fixture checks that frames clear the depth
 * buffer only while the depth test is on.
 */
#include "engine/director/Director.h"

#include "engine/foundation/Configuration.h"
#include "engine/rendering/Renderer.h"
#include "engine/scenegraph/LayerColor.h"
#include "tests/engine/director/DirectorTestSupport.h"
#include "tests/engine/scenegraph/DrawingTestSupport.h"
#include "tests/support/GLTestEnvironment.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

using engine::Director;

TEST(DirectorGL, ViewWithAContextGetsTheGLDefaultsAndFramesClear)
{
    // Without the shared GL window there is no context to inspect, so the test stops here.
    ASSERT_NE(tvtest::glWindow(), nullptr);
    tvtest::purgeDirector();
    Director* director = Director::getInstance();
    tvtest::SteppedClock clock;
    director->setFrameClock(&clock);

    tvtest::CallLog log;
    auto* view = new tvtest::FakeView(&log, true);
    view->setFrameSize(960, 640);
    view->setDesignResolutionSize(960, 640, engine::ResolutionPolicy::SHOW_ALL);
    director->setOpenGLView(view);
    view->release();

    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    GLint blend[2] = {};
    glGetIntegerv(GL_BLEND_SRC_RGB, &blend[0]);
    glGetIntegerv(GL_BLEND_DST_RGB, &blend[1]);
    EXPECT_EQ(blend[0], GL_ONE);
    EXPECT_EQ(blend[1], GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // SHOW_ALL on a 960 x 640 frame gives a 1138 x 640 stage. Its viewport is centred, so it
    // starts at (960 - 1138) / 2 = -89.
    EXPECT_EQ(viewport[0], -89);
    EXPECT_EQ(viewport[2], 1138);
    EXPECT_EQ(viewport[3], 640);
    EXPECT_GT(engine::Configuration::getInstance()->getMaxTextureSize(), 0);
    EXPECT_TRUE(director->getRenderer()->isGLViewAssigned());

    director->setDepthTest(true);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    GLint depthFunc = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    EXPECT_EQ(depthFunc, GL_LEQUAL);
    director->setDepthTest(false);

    // A drawn frame clears to the default clear colour, black.
    glViewport(0, 0, 960, 640);
    // Red is cleared in first, so reading black afterwards shows that the frame cleared the buffer
    // itself.
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // The first loop after startAnimation draws nothing. The clock must advance for the second
    // loop to draw, which is why the log holds exactly one frame's calls.
    director->startAnimation();
    director->mainLoop();
    clock.advance();
    director->mainLoop();
    unsigned char pixel[4] = {};
    glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 0);
    EXPECT_EQ(pixel[3], 255);
    EXPECT_EQ(log, (tvtest::CallLog { "pollInputEvents", "swapBuffers" }));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    tvtest::purgeDirector();
    EXPECT_EQ(Director::existingInstance(), nullptr);
}

// Frames clear depth only while the depth test is on; then each frame starts
// from a cleared depth buffer, so a layer moved behind where the last frame
// drew it still shows.
class DirectorDepthGL : public tvtest::DrawingTest { };

TEST_F(DirectorDepthGL, FramesClearTheDepthBufferWhileTheDepthTestIsOn)
{
    EXPECT_FALSE(_renderer->getClearsDepth());
    _director->setDepthTest(true);
    EXPECT_TRUE(_renderer->getClearsDepth());
    auto* layer = engine::LayerColor::create(engine::Color4B(0, 255, 0, 255));
    _scene->addChild(layer);
    // Drawn first at z 500 and then moved back to -500. If depth were not cleared between frames,
    // the nearer depth left by the first frame would hide the layer under the LEQUAL test.
    layer->setPositionZ(500.0f);
    frame();
    layer->setPositionZ(-500.0f);
    frame();
    EXPECT_TRUE(tvtest::near(tvtest::pixelAt(100, 100), tvtest::Rgba { 0, 255, 0, 255 }));

    _director->setDepthTest(false);
    EXPECT_FALSE(_renderer->getClearsDepth());
}
