/*
 * Tests the ease wrappers, which feed their inner action a curved time through update. The inner
 * action is a logging RecordingAction or a MoveBy. Each test starts and steps the wrapper by hand
 * through the ActionTest fixture, which releases its nodes and drains the autorelease pool at
 * teardown. The tests check that each kind passes the value of its tween function, that reverse
 * gives the inverse rate or the partner kind, that clone wraps a copy of the inner action, that
 * stop reaches the inner action, and that a sequence ends an elastic move exactly on its target.
 */
#include "engine/scenegraph/actions/ActionEase.h"

#include "engine/scenegraph/actions/MoveBy.h"
#include "engine/scenegraph/actions/Sequence.h"
#include "engine/scenegraph/actions/TweenFunction.h"
#include "tests/engine/scenegraph/actions/ActionTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace engine;
using ::testing::ElementsAre;
using tvtest::RecordingAction;

namespace {

class ActionEaseTest : public tvtest::ActionTest {
protected:
    // Each call makes a fresh 1 s inner action that writes to this fixture's log. The default name
    // makes its entries read "in.update ...", which is the form the expected strings use.
    RecordingAction* inner(const std::string& name = "in") { return RecordingAction::create(&log, name, 1.0f); }

    // One log is shared by every inner action made in a test, so tests clear it before the steps
    // they check.
    std::vector<std::string> log;
};

TEST_F(ActionEaseTest, EachKindPassesItsCurve)
{
    struct Case {
        const char* name;
        ActionEase* ease;
        float expected;
    };
    // The inner action lasts 1 s and the first step's dt is not counted, so step(0) then
    // step(0.25) gives the ease a time of 0.25, which each kind maps through its own tween.
    const float t = 0.25f;
    std::vector<Case> cases = {
        { "EaseIn", EaseIn::create(inner(), 3.0f), tweenEaseIn(t, 3.0f) },
        { "EaseOut", EaseOut::create(inner(), 3.0f), tweenEaseOut(t, 3.0f) },
        { "EaseInOut", EaseInOut::create(inner(), 3.0f), tweenEaseInOut(t, 3.0f) },
        { "EaseSineIn", EaseSineIn::create(inner()), tweenSineIn(t) },
        { "EaseSineOut", EaseSineOut::create(inner()), tweenSineOut(t) },
        { "EaseElasticIn", EaseElasticIn::create(inner(), 0.7f), tweenElasticIn(t, 0.7f) },
        { "EaseElasticOut", EaseElasticOut::create(inner(), 0.7f), tweenElasticOut(t, 0.7f) },
    };
    Node* node = makeNode();
    for (const Case& c : cases) {
        // The inner action is fetched before the start so the test can check that startWithTarget
        // passed the node on to it.
        auto* recorded = static_cast<RecordingAction*>(c.ease->getInnerAction());
        c.ease->startWithTarget(node);
        EXPECT_EQ(recorded->getTarget(), node) << c.name;
        log.clear();
        c.ease->step(0.0f);
        c.ease->step(t);
        char expected[32];
        // The expected entry is formatted with the same "%.3f" that RecordingAction uses, so the
        // comparison is on the text rounded to three decimals.
        std::snprintf(expected, sizeof expected, "in.update %.3f", static_cast<double>(c.expected));
        EXPECT_THAT(log, ElementsAre("in.update 0.000", expected)) << c.name;
        EXPECT_EQ(recorded->getElapsed(), 0.0f) << c.name << ": the inner step is never called";
        // The wrapper takes its duration from the 1 s inner action.
        EXPECT_EQ(c.ease->getDuration(), 1.0f) << c.name;
    }
}

TEST_F(ActionEaseTest, ReversesAndClones)
{
    auto* easeIn = EaseIn::create(inner(), 3.0f);
    EaseIn* reversed = easeIn->reverse();
    // EaseIn inverts its rate on reverse, 3 becoming 1/3, compared with float tolerance.
    EXPECT_FLOAT_EQ(reversed->getRate(), 1.0f / 3.0f);
    // EaseInOut keeps its rate of 3 on reverse instead of inverting it.
    EXPECT_EQ(EaseInOut::create(inner(), 3.0f)->reverse()->getRate(), 3.0f);
    EXPECT_FLOAT_EQ(EaseOut::create(inner(), 2.0f)->reverse()->getRate(), 0.5f);
    // The sine and elastic kinds reverse to their partner kind, and elastic keeps its period of
    // 0.7.
    EXPECT_NE(dynamic_cast<EaseSineOut*>(EaseSineIn::create(inner())->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<EaseSineIn*>(EaseSineOut::create(inner())->reverse()), nullptr);
    auto* elastic = dynamic_cast<EaseElasticOut*>(EaseElasticIn::create(inner(), 0.7f)->reverse());
    ASSERT_NE(elastic, nullptr);
    EXPECT_EQ(elastic->getPeriod(), 0.7f);
    EXPECT_NE(dynamic_cast<EaseElasticIn*>(EaseElasticOut::create(inner(), 0.7f)->reverse()), nullptr);
    EXPECT_EQ(EaseElasticOut::create(inner(), 0.7f)->clone()->getPeriod(), 0.7f);
    EXPECT_NE(easeIn->clone()->getInnerAction(), easeIn->getInnerAction()) << "over a clone of the inner action";
    // A null inner action makes create return null.
    EXPECT_EQ(EaseIn::create(nullptr, 2.0f), nullptr);
}

TEST_F(ActionEaseTest, StopStopsTheInnerAction)
{
    auto* ease = EaseSineIn::create(inner());
    ease->startWithTarget(makeNode());
    log.clear();
    ease->stop();
    EXPECT_THAT(log, ElementsAre("in.stop"));
    EXPECT_EQ(ease->getTarget(), nullptr);
}

TEST_F(ActionEaseTest, SequenceFinishesAnElasticMoveExactly)
{
    // The node starts at x = 3, so the move by 100 ends at 103.
    Node* node = makeNode(Vec2(3, 0));
    // The delay that follows keeps the sequence running after the ease, so step(1.0) crosses the
    // split between the two parts.
    auto* sequence = Sequence::create(EaseElasticOut::create(MoveBy::create(1.0f, Vec2(100, 0)), 0.7f),
        DelayTime::create(1.0f), nullptr);
    sequence->startWithTarget(node);
    sequence->step(0.0f);
    sequence->step(0.2f);
    EXPECT_GT(node->getPositionX(), 103.0f) << "overshoots on the way";
    // Elapsed time is now 1.2 s, past the split at 1 s. The first part is finished at time 1,
    // where the elastic curve is exactly 1, so x is compared exactly.
    sequence->step(1.0f);
    EXPECT_EQ(node->getPositionX(), 103.0f) << "the curve's value at 1";
}

} // namespace
