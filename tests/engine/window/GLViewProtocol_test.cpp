/*
 * Tests GLViewProtocol without a window: the design-resolution arithmetic and the touch table that
 * turns platform touch ids into engine touches. WindowlessView stubs the window hooks so the
 * protocol can be built directly. The TouchTable fixture enables the director's dispatcher, logs
 * each all-at-once touch dispatch as one line, and restores the dispatcher afterwards. The table
 * behind getActiveTouchCount is static, so every test must end or cancel each touch it begins.
 */
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchAllAtOnce.h"
#include "engine/window/GLViewProtocol.h"
#include "engine/events/Touch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::GLViewProtocol;
using engine::ResolutionPolicy;
using engine::Size;
using engine::Touch;

namespace {

// The protocol without a window.
class WindowlessView : public GLViewProtocol {
public:
    void end() override { }
    bool isOpenGLReady() override { return false; }
    void swapBuffers() override { }
    void setIMEKeyboardState(bool) override { }
};

// Records touch dispatches as "<code> <slot>@<x>,<y> ...".
class TouchTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        dispatcher = engine::Director::getInstance()->getEventDispatcher();
        // The enabled flag is saved so TearDown can put it back for other tests sharing the
        // director.
        wasEnabled = dispatcher->isEnabled();
        dispatcher->setEnabled(true);
        listener = engine::EventListenerTouchAllAtOnce::create();
        listener->onTouchesBegan = [this](const std::vector<Touch*>& touches, engine::Event*) { record("began", touches); };
        listener->onTouchesMoved = [this](const std::vector<Touch*>& touches, engine::Event*) { record("moved", touches); };
        listener->onTouchesEnded = [this](const std::vector<Touch*>& touches, engine::Event*) { record("ended", touches); };
        listener->onTouchesCancelled
            = [this](const std::vector<Touch*>& touches, engine::Event*) { record("cancelled", touches); };
        dispatcher->addEventListenerWithFixedPriority(listener, 1);
        // Only the frame is set here; tests that need the viewport set the design size themselves.
        view.setFrameSize(960, 640);
    }

    void TearDown() override
    {
        dispatcher->removeEventListener(listener);
        dispatcher->setEnabled(wasEnabled);
        // Fails whichever test leaks a touch, since the table outlives every view.
        EXPECT_EQ(GLViewProtocol::getActiveTouchCount(), 0) << "a test left touches in the shared table";
    }

    // Builds "<code> <id>@<x>,<y> ..." for the whole batch so one dispatch is one log line, with
    // coordinates truncated to ints.
    void record(const std::string& code, const std::vector<Touch*>& touches)
    {
        std::string line = code;
        for (Touch* touch : touches) {
            line += " " + std::to_string(touch->getId()) + "@" + std::to_string(int(touch->getLocationInView().x)) + ","
                + std::to_string(int(touch->getLocationInView().y));
        }
        log.push_back(line);
    }

    WindowlessView view;
    engine::EventDispatcher* dispatcher = nullptr;
    bool wasEnabled = false;
    engine::EventListenerTouchAllAtOnce* listener = nullptr;
    std::vector<std::string> log;
};

} // namespace

