/*
 * Tests the timing and the values of the interval actions: moves, rotations, scale, fades, tint,
 * blink, delay and Animate. Most tests run an action through trace, which starts it, steps it with
 * a fixed dt until isDone, and records one reading after each step. The first step's dt is not
 * counted, so a 1 s action stepped by 0.25 yields five readings, at 0, 0.25, 0.5, 0.75 and 1.
 * Other tests cover reverse, including which kinds return null, and clones, which start fresh.
 */
#include "engine/scenegraph/actions/ActionInterval.h"

#include "engine/foundation/AutoreleasePool.h"
#include "engine/scenegraph/Animation.h"
#include "engine/scenegraph/actions/Animate.h"
#include "engine/scenegraph/actions/Blink.h"
#include "engine/scenegraph/actions/FadeTo.h"
#include "engine/scenegraph/actions/MoveBy.h"
#include "engine/scenegraph/actions/RotateBy.h"
#include "engine/scenegraph/actions/ScaleTo.h"
#include "engine/scenegraph/actions/TintTo.h"
#include "tests/engine/scenegraph/actions/ActionTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cfloat>

using namespace engine;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::FloatEq;
using ::testing::Pointwise;

namespace {

// The fixture adds nothing. makeNode and trace come from ActionTest.
class IntervalActionTest : public tvtest::ActionTest { };

TEST_F(IntervalActionTest, FirstStepShowsZeroAndLastStepReachesOne)
{
    std::vector<std::string> log;
    auto* action = tvtest::RecordingAction::create(&log, "a", 1.0f);
    Node* node = makeNode();
    trace(action, node, 0.25f, [] { return 0.0f; });
    EXPECT_THAT(log,
        ElementsAre("a.start", "a.update 0.000", "a.update 0.250", "a.update 0.500", "a.update 0.750",
            "a.update 1.000"))
        << "the first step's dt is not counted";
}

TEST_F(IntervalActionTest, ZeroDelayLastsTwoSteps)
{
    auto* delay = DelayTime::create(0.0f);
    // A duration of 0 is stored as FLT_EPSILON, compared exactly.
    EXPECT_EQ(delay->getDuration(), FLT_EPSILON);
    Node* node = makeNode();
    // The first step's dt is dropped, and the second step's 1/60 s passes the epsilon duration, so
    // there are exactly two readings.
    EXPECT_EQ(trace(delay, node, 1.0f / 60, [] { return 0.0f; }).size(), 2u);
    EXPECT_EQ(DelayTime::create(2.0f)->reverse()->getDuration(), 2.0f);
}

TEST_F(IntervalActionTest, MoveToTimingTable)
{
    Node* node = makeNode(Vec2(10, 0));
    // The move goes from 10 to 110 in 1 s, which is 25 per quarter step.
    auto xs = trace(MoveTo::create(1.0f, Vec2(110, 0)), node, 0.25f, [&] { return node->getPositionX(); });
    EXPECT_THAT(xs, Pointwise(FloatEq(), { 10.0f, 35.0f, 60.0f, 85.0f, 110.0f }));
}

TEST_F(IntervalActionTest, ConcurrentMovesAddUp)
{
    Node* node = makeNode(Vec2(5, 5));
    auto* right = MoveBy::create(1.0f, Vec2(100, 0));
    auto* up = MoveBy::create(1.0f, Vec2(0, 50));
    right->startWithTarget(node);
    up->startWithTarget(node);
    // Each MoveBy adds its own delta to the node, so the two moves sum: x goes 5 + 100 and y goes
    // 5 + 50.
    while (!right->isDone()) {
        right->step(0.25f);
        up->step(0.25f);
    }
    EXPECT_THAT(node->getPosition().x, FloatEq(105.0f));
    EXPECT_THAT(node->getPosition().y, FloatEq(55.0f));
}

TEST_F(IntervalActionTest, MoveReverses)
{
    // The reverse of a move by (3, -4) moves by (-3, 4), taking (10, 10) to (7, 14).
    auto* back = MoveBy::create(1.0f, Vec2(3, -4))->reverse();
    Node* node = makeNode(Vec2(10, 10));
    trace(back, node, 0.5f, [] { return 0.0f; });
    EXPECT_THAT(node->getPositionX(), FloatEq(7.0f));
    EXPECT_THAT(node->getPositionY(), FloatEq(14.0f));

    auto* moveTo = MoveTo::create(1.0f, Vec2(30, 10));
    EXPECT_EQ(moveTo->reverse()->getDuration(), 1.0f) << "a zero move before any start";
    trace(moveTo, node, 0.5f, [] { return 0.0f; });
    // The node went from x = 7 to 30 when moveTo last started, a delta of 23. Its reverse, made
    // after that start, moves by -23 and brings x back to 7.
    trace(moveTo->reverse(), node, 0.5f, [] { return 0.0f; });
    EXPECT_THAT(node->getPositionX(), FloatEq(7.0f)) << "back by the delta of the last start";
}

TEST_F(IntervalActionTest, RotateByTimingTable)
{
    Node* node = makeNode();
    // The rotation goes from 0 to 90 in steps of 22.5. The skew Y is then checked to be exactly
    // 90.
    auto angles = trace(RotateBy::create(1.0f, 90.0f), node, 0.25f, [&] { return node->getRotation(); });
    EXPECT_THAT(angles, Pointwise(FloatEq(), { 0.0f, 22.5f, 45.0f, 67.5f, 90.0f }));
    EXPECT_EQ(node->getRotationSkewY(), 90.0f);
}

TEST_F(IntervalActionTest, RotateByTurnsUnequalSkewsSeparately)
{
    Node* node = makeNode();
    node->setRotationSkewX(10.0f);
    node->setRotationSkewY(20.0f);
    // The 30 degrees is added to each skew on its own: X goes 10 to 40 and Y goes 20 to 50. The
    // reverse below subtracts 30 from each.
    trace(RotateBy::create(1.0f, 30.0f), node, 0.5f, [] { return 0.0f; });
    EXPECT_EQ(node->getRotationSkewX(), 40.0f);
    EXPECT_EQ(node->getRotationSkewY(), 50.0f);

    trace(RotateBy::create(1.0f, 30.0f)->reverse(), node, 0.5f, [] { return 0.0f; });
    EXPECT_EQ(node->getRotationSkewX(), 10.0f);
    EXPECT_EQ(node->getRotationSkewY(), 20.0f);
}

TEST_F(IntervalActionTest, RotateBy3DTurnsEachAxis)
{
    Node* node = makeNode();
    // The Vec3 form turns x, y and z each by their own amount, starting from 0.
    trace(RotateBy::create(1.0f, Vec3(10, 20, 30)), node, 0.5f, [] { return 0.0f; });
    const Vec3 rotation = node->getRotation3D();
    EXPECT_EQ(rotation.x, 10.0f);
    EXPECT_EQ(rotation.y, 20.0f);
    EXPECT_EQ(rotation.z, 30.0f);
}

TEST_F(IntervalActionTest, RotateToTurnsTheShortWay)
{
    struct Case {
        float start;
        float destination;
        std::vector<float> angles;
    };
    // Each table's first reading shows the start the action uses: 810 reads back as 90, while 350
    // and -190 stay as set. Each table then moves by the shorter signed turn: +20 from 350 to 370,
    // -160 from -190 to -350, and -90 from 90 to 0.
    const Case cases[] = {
        { 350.0f, 10.0f, { 350.0f, 355.0f, 360.0f, 365.0f, 370.0f } },
        { -190.0f, 10.0f, { -190.0f, -230.0f, -270.0f, -310.0f, -350.0f } },
        { 720.0f + 90.0f, 0.0f, { 90.0f, 67.5f, 45.0f, 22.5f, 0.0f } },
    };
    for (const Case& c : cases) {
        Node* node = makeNode();
        node->setRotation(c.start);
        auto angles = trace(RotateTo::create(1.0f, c.destination), node, 0.25f, [&] { return node->getRotation(); });
        EXPECT_THAT(angles, Pointwise(FloatEq(), c.angles)) << "from " << c.start;
    }
}

TEST_F(IntervalActionTest, ScaleToTimingTable)
{
    Node* node = makeNode();
    node->setScaleZ(3.0f);
    // ScaleTo(1, 2, 0) takes X to 2 and Y to 0. Z starts at 3 so that the end value of 1 shows.
    auto scales = trace(ScaleTo::create(1.0f, 2.0f, 0.0f), node, 0.25f, [&] { return node->getScaleX(); });
    EXPECT_THAT(scales, Pointwise(FloatEq(), { 1.0f, 1.25f, 1.5f, 1.75f, 2.0f }));
    EXPECT_EQ(node->getScaleY(), 0.0f);
    EXPECT_EQ(node->getScaleZ(), 1.0f) << "the two-scale form ends Z at 1";
}

TEST_F(IntervalActionTest, FadeToTruncatesOpacity)
{
    Node* node = makeNode();
    node->setOpacity(0);
    // The opacity is truncated, not rounded. Going up, 255 × 0.25 = 63.75 reads 63 and 127.5 reads
    // 127. Going down, 191.25 reads 191 and 63.75 reads 63.
    auto up = trace(FadeTo::create(1.0f, 255), node, 0.25f, [&] { return float(node->getOpacity()); });
    EXPECT_THAT(up, ElementsAre(0, 63, 127, 191, 255));
    auto down = trace(FadeTo::create(1.0f, 0), node, 0.25f, [&] { return float(node->getOpacity()); });
    EXPECT_THAT(down, ElementsAre(255, 191, 127, 63, 0));
}

TEST_F(IntervalActionTest, FadeReverseGoesBackToWhereThePartnerStarted)
{
    Node* node = makeNode();
    node->setOpacity(100);
    auto* fadeIn = FadeIn::create(1.0f);
    trace(fadeIn, node, 0.5f, [] { return 0.0f; });
    EXPECT_EQ(node->getOpacity(), 255);

    FadeTo* back = fadeIn->reverse();
    // The retain keeps the reverse alive through the pool clear below. It is balanced by the
    // release after the clone runs.
    back->retain();
    // The FadeIn's last reference is now the one its reverse holds.
    PoolManager::getInstance()->getCurrentPool()->clear();
    trace(back, node, 0.5f, [] { return 0.0f; });
    EXPECT_EQ(node->getOpacity(), 100) << "not to 0";

    trace(back->clone(), node, 0.5f, [] { return 0.0f; });
    EXPECT_EQ(node->getOpacity(), 0) << "a clone has no partner";
    back->release();

    trace(FadeOut::create(1.0f)->reverse(), node, 0.5f, [] { return 0.0f; });
    EXPECT_EQ(node->getOpacity(), 0) << "the partner started from 0";
}

TEST_F(IntervalActionTest, TintToBlendsEachChannel)
{
    Node* node = makeNode();
    node->setColor(Color3B(255, 255, 255));
    std::vector<float> blue;
    // Each channel blends from white toward (255, 0, 100) with truncation. Green reads 191 at
    // 191.25. Blue, stepping by 38.75, reads 216 at 216.25 and 138 at 138.75. Red stays 255
    // throughout.
    auto green = trace(TintTo::create(1.0f, 255, 0, 100), node, 0.25f, [&] {
        blue.push_back(node->getColor().b);
        EXPECT_EQ(node->getColor().r, 255);
        return float(node->getColor().g);
    });
    EXPECT_THAT(green, ElementsAre(255, 191, 127, 63, 0));
    EXPECT_THAT(blue, ElementsAre(255, 216, 177, 138, 100));
}

TEST_F(IntervalActionTest, BlinkHidesThenShowsAndRestoresAtStop)
{
    Node* node = makeNode();
    node->setVisible(false);
    auto* blink = Blink::create(1.0f, 2);
    // With a 1 s blink stepped by 0.125, the dropped first step plus eight more give nine
    // readings, at times 0 to 1 in eighths.
    auto shown = trace(blink, node, 0.125f, [&] { return node->isVisible() ? 1.0f : 0.0f; });
    EXPECT_THAT(shown, ElementsAre(0, 0, 0, 1, 0, 0, 0, 1, 1)) << "the last step sets nothing";
    blink->stop();
    EXPECT_FALSE(node->isVisible()) << "the visibility of the start";
}

TEST_F(IntervalActionTest, KindsWithoutReverse)
{
    // These kinds return null from reverse.
    EXPECT_EQ(RotateTo::create(1.0f, 10.0f)->reverse(), nullptr);
    EXPECT_EQ(ScaleTo::create(1.0f, 2.0f)->reverse(), nullptr);
    EXPECT_EQ(FadeTo::create(1.0f, 10)->reverse(), nullptr);
    EXPECT_EQ(TintTo::create(1.0f, 1, 2, 3)->reverse(), nullptr);
}

TEST_F(IntervalActionTest, ClonesAreFreshCopies)
{
    Node* node = makeNode();
    // The 2 s move is traced with 1 s steps and ends at x = 4. The copy made afterwards has no
    // target and is not done. Running the copy adds another 4, making 8.
    auto* move = MoveBy::create(2.0f, Vec2(4, 0));
    trace(move, node, 1.0f, [] { return 0.0f; });
    ActionInterval* copy = move->clone();
    EXPECT_EQ(copy->getDuration(), 2.0f);
    EXPECT_EQ(copy->getTarget(), nullptr);
    EXPECT_FALSE(copy->isDone()) << "not started";
    trace(copy, node, 1.0f, [] { return 0.0f; });
    EXPECT_EQ(node->getPositionX(), 8.0f);
}

TEST_F(IntervalActionTest, AnimateWithoutFramesOrUnitsFinishesWithoutDividingByZero)
{
    // An animation with no frames has no units, so its duration is stored as FLT_EPSILON even
    // though the delay per unit is 0.1. It finishes in two steps, and a null animation makes
    // create return null.
    Animation* empty = Animation::create();
    empty->setDelayPerUnit(0.1f);
    auto* animate = Animate::create(empty);
    ASSERT_NE(animate, nullptr);
    EXPECT_EQ(animate->getDuration(), FLT_EPSILON);
    Node* node = makeNode();
    EXPECT_EQ(trace(animate, node, 0.1f, [] { return 0.0f; }).size(), 2u);
    EXPECT_EQ(Animate::create(nullptr), nullptr);
}

} // namespace
