/*
 * Tests the first arena's scenery: where its four corner gears, wheel, balloon and eight flags
 * sit, how the gears of a rail turn when a carrier arrives on it, and that update hands its step
 * to the wheel and balloon. SetUp builds a fresh dzBackgroundArenaOne only after SceneryTest has
 * reset the services and run the scene's first frame, so its actions can run, and puts it on
 * stage. TearDown takes it off before the base restores the game setup. Gear angles are always
 * read top left, top right, bottom left, bottom right, and compared within 0.01.
 */
#include "game/arena/background/dzBackgroundArenaOne.h"

#include "engine/events/EventDispatcher.h"
#include "engine/scenegraph/Sprite.h"
#include "game/arena/background/dzBalloonBg.h"
#include "game/arena/background/dzPherrisWheel.h"
#include "game/arena/traps/dzTrap.h"
#include "tests/game/arena/background/SceneryTestSupport.h"
#include "tests/support/SameValue.h"

#include <gtest/gtest.h>

#include <array>

namespace {

class ArenaOneTest : public tvtest::SceneryTest {
protected:
    void SetUp() override
    {
        tvtest::SceneryTest::SetUp();
        background = dzBackgroundArenaOne::create();
        ASSERT_NE(background, nullptr);
        // Off stage the background has no event listeners (see the plain background test), so
        // carrierArrives would turn nothing.
        _scene->addChild(background);
    }

    void TearDown() override
    {
        // Leaves the stage while the services it was built with are still in place; the base
        // tear-down resets them next.
        background->removeFromParent();
        tvtest::SceneryTest::TearDown();
    }

    // Top left, top right, bottom left, bottom right.
    std::array<float, 4> gearAngles() const
    {
        return { background->gearTopLeft->getRotation(), background->gearTopRight->getRotation(),
            background->gearBottomLeft->getRotation(), background->gearBottomRight->getRotation() };
    }

    static void expectAngles(const std::array<float, 4>& actual, const std::array<float, 4>& expected)
    {
        for (std::size_t gear = 0; gear < 4; ++gear) {
            // The gear index in the message tells which corner failed.
            EXPECT_NEAR(actual[gear], expected[gear], 0.01f) << "gear " << gear;
        }
    }

    dzBackgroundArenaOne* background = nullptr;
};

} // namespace

TEST_F(ArenaOneTest, TheGearsSitInTheCornersAndTheWheelAndBalloonWhereTheyBelong)
{
    const std::array<engine::Sprite*, 4> gears { background->gearTopLeft, background->gearTopRight,
        background->gearBottomLeft, background->gearBottomRight };
    const std::array<engine::Vec2, 4> corners { engine::Vec2(-240.0f, 160.0f), engine::Vec2(240.0f, 160.0f),
        engine::Vec2(-240.0f, -160.0f), engine::Vec2(240.0f, -160.0f) };
    for (std::size_t gear = 0; gear < 4; ++gear) {
        ASSERT_NE(gears[gear], nullptr);
        EXPECT_TRUE(shows(gears[gear], "TVL_gear.png"));
        EXPECT_TRUE(tvtest::same(gears[gear]->getPosition(), corners[gear]));
    }
    ASSERT_NE(background->wheel, nullptr);
    EXPECT_TRUE(tvtest::same(background->wheel->getPosition(), engine::Vec2(209.0f, -26.0f)));
    ASSERT_NE(background->balloon, nullptr);
    EXPECT_TRUE(tvtest::same(background->balloon->getPosition(), engine::Vec2(-100.0f, -70.0f)));
    int flags = 0;
    for (engine::Node* child : background->getChildren()) {
        if (shows(child, "TVL_Flag_Yellow_Day01.png") || shows(child, "TVL_Flag_Green_Day02.png")) {
            ++flags;
            EXPECT_EQ(child->getNumberOfRunningActions(), 1);
        }
    }
    // Every flag runs exactly one action, so one stopped or doubled animation fails the test.
    EXPECT_EQ(flags, 8);
}

TEST_F(ArenaOneTest, ACarrierTurnsOnlyTheGearsOfItsRailByNinetyDegreesInHalfASecond)
{
    struct Case {
        bool bottom;
        std::array<float, 4> angles;
    };
    // Both cases run on the same background, so the top gears are already at 90 and -90 when the
    // bottom case starts, and only the bottom pair should move then.
    for (const Case& rail :
        { Case { false, { 90.0f, -90.0f, 0.0f, 0.0f } }, Case { true, { 90.0f, -90.0f, -90.0f, 90.0f } } }) {
        SCOPED_TRACE(rail.bottom ? "bottom" : "top");
        carrierArrives(rail.bottom);
        // The extra step only starts the turn's clock; after it, 0.25 s at 180 degrees per second
        // is 45 degrees.
        stepActions(0.25f + kStep);
        // Halfway at 180 degrees per second.
        const std::array<float, 4> half = gearAngles();
        stepActions(0.25f);
        expectAngles(gearAngles(), rail.angles);
        // Half a second more shows the turn has stopped at 90 rather than kept going.
        stepActions(0.5f);
        expectAngles(gearAngles(), rail.angles);
        // Only the gear of the rail just served is checked at the halfway mark: top left for the
        // top rail, bottom left for the bottom one.
        const std::size_t turned = rail.bottom ? 2 : 0;
        EXPECT_NEAR(std::fabs(half[turned]), std::fabs(rail.angles[turned]) / 2, 0.01f);
    }
}

TEST_F(ArenaOneTest, ASecondArrivalStopsTheTurnInProgressShortOfHalfARound)
{
    carrierArrives(false);
    stepActions(0.25f + kStep);
    carrierArrives(false);
    stepActions(1.0f);
    // The first turn is at 45 degrees when the second carrier comes; a fresh 90-degree turn from
    // there ends at 135, not at the 180 two whole turns would give.
    expectAngles(gearAngles(), { 135.0f, -135.0f, 0.0f, 0.0f });
}

TEST_F(ArenaOneTest, UpdatePassesTheStepToTheWheelAndTheBalloon)
{
    for (int step = 0; step < 3; ++step) {
        background->update(kStep);
    }
    EXPECT_NEAR(background->wheel->angle, 1.0f, 1e-4f);
    // Three steps of 1/60 s make 0.05 s, and a wheel angle of 1.0 after that is 20 per second.
    EXPECT_NEAR(background->balloon->clock, 3 * kStep, 1e-6f);
    EXPECT_GT(background->balloon->getPositionY(), -70.0f);
}
