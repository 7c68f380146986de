/*
 * Tests Repeat and RepeatForever. A repeat lasts the inner duration times the count, and each pass
 * restarts the inner action from where the previous pass left the node. Other tests cover an
 * instant inner action, a count of zero, reverse, how the forever form carries leftover time into
 * the next pass, an inner pass of zero length, and null input. The fixture's trace and hand-driven
 * step calls drive each case.
 */
#include "engine/scenegraph/actions/Repeat.h"

#include "engine/scenegraph/ActionInstant.h"
#include "engine/scenegraph/actions/MoveBy.h"
#include "tests/engine/scenegraph/actions/ActionTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using ::testing::FloatNear;
using ::testing::Pointwise;

namespace {

class RepeatTest : public tvtest::ActionTest { };

TEST_F(RepeatTest, RepetitionsRestartFromTheNewPosition)
{
    Node* node = makeNode();
    auto* repeat = Repeat::create(MoveBy::create(1.0f, Vec2(10, 0)), 3);
    // The duration is the inner duration times the count: 1 s × 3.
    EXPECT_EQ(repeat->getDuration(), 3.0f);
    // The 0.25 s steps give the dropped first step plus 12 more, covering the 3 s of movement at
    // 2.5 per step.
    auto xs = trace(repeat, node, 0.25f, [&] { return node->getPositionX(); });
    // The step after each boundary continues a quarter into the next pass.
    EXPECT_THAT(xs,
        Pointwise(FloatNear(1e-4f),
            { 0.0f, 2.5f, 5.0f, 7.5f, 10.0f, 12.5f, 15.0f, 17.5f, 20.0f, 22.5f, 25.0f, 27.5f, 30.0f }));
}

TEST_F(RepeatTest, InstantActionRunsOneTimeFewerAtTheEnd)
{
    int calls = 0;
    auto* repeat = Repeat::create(CallFunc::create([&] { ++calls; }), 3);
    Node* node = makeNode();
    trace(repeat, node, 0.1f, [] { return 0.0f; });
    // Three repetitions of the call give only two calls when driven this way.
    EXPECT_EQ(calls, 2);

    calls = 0;
    trace(repeat->clone(), node, 0.1f, [] { return 0.0f; });
    EXPECT_EQ(calls, 2) << "a clone repeats as often as the original";
}

TEST_F(RepeatTest, ZeroTimesRunsNothingAndEndsAtOnce)
{
    int calls = 0;
    Node* node = makeNode(Vec2(4, 0));
    auto* instant = Repeat::create(CallFunc::create([&] { ++calls; }), 0);
    auto* move = Repeat::create(MoveBy::create(1.0f, Vec2(10, 0)), 0);
    for (Repeat* repeat : { instant, move }) {
        repeat->startWithTarget(node);
        // A count of zero is done right after the start.
        EXPECT_TRUE(repeat->isDone()) << "no wrap round to 2^32 - 1 repetitions";
        // The action manager still steps it once before it stops it.
        repeat->step(0.1f);
        repeat->step(0.1f);
    }
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(node->getPositionX(), 4.0f);
}

TEST_F(RepeatTest, ReverseRepeatsTheInnerReverse)
{
    Node* node = makeNode();
    // The reverse repeats a move by (0, -2) four times, giving -8.
    auto* repeat = Repeat::create(MoveBy::create(0.5f, Vec2(0, 2)), 4);
    trace(repeat->reverse(), node, 0.25f, [] { return 0.0f; });
    EXPECT_THAT(node->getPositionY(), FloatNear(-8.0f, 1e-4f));
}

TEST_F(RepeatTest, ForeverCarriesTheOverrunIntoTheNextPass)
{
    // A pointer to the inner delay is kept so that its elapsed time can be read between steps.
    auto* delay = DelayTime::create(1.0f);
    auto* forever = RepeatForever::create(delay);
    Node* node = makeNode();
    forever->startWithTarget(node);
    forever->step(0.7f);
    forever->step(0.7f);
    EXPECT_FLOAT_EQ(delay->getElapsed(), 0.7f) << "the inner first step dropped its dt";
    forever->step(0.7f);
    EXPECT_NEAR(delay->getElapsed(), 0.4f, 1e-6f) << "restarted and advanced by what ran over";
    EXPECT_FALSE(forever->isDone());
}

TEST_F(RepeatTest, ForeverOverAPassOfNoLengthStaysFinite)
{
    auto* delay = DelayTime::create(1.0f);
    // The duration is set to 0 after creation, so the inner pass really has zero length instead of
    // the FLT_EPSILON that create gives for 0.
    delay->setDuration(0.0f);
    auto* forever = RepeatForever::create(delay);
    Node* node = makeNode();
    forever->startWithTarget(node);
    for (int i = 0; i < 4; ++i) {
        forever->step(0.5f);
        ASSERT_TRUE(std::isfinite(delay->getElapsed())) << "step " << i;
    }
    // A null inner action makes create return null.
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
}

TEST_F(RepeatTest, ForeverMoveKeepsItsPace)
{
    Node* node = makeNode();
    auto* forever = RepeatForever::create(MoveBy::create(1.0f, Vec2(10, 0)));
    forever->startWithTarget(node);
    // The zero step takes the dropped first step. The ten steps of 0.3 then make 3 s, which is 30
    // units at 10 per second with no loss at pass boundaries.
    forever->step(0.0f);
    for (int i = 0; i < 10; ++i) {
        forever->step(0.3f);
    }
    EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-3f) << "3 s of movement at 10 per second";
}

} // namespace
