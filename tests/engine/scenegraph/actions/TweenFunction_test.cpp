/*
 * Checks the tween curves against closed forms: power ease curves, sine curves that reach 0 and 1
 * exactly, and elastic curves that overshoot past their end points.
 */
#include "engine/scenegraph/actions/TweenFunction.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

TEST(TweenFunctionTest, PowerCurves)
{
    EXPECT_EQ(tweenEaseIn(0.5f, 2.0f), 0.25f);
    EXPECT_EQ(tweenEaseOut(0.25f, 2.0f), 0.5f);
    // In the first half ease-in-out is 0.5 × (2t)^rate, so 0.5 × 0.5² = 0.125. In the second half
    // it is 1 − 0.5 × (2 − 2t)^rate, which gives 0.875 at t = 0.75.
    EXPECT_EQ(tweenEaseInOut(0.25f, 2.0f), 0.125f);
    EXPECT_EQ(tweenEaseInOut(0.75f, 2.0f), 0.875f);
    EXPECT_EQ(tweenEaseInOut(0.5f, 2.0f), 0.5f) << "the second branch at the middle";
    EXPECT_EQ(tweenEaseIn(0.3f, 1.0f), 0.3f) << "rate 1 is linear";
}

TEST(TweenFunctionTest, SineCurvesEndExactly)
{
    EXPECT_EQ(tweenSineIn(0.0f), 0.0f);
    EXPECT_EQ(tweenSineOut(0.0f), 0.0f);
    EXPECT_EQ(tweenSineIn(1.0f), 1.0f);
    EXPECT_EQ(tweenSineOut(1.0f), 1.0f);
    EXPECT_NEAR(tweenSineIn(0.5f), 1.0 - std::cos(M_PI / 4), 1e-6);
    EXPECT_NEAR(tweenSineOut(0.5f), std::sin(M_PI / 4), 1e-6);
}

TEST(TweenFunctionTest, ElasticCurvesSwingAroundTheirEnds)
{
    // With period 0.7 the decay is 2^(−10 × 0.5), and the phase is t minus a quarter period: 0.5 −
    // 0.175 = 0.325.
    const double swing = std::pow(2.0, -5.0) * std::sin(0.325 * 2 * M_PI / 0.7);
    EXPECT_NEAR(tweenElasticOut(0.5f, 0.7f), 1.0 + swing, 1e-6);
    EXPECT_GT(tweenElasticOut(0.5f, 0.7f), 1.0f);
    EXPECT_NEAR(tweenElasticIn(0.5f, 0.7f), -swing, 1e-6);
    EXPECT_LT(tweenElasticIn(0.5f, 0.7f), 0.0f);
    for (float end : { 0.0f, 1.0f }) {
        EXPECT_EQ(tweenElasticIn(end, 0.7f), end);
        EXPECT_EQ(tweenElasticOut(end, 0.7f), end);
    }
}

} // namespace
