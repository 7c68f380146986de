/*
 * Checks the colour fade. A cover node tagged kSceneFade at z order 2 ramps its opacity up to 255
 * by the half and back down to 0. The scenes are swapped under the cover at step 32. The director
 * switches to the in scene one frame after step 64, and the event dispatcher stays disabled until
 * then. Further cases check the order of lifecycle calls on both scenes, that listeners are
 * silenced during the transition, and what create() does with no running scene or a null in scene.
 */
#include "engine/scenegraph/transitions/TransitionFade.h"

#include "engine/events/EventCustom.h"
#include "engine/events/EventListenerCustom.h"
#include "tests/engine/scenegraph/transitions/TransitionTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace engine;
using ::testing::ElementsAre;

namespace {

class TransitionFadeTest : public tvtest::TransitionTest { };

TEST_F(TransitionFadeTest, CoversWithTheColourAndSwapsOneFrameAfterTheLastStep)
{
    auto* fade = TransitionFade::create(1.0f, in, Color3B(255, 255, 255));
    director->replaceScene(fade);
    frame();
    ASSERT_EQ(director->getRunningScene(), fade);
    Node* cover = fade->getChildByTag(TransitionScene::kSceneFade);
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->getLocalZOrder(), 2);
    EXPECT_FALSE(eventsEnabled());
    EXPECT_FALSE(in->isVisible());
    EXPECT_TRUE(out->isVisible());

    // Frame k after the first step shows t = k / 64.
    std::vector<int> opacities;
    // This frame makes the first step at t = 0, so the loop's frame k is step k.
    frame();
    for (int k = 1; k <= 64; ++k) {
        frame();
        // Samples at k = 16, 32, 48 and 64, that is t = 0.25, 0.5, 0.75 and 1. Opacity rises over
        // the first half and falls over the second, giving 127, 255, 127, 0.
        if (k % 16 == 0) {
            opacities.push_back(cover->getOpacity());
        }
        // At t = 31/64 the cover is still rising, so the in scene must still be hidden.
        if (k == 31) {
            EXPECT_FALSE(in->isVisible()) << "swapped under the cover at the half";
        }
        if (k == 32) {
            EXPECT_TRUE(in->isVisible());
            EXPECT_FALSE(out->isVisible());
        }
        ASSERT_EQ(director->getRunningScene(), fade) << "frame " << k;
    }
    EXPECT_THAT(opacities, ElementsAre(127, 255, 127, 0));
    EXPECT_FALSE(eventsEnabled());

    frame();
    EXPECT_EQ(director->getRunningScene(), in) << "one frame after the last step";
    EXPECT_TRUE(eventsEnabled());
    EXPECT_TRUE(in->isVisible());
}

TEST_F(TransitionFadeTest, EntersAndLeavesBothScenesAtTheRightMoments)
{
    director->replaceScene(TransitionFade::create(0.25f, in, Color3B()));
    frame();
    // Entering the transition starts the out scene's exit and the in scene's entry in this order;
    // the out scene's exit and cleanup wait for the swap.
    EXPECT_THAT(lifecycle(), ElementsAre("out.onExitTransitionDidStart", "in.onEnter"));
    EXPECT_TRUE(in->isRunning()) << "the in scene's actions and timers run during the transition";
    // Cleared so that only the calls made at the swap remain.
    log.clear();
    EXPECT_GT(framesUntilSwap(), 0);
    EXPECT_THAT(
        lifecycle(), ElementsAre("out.onExit", "in.onEnterTransitionDidFinish", "out.cleanup", "out.destroyed"));
    EXPECT_TRUE(in->isRunning());
}

TEST_F(TransitionFadeTest, ListenersHearNothingUntilTheSwap)
{
    int heard = 0;
    auto* listener = EventListenerCustom::create("probe", [&](EventCustom*) { ++heard; });
    director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    EventCustom probe("probe");

    director->replaceScene(TransitionFade::create(0.25f, in, Color3B()));
    frame();
    // Dispatched while the transition holds the dispatcher disabled, so the listener is not
    // called.
    director->getEventDispatcher()->dispatchEvent(&probe);
    EXPECT_EQ(heard, 0);
    EXPECT_GT(framesUntilSwap(), 0);
    director->getEventDispatcher()->dispatchEvent(&probe);
    EXPECT_EQ(heard, 1);
}

TEST_F(TransitionFadeTest, WithoutARunningSceneTheOutSceneIsAnEmptyOne)
{
    // A fresh director has no running scene to fade out from.
    tvtest::purgeDirector();
    Director::getInstance();
    auto* fade = TransitionFade::create(1.0f, in, Color3B());
    ASSERT_NE(fade, nullptr);
    ASSERT_NE(fade->getOutScene(), nullptr);
    EXPECT_NE(fade->getOutScene(), in);
    EXPECT_EQ(fade->getOutScene()->getChildrenCount(), 0);
    EXPECT_TRUE(fade->isInSceneOnTop());
    // A null in scene makes create() fail rather than fade to nothing.
    EXPECT_EQ(TransitionFade::create(1.0f, nullptr, Color3B()), nullptr);
}

} // namespace
