/*
 * Tests dzPherrisWheel against the arena background sheet that the fixture loads in SetUp. The
 * first test checks the node tree right after create: a rim-and-spoke node, a cabin node and the
 * stand sprite, with twelve cabins and spokes set 30° apart. The second test steps update for a
 * full turn and checks that the rotation moves in fixed increments and that the cabins stay
 * upright. The third test destroys the sprite frame cache first, so every frame lookup fails and
 * the wheel is built without pieces.
 */
#include "game/arena/background/dzPherrisWheel.h"

#include "tests/game/arena/background/SceneryTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SameValue.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class PherrisWheelTest : public tvtest::SceneryTest {
protected:
    void SetUp() override
    {
        tvtest::SceneryTest::SetUp();
        // The sheet is loaded after the base SetUp so that the frame names used by the tests can
        // be found.
        loadSheet("spritesheets/backgrounds/TVL_background_arena_1.plist");
    }
};

} // namespace

TEST_F(PherrisWheelTest, RimAndSpokesTurnTogetherBehindTwelveHangingCabinsAndTheStandInFront)
{
    dzPherrisWheel* wheel = dzPherrisWheel::create();
    ASSERT_NE(wheel, nullptr);
    // Child order is checked from back to front: wheelNode, then cabinNode, then the stand last so
    // it sits in front.
    ASSERT_EQ(wheel->getChildrenCount(), 3);
    EXPECT_EQ(wheel->getChildren().at(0), wheel->wheelNode);
    EXPECT_EQ(wheel->getChildren().at(1), wheel->cabinNode);
    engine::Node* stand = wheel->getChildren().at(2);
    EXPECT_TRUE(shows(stand, "TVL_pherrisWheel_stand.png"));
    EXPECT_TRUE(tvtest::same(stand->getAnchorPoint(), engine::Vec2(0.5f, 1.0f)));
    // With the anchor at its top centre, the stand hangs down from a point 6 units above the
    // wheel's centre.
    EXPECT_TRUE(tvtest::same(stand->getPosition(), engine::Vec2(0.0f, 6.0f)));

    // Thirteen children: the circle sprite at index 0, then one spoke per cabin from index 1 on.
    ASSERT_EQ(wheel->wheelNode->getChildrenCount(), 13);
    EXPECT_TRUE(shows(wheel->wheelNode->getChildren().at(0), "TVL_pherrisWheel_circle.png"));
    ASSERT_EQ(wheel->cabinNode->getChildrenCount(), 12);
    for (int index = 0; index < 12; ++index) {
        const engine::Node* cabin = wheel->cabinNode->getChildren().at(index);
        const engine::Node* spoke = wheel->wheelNode->getChildren().at(index + 1);
        // Cabin i sits at i × 30° on a radius of 55. For example, index 3 gives 90°, about (0,
        // 55), and index 6 gives 180°, about (−55, 0); the 1e-3 tolerance absorbs the rounding of
        // pi.
        const float radians = static_cast<float>(index) * 30.0f * 3.14159265f / 180.0f;
        EXPECT_TRUE(shows(cabin, "TVL_pherrisWheel_cabin.png"));
        EXPECT_TRUE(tvtest::same(cabin->getAnchorPoint(), engine::Vec2(0.5f, 1.0f)));
        EXPECT_NEAR(cabin->getPositionX(), 55.0f * std::cos(radians), 1e-3f);
        EXPECT_NEAR(cabin->getPositionY(), 55.0f * std::sin(radians), 1e-3f);
        EXPECT_TRUE(shows(spoke, "TVL_pherrisWheel_line.png"));
        EXPECT_FLOAT_EQ(spoke->getRotation(), static_cast<float>(index) * 30.0f);
        // A spoke reaches the rim where the cabins hang.
        EXPECT_FLOAT_EQ(spoke->getContentSize().width, dzPherrisWheel::kRadius);
    }
}

TEST_F(PherrisWheelTest, TurnsClockwiseInFifthDegreeStepsNeverBackAndKeepsTheCabinsUpright)
{
    dzPherrisWheel* wheel = dzPherrisWheel::create();
    // shown holds the rotation seen at the previous step, so each step's advance can be measured.
    float shown = 0.0f;
    int standing = 0;
    // One turn takes 90 s.
    for (int step = 1; step <= 90 * 60; ++step) {
        wheel->update(kStep);
        const float now = wheel->wheelNode->getRotation();
        const float advance = now - shown;
        // Each step either holds still or moves exactly 0.2°, so a backward or larger move fails
        // at once.
        ASSERT_TRUE(std::fabs(advance) < 1e-3f || std::fabs(advance - 0.2f) < 1e-3f)
            << "step " << step << " moved " << advance;
        standing += advance < 1e-3f ? 1 : 0;
        shown = now;
        // The cabin node turns with the wheel while each cabin turns by −now, so a cabin's net
        // rotation stays zero.
        ASSERT_FLOAT_EQ(wheel->cabinNode->getRotation(), now);
        for (engine::Node* cabin : wheel->cabinNode->getChildren()) {
            ASSERT_FLOAT_EQ(cabin->getRotation(), -now);
        }
    }
    // With an angle of a third per step the wheel stands still two steps in three.
    EXPECT_NEAR(standing, 90 * 60 * 2 / 3, 2);
    // 5400 steps with one move in three gives 1800 moves of 0.2°, which is 360°; the 0.21
    // tolerance allows one move more or less.
    EXPECT_NEAR(shown, 360.0f, 0.21f);
}

TEST_F(PherrisWheelTest, MissingFramesLeaveTheirPiecesOut)
{
    // Destroying the cache drops the loaded sheet, so no frame can be found.
    engine::SpriteFrameCache::destroyInstance();
    tvtest::LogCapture log;
    dzPherrisWheel* wheel = dzPherrisWheel::create();
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->wheelNode->getChildrenCount(), 0);
    EXPECT_EQ(wheel->cabinNode->getChildrenCount(), 0);
    // Each of the twelve cabins logs its own failed lookup.
    EXPECT_EQ(log.count("TVL_pherrisWheel_cabin.png"), 12);
    // update must still run on the empty nodes.
    wheel->update(kStep);
}
