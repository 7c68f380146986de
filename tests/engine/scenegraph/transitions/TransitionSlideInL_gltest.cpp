/*
 * Checks the slide-in transitions. The in scene starts off-screen by the window size less half a
 * point, and both scenes move together by the eased amount tweenEaseOut(t, 2) times that distance.
 * Which scene is drawn on top follows isInSceneOnTop. The left slide's positions are reset to zero
 * once it has finished.
 */
#include "engine/scenegraph/transitions/TransitionSlideInL.h"

#include "engine/scenegraph/actions/TweenFunction.h"
#include "tests/engine/scenegraph/transitions/TransitionTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace engine;
using ::testing::ElementsAre;

namespace {

class TransitionSlideInTest : public tvtest::TransitionTest {
protected:
    // Enters the transition and makes its first step.
    void start(TransitionScene* transition)
    {
        director->replaceScene(transition);
        // The first frame enters the transition; the second makes its first step at t = 0.
        frame();
        frame();
    }

    // The order in which the transition's last frame visited the two scenes.
    std::vector<std::string> drawOrder()
    {
        // Cleared so the log holds only the visits of the next frame.
        log.clear();
        frame();
        return log;
    }
};

TEST_F(TransitionSlideInTest, LeftSlidesBothScenesByTheWindowWidth)
{
    // Kept past the swap to see where it was left.
    out->retain();
    start(TransitionSlideInL::create(1.0f, in));
    // 960 - 0.5 = 959.5 points, so the in scene starts at -959.5 and is never quite on screen.
    const float distance = 960.0f - 0.5f;
    EXPECT_FLOAT_EQ(in->getPositionX(), -distance);
    EXPECT_FLOAT_EQ(out->getPositionX(), 0.0f);
    for (int k = 1; k <= 16; ++k) {
        frame();
    }
    // Sixteen steps after the one at t = 0 give t = 16 / 64 = 0.25.
    const float eased = tweenEaseOut(0.25f, 2.0f) * distance;
    EXPECT_NEAR(in->getPositionX(), -distance + eased, 1e-3f);
    EXPECT_NEAR(out->getPositionX(), eased, 1e-3f);
    EXPECT_EQ(in->getPositionY(), 0.0f);
    EXPECT_THAT(drawOrder(), ElementsAre("in.visit", "out.visit")) << "the out scene on top";

    // Of the 64 steps, 1 + 16 are done, which leaves 47. One more frame makes the swap, giving 48.
    EXPECT_EQ(framesUntilSwap(), 47 + 1) << "the rest of the 64 steps, then the swap";
    EXPECT_EQ(in->getPositionX(), 0.0f);
    EXPECT_EQ(out->getPositionX(), 0.0f) << "reset by finish";
    out->release();
}

TEST_F(TransitionSlideInTest, BottomAndTopSlideVertically)
{
    const float distance = 640.0f - 0.5f;
    auto* bottom = TransitionSlideInB::create(1.0f, in);
    // The bottom slide draws the in scene over the out one; the top slide below does not.
    EXPECT_TRUE(bottom->isInSceneOnTop());
    start(bottom);
    EXPECT_FLOAT_EQ(in->getPositionY(), -distance);
    EXPECT_THAT(drawOrder(), ElementsAre("out.visit", "in.visit")) << "the in scene on top";
    EXPECT_GT(framesUntilSwap(), 0);

    tvtest::ProbeScene* third = tvtest::ProbeScene::create("third", &log);
    auto* top = TransitionSlideInT::create(1.0f, third);
    EXPECT_FALSE(top->isInSceneOnTop());
    director->replaceScene(top);
    frame();
    frame();
    // Sliding in from the top, the in scene starts 639.5 points above.
    EXPECT_FLOAT_EQ(third->getPositionY(), distance);
    for (int k = 1; k <= 32; ++k) {
        frame();
    }
    // 32 steps give t = 0.5.
    const float eased = tweenEaseOut(0.5f, 2.0f) * distance;
    EXPECT_NEAR(third->getPositionY(), distance - eased, 1e-3f);
    // Here the earlier in scene is the out scene, moving down from 0 by the same eased amount.
    EXPECT_NEAR(in->getPositionY(), -eased, 1e-3f) << "the out scene leaves downwards";
}

} // namespace
