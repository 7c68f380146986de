#include "engine/window/Application.h"
#include "engine/director/Director.h"
#include "engine/window/GLViewImpl.h"
#include "platform/FrameClock.h"
#include "platform/XInput.h"
#include "tests/support/GLTestEnvironment.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// 1000 ticks a second; each wait moves time forward by `step` ticks at most,
// never past the deadline asked for.
class SteppedClock : public platform::FrameClock {
public:
    int64_t frequency() const override { return 1000; }
    int64_t now() const override { return time; }
    void waitUntil(int64_t deadline) override
    {
        ++waits;
        time = std::max(time, std::min(deadline, time + step));
    }

    int64_t time = 0;
    int64_t step = 5;
    int waits = 0;
};

// Pad source that marks the start of every input poll (one per frame) and
// lets the test act there; no pad is ever connected.
class PollProbe : public platform::XInputSource {
public:
    bool readPad(uint32_t index, platform::XInputGamepad*) override
    {
        if (index == 0) {
            polls.push_back(clock->now());
            if (onPoll) {
                onPoll(static_cast<int>(polls.size()));
            }
        }
        return false;
    }

    SteppedClock* clock = nullptr;
    std::vector<int64_t> polls;
    std::function<void(int poll)> onPoll;
};

// Opens the window as the game's start-up does, with a 1/100 s frame interval.
class WindowApplication : public engine::Application {
public:
    explicit WindowApplication(platform::FrameClock* clock)
        : engine::Application(clock)
    {
    }

    bool applicationDidFinishLaunching() override
    {
        if (!launches) {
            return false;
        }
        if (!opensWindow) {
            return true;
        }
        view = engine::GLViewImpl::createWithRect("Tovsholt", engine::Rect(0, 0, 960, 640), 1.0f);
        if (!view) {
            return false;
        }
        engine::Director* director = engine::Director::getInstance();
        director->setOpenGLView(view);
        view->setDesignResolutionSize(960, 640, engine::ResolutionPolicy::SHOW_ALL);
        director->setAnimationInterval(0.01);
        return true;
    }
    void applicationDidEnterBackground() override { }
    void applicationWillEnterForeground() override { }

    bool launches = true;
    bool opensWindow = true;
    engine::GLViewImpl* view = nullptr;
};

class ApplicationRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        probe.clock = &clock;
        platform::setXInputSource(&probe);
    }
    void TearDown() override
    {
        platform::setXInputSource(nullptr);
        glfwMakeContextCurrent(tvtest::glWindow());
    }

    void closeWindowAt(int poll)
    {
        probe.onPoll = [this, poll](int count) {
            if (count == poll) {
                glfwSetWindowShouldClose(app.view->getWindow(), GLFW_TRUE);
            }
        };
    }

    SteppedClock clock;
    PollProbe probe;
    WindowApplication app { &clock };
};

} // namespace

TEST_F(ApplicationRunTest, FramesStartOneTickAfterTheInterval)
{
    closeWindowAt(3);
    EXPECT_EQ(app.run(), 1);
    EXPECT_EQ(app.getAnimationIntervalTicks(), 10);
    // Time 10 is exactly one interval after the start at 0: not yet a frame.
    EXPECT_EQ(probe.polls, (std::vector<int64_t> { 11, 22, 33 }));
    // The window's close flag ended the loop; the director was purged.
    EXPECT_EQ(engine::Director::existingInstance(), nullptr);
}

TEST_F(ApplicationRunTest, ALongFrameIsFollowedAtOnceWithoutCatchingUp)
{
    int waitsBeforeSecondFrame = -1;
    probe.onPoll = [&](int count) {
        if (count == 1) {
            clock.time += 25;
            clock.waits = 0;
        }
        if (count == 2) {
            waitsBeforeSecondFrame = clock.waits;
        }
        if (count == 3) {
            glfwSetWindowShouldClose(app.view->getWindow(), GLFW_TRUE);
        }
    };
    EXPECT_EQ(app.run(), 1);
    EXPECT_EQ(probe.polls, (std::vector<int64_t> { 11, 36, 47 }));
    EXPECT_EQ(waitsBeforeSecondFrame, 0);
}

TEST_F(ApplicationRunTest, AfterTheDirectorEndsNoInputIsPolled)
{
    probe.onPoll = [](int count) {
        if (count == 2) {
            engine::Director::getInstance()->end();
        }
    };
    EXPECT_EQ(app.run(), 1);
    // The third frame purged the director and ended the window: no poll
    // after it, and no second director.
    EXPECT_EQ(probe.polls.size(), 2u);
    EXPECT_EQ(engine::Director::existingInstance(), nullptr);
}

TEST_F(ApplicationRunTest, FailedStartUpRunsNoFrame)
{
    // A view left on the director by an earlier test must not count.
    engine::Director::getInstance()->setOpenGLView(nullptr);
    app.launches = false;
    EXPECT_EQ(app.run(), 0);
    app.launches = true;
    app.opensWindow = false;
    EXPECT_EQ(app.run(), 0);
    EXPECT_TRUE(probe.polls.empty());
    EXPECT_EQ(clock.waits, 0);
}

TEST(Application, RegistersItselfAndConvertsTheInterval)
{
    EXPECT_EQ(engine::Application::getInstance(), nullptr);
    {
        SteppedClock clock;
        WindowApplication app(&clock);
        EXPECT_EQ(engine::Application::getInstance(), &app);
        app.setAnimationInterval(1.0 / 60);
        EXPECT_EQ(app.getAnimationIntervalTicks(), 16);
        EXPECT_EQ(app.getTargetPlatform(), 0);
    }
    EXPECT_EQ(engine::Application::getInstance(), nullptr);

    // Without a clock of its own it counts nanoseconds.
    WindowApplication app(nullptr);
    app.setAnimationInterval(1.0 / 60);
    EXPECT_EQ(app.getAnimationIntervalTicks(), 16666666);
}
