#pragma once

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scenegraph/LayerColor.h"
#include "engine/scenegraph/Scene.h"
#include "tests/engine/director/DirectorTestSupport.h"
#include "tests/support/GLTestEnvironment.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tvtest {

// A director on the test window (960 x 640 points, 2-D projection) whose
// clock moves 1/64 s per frame, so that action times add up exactly. It runs
// the probe scene "out"; "in" is a probe scene ready to be switched to. Both
// log their lifecycle calls (visits apart) in `log`.
class TransitionTest : public ::testing::Test {
protected:
    static constexpr int kTicksPerSecond = 64;

    void SetUp() override
    {
        ASSERT_NE(glWindow(), nullptr);
        purgeDirector();
        director = engine::Director::getInstance();
        director->setFrameClock(&clock);
        auto* view = new FakeView(nullptr, true);
        view->setFrameSize(960, 640);
        director->setOpenGLView(view);
        view->release();
        director->setWinSizeInPoints(engine::Size(960, 640));
        director->setProjection(engine::Director::Projection::_2D);

        out = ProbeScene::create("out", &log);
        in = ProbeScene::create("in", &log);
        in->retain();
        director->runWithScene(out);
        director->startAnimation();
        director->mainLoop();
        frame();
        ASSERT_EQ(director->getRunningScene(), out);
        log.clear();
    }

    void TearDown() override
    {
        purgeDirector();
        in->release();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    void frame()
    {
        clock.advance();
        director->mainLoop();
    }

    // Frames drawn until the in scene runs (at most `limit`); the transition is
    // entered in the first of them.
    int framesUntilSwap(int limit = 400)
    {
        for (int frames = 1; frames <= limit; ++frames) {
            frame();
            if (director->getRunningScene() == in) {
                return frames;
            }
        }
        return -1;
    }

    // The log without the visits.
    std::vector<std::string> lifecycle() const
    {
        std::vector<std::string> calls;
        for (const std::string& call : log) {
            if (call.find(".visit") == std::string::npos) {
                calls.push_back(call);
            }
        }
        return calls;
    }

    bool eventsEnabled() const { return director->getEventDispatcher()->isEnabled(); }

    static engine::LayerColor* fill(const engine::Color4B& colour)
    {
        return engine::LayerColor::create(colour, 960, 640);
    }

    SteppedClock clock { kTicksPerSecond };
    CallLog log;
    engine::Director* director = nullptr;
    ProbeScene* out = nullptr;
    ProbeScene* in = nullptr;
};

} // namespace tvtest
