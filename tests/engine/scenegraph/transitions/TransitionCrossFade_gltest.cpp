/*
 * Checks the cross-fade transition with a red out scene and a blue in scene, reading the centre
 * pixel while the fixture's clock moves 1/64 s per frame. At first the out snapshot covers the in
 * one. Halfway it is a half-and-half blend, and at the end the pixel is blue. The swap comes one
 * frame later, and events are re-enabled with it. Without snapshots the transition still swaps
 * within a few frames.
 */
#include "engine/scenegraph/transitions/TransitionCrossFade.h"

#include "tests/engine/scenegraph/DrawingTestSupport.h"
#include "tests/engine/scenegraph/transitions/TransitionTestSupport.h"

#include <gtest/gtest.h>

using namespace engine;
using tvtest::pixelAt;
using tvtest::Rgba;

namespace {

class TransitionCrossFadeTest : public tvtest::TransitionTest { };

TEST_F(TransitionCrossFadeTest, BlendsTheSnapshotsFromOutToIn)
{
    out->addChild(fill(Color4B(255, 0, 0, 255)));
    in->addChild(fill(Color4B(0, 0, 255, 255)));
    director->replaceScene(TransitionCrossFade::create(1.0f, in));
    frame();
    EXPECT_FALSE(eventsEnabled());
    EXPECT_TRUE(tvtest::near(pixelAt(480, 320), Rgba { 255, 0, 0, 255 })) << "the out snapshot covers the in one";

    // The first step, then half the fade.
    for (int k = 0; k <= 32; ++k) {
        frame();
    }
    const Rgba half = pixelAt(480, 320);
    // Red at half opacity is about 255 / 2 = 127. The tolerance of 3 absorbs rounding in the
    // blend.
    EXPECT_NEAR(half[0], 127, 3) << "the out snapshot at half opacity";
    // Blue comes from the in snapshot showing through, about 255 - 127 = 128.
    EXPECT_NEAR(half[2], 128, 3) << "over the in snapshot";

    for (int k = 33; k <= 64; ++k) {
        frame();
    }
    EXPECT_TRUE(tvtest::near(pixelAt(480, 320), Rgba { 0, 0, 255, 255 }));
    // After step 64 the picture is already fully blue, but the director has not yet switched
    // scenes.
    EXPECT_NE(director->getRunningScene(), in);
    frame();
    EXPECT_EQ(director->getRunningScene(), in) << "one frame after the last step";
    EXPECT_TRUE(eventsEnabled());
}

TEST_F(TransitionCrossFadeTest, WithoutSnapshotsItHandsOverAtOnce)
{
    // A window below one point gives no render texture.
    director->setWinSizeInPoints(Size(0.5f, 0.5f));
    director->replaceScene(TransitionCrossFade::create(1.0f, in));
    frame();
    EXPECT_FALSE(eventsEnabled());
    // The transition was entered by the frame above, so 2 means the swap came in the second frame
    // after it; a limit of 3 turns a stuck transition into -1 rather than a long loop.
    EXPECT_EQ(framesUntilSwap(3), 2) << "not frozen with input off";
    EXPECT_TRUE(eventsEnabled());
    EXPECT_TRUE(in->isVisible());
    director->setWinSizeInPoints(Size(960, 640));
}

} // namespace
