#include "game/arena/background/dzBird.h"

#include "tests/game/arena/background/SceneryTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SameValue.h"

#include <gtest/gtest.h>

namespace {

// The bird frame is 12 x 8, so a cell is 22 x 18 and the flock 132 x 54.
constexpr float kCellWidth = 22.0f;
constexpr float kCellHeight = 18.0f;
constexpr float kFlockWidth = 6 * kCellWidth;

class BirdTest : public tvtest::SceneryTest {
protected:
    void SetUp() override
    {
        tvtest::SceneryTest::SetUp();
        loadSheet("spritesheets/backgrounds/TVL_background_arena_1.plist");
    }

    int visibleBirds(dzBird* flock) const
    {
        int visible = 0;
        for (engine::Node* bird : flock->getChildren()) {
            visible += bird->isVisible() ? 1 : 0;
        }
        return visible;
    }
};

} // namespace

TEST_F(BirdTest, EighteenBirdsInCellsOfTheFrameSizeAddedColumnByColumn)
{
    // Offsets: the first bird (-5, 4), every other one none.
    draws = { 0, 9 };
    fallback = 5;
    dzBird* flock = dzBird::create();
    ASSERT_NE(flock, nullptr);
    EXPECT_TRUE(tvtest::same(flock->getContentSize(), engine::Size(kFlockWidth, 3 * kCellHeight)));
    ASSERT_EQ(flock->getChildrenCount(), 18);
    EXPECT_TRUE(tvtest::same(flock->getChildren().at(0)->getPosition(),
        engine::Vec2(-3 * kCellWidth - 5.0f, -1.5f * kCellHeight + 4.0f)));
    // The second bird sits above the first, the fourth starts the next column.
    EXPECT_TRUE(tvtest::same(
        flock->getChildren().at(1)->getPosition(), engine::Vec2(-3 * kCellWidth, -0.5f * kCellHeight)));
    EXPECT_TRUE(tvtest::same(
        flock->getChildren().at(3)->getPosition(), engine::Vec2(-2 * kCellWidth, -1.5f * kCellHeight)));
    for (engine::Node* bird : flock->getChildren()) {
        EXPECT_TRUE(shows(bird, "TVL_birds_01.png"));
        // Every bird flaps.
        EXPECT_EQ(bird->getNumberOfRunningActions(), 1);
    }
}

TEST_F(BirdTest, TheFirstCrossingStartsWhereInitPutTheFlockAndLaterOnesBeyondTheLeftEdge)
{
    draws.assign(36, 5);
    // y 17, x 100 - 240; every bird odd: none shows; 30 s across.
    draws.insert(draws.end(), { 17, 100 });
    draws.insert(draws.end(), 18, 1);
    draws.push_back(0);
    // The second crossing: every bird shows, at height 29, 31 s across.
    draws.insert(draws.end(), 18, 2);
    draws.insert(draws.end(), { 29, 1 });
    dzBird* flock = dzBird::create();
    _scene->addChild(flock);
    EXPECT_FALSE(flock->firstFlight);
    EXPECT_TRUE(tvtest::same(flock->getPosition(), engine::Vec2(-140.0f, 17.0f)));
    EXPECT_EQ(visibleBirds(flock), 0);

    // 380 units to the right edge, then half a flock and 10 more, in 30 s.
    const float end = 240.0f + kFlockWidth / 2 + 10.0f;
    stepActions(15.0f);
    EXPECT_NEAR(flock->getPositionX(), (-140.0f + end) / 2, 0.5f);
    stepActions(15.0f - kStep);
    EXPECT_NEAR(flock->getPositionX(), end, 1.0f);
    stepActions(3 * kStep);
    EXPECT_EQ(visibleBirds(flock), 18);
    // Wholly beyond the left edge, 10 units off.
    EXPECT_NEAR(flock->getPositionX(), -240.0f - kFlockWidth - 10.0f, 1.0f);
    EXPECT_FLOAT_EQ(flock->getPositionY(), 29.0f);
    // 698 units in 31 s: half a second before the end it is 11.3 short of it.
    stepActions(30.5f);
    EXPECT_NEAR(flock->getPositionX(), end - 698.0f / 31.0f / 2, 1.0f);
    flock->removeFromParent();
}

TEST_F(BirdTest, WithoutTheBirdFrameTheFlockIsEmptyAndSaysSo)
{
    engine::SpriteFrameCache::destroyInstance();
    tvtest::LogCapture log;
    dzBird* flock = dzBird::create();
    ASSERT_NE(flock, nullptr);
    EXPECT_EQ(flock->getChildrenCount(), 0);
    EXPECT_EQ(log.count("TVL_birds_01.png"), 1);
}
