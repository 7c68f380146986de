/*
 * Checks that a Spawn runs its parts side by side for the length of its longest part. Shorter
 * parts hold their end state, instant parts fire at each step, and a clone or reverse acts as the
 * action it was made from does.
 */
#include "engine/scenegraph/actions/Spawn.h"

#include "engine/scenegraph/ActionInstant.h"
#include "engine/scenegraph/actions/FadeTo.h"
#include "engine/scenegraph/actions/MoveBy.h"
#include "tests/engine/scenegraph/actions/ActionTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace engine;
using ::testing::ElementsAre;
using ::testing::FloatEq;
using ::testing::Pointwise;

namespace {

class SpawnTest : public tvtest::ActionTest { };

TEST_F(SpawnTest, ShorterPartHoldsItsEndValue)
{
    Node* node = makeNode();
    // The spawn lasts 2 s, the length of the longer part; the 1 s fade ends halfway through and
    // then stays at 0.
    auto* spawn = Spawn::create(MoveBy::create(2.0f, Vec2(100, 0)), FadeTo::create(1.0f, 0), nullptr);
    EXPECT_EQ(spawn->getDuration(), 2.0f);
    std::vector<float> opacities;
    auto xs = trace(spawn, node, 0.5f, [&] {
        opacities.push_back(node->getOpacity());
        return node->getPositionX();
    });
    // Samples every 0.5 s from 0 to 2 s give five values, with x = 100 × t / 2.
    EXPECT_THAT(xs, Pointwise(FloatEq(), { 0.0f, 25.0f, 50.0f, 75.0f, 100.0f }));
    // At t = 0.5 opacity is 255 × 0.5 = 127.5, truncated to 127.
    EXPECT_THAT(opacities, ElementsAre(255, 127, 0, 0, 0));
}

TEST_F(SpawnTest, InstantPartsRunInEachOfTheTwoSteps)
{
    int f = 0;
    int g = 0;
    auto* spawn = Spawn::create(CallFunc::create([&] { ++f; }), CallFunc::create([&] { ++g; }), nullptr);
    Node* node = makeNode();
    // Two instants make a spawn with no length, yet the trace takes two samples and each CallFunc
    // fires in both.
    EXPECT_EQ(trace(spawn, node, 0.1f, [] { return 0.0f; }).size(), 2u);
    EXPECT_EQ(f, 2);
    EXPECT_EQ(g, 2);
}

TEST_F(SpawnTest, ReverseAndCloneOfPaddedParts)
{
    Node* node = makeNode(Vec2(10, 0));
    auto* spawn = Spawn::create(MoveBy::create(1.0f, Vec2(10, 0)), MoveBy::create(2.0f, Vec2(0, 20)),
        MoveBy::create(0.5f, Vec2(1, 1)), nullptr);
    EXPECT_EQ(spawn->getDuration(), 2.0f);
    Spawn* copy = spawn->clone();
    trace(copy, node, 0.25f, [] { return 0.0f; });
    // The clone moves the node by the sum of all three parts: x 10 + 10 + 1 = 21, y 0 + 20 + 1 =
    // 21.
    EXPECT_THAT(node->getPositionX(), FloatEq(21.0f));
    EXPECT_THAT(node->getPositionY(), FloatEq(21.0f));
    // The reverse undoes every part and brings the node back to its start at (10, 0).
    trace(spawn->reverse(), node, 0.25f, [] { return 0.0f; });
    EXPECT_THAT(node->getPositionX(), FloatEq(10.0f));
    EXPECT_THAT(node->getPositionY(), FloatEq(0.0f));
}

} // namespace
