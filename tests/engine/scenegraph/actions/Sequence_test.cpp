/*
 * Tests Sequence: how it is created from argument lists and vectors, when CallFunc parts run, and
 * how a step or update that crosses the split finishes the first part and starts the second.
 * Moving the time back returns a sequence to its first part. Reverse and clone keep the timeline,
 * and long lists sum their durations and finish their parts in order. Parts are logging
 * RecordingActions, moves, delays or CallFuncs that write to the fixture's log.
 */
#include "engine/scenegraph/actions/Sequence.h"

#include "engine/scenegraph/ActionInstant.h"
#include "engine/scenegraph/actions/MoveBy.h"
#include "tests/engine/scenegraph/actions/ActionTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace engine;
using ::testing::ElementsAre;
using tvtest::RecordingAction;

namespace {

class SequenceTest : public tvtest::ActionTest {
protected:
    // Returns a CallFunc that appends name to the fixture's log each time it runs.
    CallFunc* record(const std::string& name)
    {
        return CallFunc::create([this, name] { log.push_back(name); });
    }

    std::vector<std::string> log;
};

TEST_F(SequenceTest, SingleActionIsPairedWithAnExtraAction)
{
    auto* move = MoveBy::create(1.5f, Vec2(1, 0));
    // A single action followed by the nullptr terminator still makes a sequence, and its duration
    // stays 1.5 s.
    Sequence* sequence = Sequence::create(move, nullptr);
    ASSERT_NE(sequence, nullptr);
    EXPECT_EQ(sequence->getDuration(), 1.5f);
    Vector<FiniteTimeAction*> one;
    one.pushBack(move);
    EXPECT_EQ(Sequence::create(one)->getDuration(), 1.5f);
    // An empty vector, and a list holding only the terminator, both give null.
    EXPECT_EQ(Sequence::create(Vector<FiniteTimeAction*>()), nullptr);
    EXPECT_EQ(Sequence::create(nullptr), nullptr);
}

TEST_F(SequenceTest, FunctionAfterDelayRunsOnceInTheFinalStep)
{
    auto* sequence = Sequence::create(DelayTime::create(1.0f), record("f"), nullptr);
    Node* node = makeNode();
    sequence->startWithTarget(node);
    int steps = 0;
    while (!sequence->isDone()) {
        // The first step's dt is dropped, so 1 s has elapsed after the fifth step of 0.25. Only
        // that step runs f.
        sequence->step(0.25f);
        ++steps;
        EXPECT_EQ(log.size(), steps == 5 ? 1u : 0u) << "step " << steps;
    }
    EXPECT_EQ(steps, 5) << "done in the step in which 1 s has elapsed";
}

TEST_F(SequenceTest, FunctionsFirstRunInTheFirstStepInOrder)
{
    Node* node = makeNode();
    auto* leading = Sequence::create(record("f"), DelayTime::create(1.0f), nullptr);
    leading->startWithTarget(node);
    // The leading call runs in the first step even though that step's dt is not counted.
    leading->step(0.25f);
    EXPECT_THAT(log, ElementsAre("f"));

    log.clear();
    auto* pair = Sequence::create(record("f"), record("g"), nullptr);
    trace(pair, node, 0.25f, [] { return 0.0f; });
    EXPECT_THAT(log, ElementsAre("f", "g")) << "both once, in the first step";
}

TEST_F(SequenceTest, JumpOverTheSplitFinishesTheFirstPart)
{
    auto* sequence = Sequence::createWithTwoActions(
        RecordingAction::create(&log, "a", 1.0f), RecordingAction::create(&log, "b", 1.0f));
    Node* node = makeNode();
    sequence->startWithTarget(node);
    sequence->step(0.0f);
    sequence->step(0.4f);
    log.clear();
    // Elapsed time reaches 0.4 + 1.4 = 1.8 of 2 s, a fraction of 0.9, which is past the split at
    // 0.5. Part a is finished at 1 and stopped, and b starts at (0.9 − 0.5) / 0.5 = 0.8.
    sequence->step(1.4f);
    EXPECT_THAT(log, ElementsAre("a.update 1.000", "a.stop", "b.start", "b.update 0.800"));
}

TEST_F(SequenceTest, JumpOverTheWholeFirstPartStillStartsAndEndsIt)
{
    Node* node = makeNode();
    // Updated directly, as an enclosing composite does: the first part never ran.
    auto* late = Sequence::createWithTwoActions(
        RecordingAction::create(&log, "c", 1.0f), RecordingAction::create(&log, "d", 1.0f));
    late->startWithTarget(node);
    late->update(0.75f);
    EXPECT_THAT(log, ElementsAre("c.start", "c.update 1.000", "c.stop", "d.start", "d.update 0.500"));
    log.clear();
    late->update(0.25f);
    EXPECT_THAT(log, ElementsAre("d.update 0.000", "d.stop", "c.start", "c.update 0.500"))
        << "going back returns the second part to its start";
    log.clear();
    late->stop();
    // Stop reaches only the part that is current, c.
    EXPECT_THAT(log, ElementsAre("c.stop"));
}

TEST_F(SequenceTest, ReverseAndCloneKeepTheTimeline)
{
    Node* node = makeNode();
    auto* sequence = Sequence::create(MoveBy::create(1.0f, Vec2(10, 0)), MoveBy::create(1.0f, Vec2(0, 10)), nullptr);
    // The sequence moves by (10, 0) and then by (0, 10). Its reverse undoes both, returning the
    // node to (0, 0).
    trace(sequence, node, 0.5f, [] { return 0.0f; });
    trace(sequence->reverse(), node, 0.5f, [] { return 0.0f; });
    EXPECT_EQ(node->getPosition().x, 0.0f);
    EXPECT_EQ(node->getPosition().y, 0.0f);
    Sequence* copy = sequence->clone();
    EXPECT_EQ(copy->getDuration(), 2.0f);
    // The clone has the same 2 s timeline and moves the node to (10, 10) again.
    trace(copy, node, 0.5f, [] { return 0.0f; });
    EXPECT_EQ(node->getPosition().x, 10.0f);
    EXPECT_EQ(node->getPosition().y, 10.0f);
}

TEST_F(SequenceTest, LongListsNestOnTheLeftAndSumDurations)
{
    Node* node = makeNode();
    Vector<FiniteTimeAction*> parts;
    for (int i = 0; i < 4; ++i) {
        // The four parts are named a to d and last 0.5 s each, which sum to 2 s.
        parts.pushBack(RecordingAction::create(&log, std::string(1, char('a' + i)), 0.5f));
    }
    Sequence* sequence = Sequence::create(parts);
    EXPECT_EQ(sequence->getDuration(), 2.0f);
    trace(sequence, node, 0.5f, [] { return 0.0f; });
    std::vector<std::string> ends;
    for (const std::string& entry : log) {
        // Each part's entry at time 1 marks its end. Collecting the first letter of these entries
        // gives the order in which the parts finished.
        if (entry.find(".update 1.000") != std::string::npos) {
            ends.push_back(entry.substr(0, 1));
        }
    }
    EXPECT_THAT(ends, ElementsAre("a", "b", "c", "d"));
}

} // namespace