TEST(GLViewProtocol, DesignResolutionSetsScaleViewportAndTheStage)
{
    WindowlessView view;
    view.setFrameSize(960, 640);
    view.setDesignResolutionSize(960, 640, ResolutionPolicy::SHOW_ALL);
    EXPECT_FLOAT_EQ(view.getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(view.getScaleY(), 1.0f);
    // Viewport x = (960 - 1138) / 2 = -89: SHOW_ALL centres the widened 1138-point stage on the
    // frame.
    EXPECT_TRUE(view.getViewPortRect().equals(engine::Rect(-89, 0, 1138, 640)));
    EXPECT_TRUE(view.getDesignResolutionSize().equals(Size(1138, 640)));
    EXPECT_EQ(view.getResolutionPolicy(), ResolutionPolicy::SHOW_ALL);
    // The director's window size follows the design size even with no window attached.
    EXPECT_TRUE(engine::Director::getInstance()->getWinSize().equals(Size(1138, 640)));
    EXPECT_TRUE(view.getVisibleSize().equals(Size(1138, 640)));
    EXPECT_TRUE(view.getVisibleOrigin().equals(engine::Vec2::ZERO));

    // A narrow frame twice: the second run keeps only the 960-point arena in view.
    view.setFrameSize(1024, 768);
    // First run against 1024 x 768 with the 1138 x 640 design: scale min(1024 / 1138, 768 / 640) =
    // 0.8998 makes the stage exactly 1024 pixels wide, so x is 0.
    view.updateDesignResolutionSize();
    EXPECT_NEAR(view.getViewPortRect().origin.x, 0.0f, 1e-3);
    // Second run, with the design width now 960: the result matches scale 1024 / 960 = 1.0667
    // spreading the 1138-point stage over 1213.87 pixels, centred at (1024 - 1213.87) / 2 =
    // -94.93.
    view.updateDesignResolutionSize();
    EXPECT_NEAR(view.getViewPortRect().origin.x, -94.93333f, 1e-3);
    EXPECT_FLOAT_EQ(view.getDesignResolutionSize().width, 960.0f);
}

TEST(GLViewProtocol, ZeroDesignSizeChangesNothing)
{
    WindowlessView view;
    view.setFrameSize(960, 640);
    // A zero width or height is refused before anything is stored, whatever the policy.
    view.setDesignResolutionSize(0, 640, ResolutionPolicy::SHOW_ALL);
    view.setDesignResolutionSize(960, 0, ResolutionPolicy::NO_BORDER);
    EXPECT_TRUE(view.getDesignResolutionSize().equals(Size::ZERO));
    EXPECT_EQ(view.getResolutionPolicy(), ResolutionPolicy::UNKNOWN);
    EXPECT_TRUE(view.getViewPortRect().equals(engine::Rect::ZERO));
}

TEST(GLViewProtocol, NoBorderShowsTheFrameInDesignPoints)
{
    WindowlessView view;
    view.setFrameSize(1920, 1080);
    view.setDesignResolutionSize(960, 640, ResolutionPolicy::NO_BORDER);
    // Scale 1.6875 on a 1138 x 640 stage: the frame is 1137.78 x 640 points.
    EXPECT_NEAR(view.getVisibleSize().width, 1920.0f / 1.6875f, 1e-3);
    // Origin x = (1138 - 1137.78) / 2 = 0.11 points, half the stage width the frame cannot show.
    EXPECT_NEAR(view.getVisibleOrigin().x, (1138.0f - 1920.0f / 1.6875f) / 2.0f, 1e-3);
    EXPECT_NEAR(view.getVisibleOrigin().y, 0.0f, 1e-3);
}

TEST_F(TouchTable, BeginMoveEndUseSlotZeroAndFreeTheTouch)
{
    // Sets the -89 viewport so touch positions convert to design points.
    view.setDesignResolutionSize(960, 640, ResolutionPolicy::SHOW_ALL);
    intptr_t id = 0;
    float x = 100;
    float y = 50;
    // Platform id 0 is given slot 0, the first free one, and the slot is what getId reports.
    view.handleTouchesBegin(1, &id, &x, &y);
    EXPECT_EQ(GLViewProtocol::getActiveTouchCount(), 1);
    x = 120;
    // Only x changes; the move reports 120 + 89 = 209.
    view.handleTouchesMove(1, &id, &x, &y);

    // A listener that keeps the touch past its end must retain it.
    Touch* kept = nullptr;
    // Replaces the ended handler so the test can take hold of the touch while the dispatch is
    // live.
    listener->onTouchesEnded = [&](const std::vector<Touch*>& touches, engine::Event*) {
        record("ended", touches);
        kept = touches[0];
        kept->retain();
    };
    view.handleTouchesEnd(1, &id, &x, &y);
    ASSERT_NE(kept, nullptr);
    // After the end dispatch the table has let go, so the listener's retain is the only reference
    // left and this release frees the touch.
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();

    // Viewport x is -89, so window x 100 is 189 design points.
    EXPECT_EQ(log, (std::vector<std::string> { "began 0@189,50", "moved 0@209,50", "ended 0@209,50" }));
}

TEST_F(TouchTable, DuplicateAndSurplusTouchesAreDropped)
{
    // Seven ids for a table of five slots: the second 7 is a duplicate and 12 finds no free slot.
    const intptr_t ids[] = { 7, 7, 8, 9, 10, 11, 12 };
    const float xs[] = { 1, 2, 3, 4, 5, 6, 7 };
    const float ys[] = { 0, 0, 0, 0, 0, 0, 0 };
    view.handleTouchesBegin(7, ids, xs, ys);
    // Id 7 is already active, so this call dispatches nothing, not even an empty began.
    view.handleTouchesBegin(1, ids, xs, ys);
    EXPECT_EQ(GLViewProtocol::getActiveTouchCount(), 5);
    ASSERT_EQ(log.size(), 1u);
    // Slots go to new ids in order: 7 takes slot 0 (x 1), then 8 to 11 take slots 1 to 4 (x 3 to
    // 6).
    EXPECT_EQ(log[0], "began 0@1,0 1@3,0 2@4,0 3@5,0 4@6,0");

    // Ending one frees its slot for the next new id.
    view.handleTouchesEnd(1, &ids[2], &xs[2], &ys[2]);
    // Ending id 8 emptied slot 1, the only free slot, which id 12 now takes.
    view.handleTouchesBegin(1, &ids[6], &xs[6], &ys[6]);
    EXPECT_EQ(log.back(), "began 1@7,0");

    const intptr_t active[] = { 7, 9, 10, 11, 12 };
    // Cancelling all five active ids at once leaves the table empty for TearDown's check.
    view.handleTouchesCancel(5, active, xs, ys);
    EXPECT_EQ(log.back().substr(0, 9), "cancelled");
    EXPECT_EQ(GLViewProtocol::getActiveTouchCount(), 0);
}

TEST_F(TouchTable, UnknownIdsAreIgnored)
{
    intptr_t id = 42;
    float x = 1;
    float y = 1;
    // Id 42 was never begun, so move, end and cancel each find nothing and dispatch nothing.
    view.handleTouchesMove(1, &id, &x, &y);
    view.handleTouchesEnd(1, &id, &x, &y);
    view.handleTouchesCancel(1, &id, &x, &y);
    EXPECT_TRUE(log.empty());
}
