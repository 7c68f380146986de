#include "game/arena/background/dzLoopingSprite.h"

#include "engine/scenegraph/Sprite.h"
#include "game/arena/background/dzBackground.h"
#include "tests/game/arena/background/SceneryTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SameValue.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr const char* kClouds = "TVL_arena_one_clouds.png";

// Opens the background's strip loop to the test.
class StripHost : public dzBackground {
public:
    static StripHost* create()
    {
        auto* host = new StripHost();
        host->init();
        host->autorelease();
        return host;
    }
    using dzBackground::addLoopingLayer;
};

class LoopingSpriteTest : public tvtest::SceneryTest {
protected:
    void SetUp() override
    {
        tvtest::SceneryTest::SetUp();
        loadSheet("spritesheets/backgrounds/TVL_background_arena_1.plist");
    }
};

} // namespace

TEST_F(LoopingSpriteTest, TwoCopiesOfTheFrameSideBySideShareOneOpacity)
{
    dzLoopingSprite* strip = dzLoopingSprite::create(kClouds);
    ASSERT_NE(strip, nullptr);
    // The strip travels the width of its frame.
    EXPECT_FLOAT_EQ(strip->tileWidth(), 569.0f);
    EXPECT_EQ(strip->getChildrenCount(), 2);
    EXPECT_TRUE(tvtest::same(strip->leftCopy->getAnchorPoint(), engine::Vec2(0.0f, 0.0f)));
    EXPECT_TRUE(tvtest::same(strip->rightCopy->getAnchorPoint(), engine::Vec2(0.0f, 0.0f)));
    EXPECT_TRUE(tvtest::same(strip->leftCopy->getPosition(), engine::Vec2(0.0f, 0.0f)));
    // Half a unit over the first copy hides the seam.
    EXPECT_TRUE(tvtest::same(strip->rightCopy->getPosition(), engine::Vec2(568.5f, 0.0f)));

    strip->setOpacity(60);
    EXPECT_EQ(strip->leftCopy->getOpacity(), 60);
    EXPECT_EQ(strip->rightCopy->getOpacity(), 60);
    EXPECT_EQ(strip->getOpacity(), 255);
}

TEST_F(LoopingSpriteTest, AMissingFrameGivesNoStripAndSaysWhich)
{
    tvtest::LogCapture log;
    EXPECT_EQ(dzLoopingSprite::create("TVL_no_such_clouds.png"), nullptr);
    EXPECT_EQ(log.count("TVL_no_such_clouds.png"), 2);
}

TEST_F(LoopingSpriteTest, AStripComesBackToItsStartAfterItsPeriodWithoutAJump)
{
    struct Case {
        bool leftward;
        float period;
        float startX;
    };
    for (const Case& loop : { Case { true, 2.0f, -240.0f }, Case { false, 3.0f, -240.0f - 569.0f } }) {
        SCOPED_TRACE(loop.leftward ? "leftward" : "rightward");
        StripHost* host = StripHost::create();
        _scene->addChild(host);
        dzLoopingSprite* strip = host->addLoopingLayer(kClouds, -160.0f, loop.period, loop.leftward);
        ASSERT_NE(strip, nullptr);
        EXPECT_TRUE(tvtest::same(strip->getPosition(), engine::Vec2(loop.startX, -160.0f)));

        // What shows is the position modulo one tile: it must move by one
        // step's travel every step, also where the loop starts over.
        // The loop's first step starts its clock.
        stepActions(kStep);
        const float perStep = 569.0f / loop.period * kStep;
        auto phase = [](float x) { return std::fmod(x + 240.0f + 2 * 569.0f, 569.0f); };
        float before = phase(strip->getPositionX());
        for (int step = 0; step < static_cast<int>(std::lround(loop.period / kStep)); ++step) {
            stepActions(kStep);
            const float now = phase(strip->getPositionX());
            float moved = std::fabs(now - before);
            moved = std::min(moved, 569.0f - moved);
            EXPECT_NEAR(moved, perStep, 0.05f) << "step " << step;
            before = now;
            EXPECT_FLOAT_EQ(strip->getPositionY(), -160.0f);
        }
        // Back where it started, or one tile on, which shows the same.
        const float offset = std::fabs(strip->getPositionX() - loop.startX);
        EXPECT_NEAR(std::min(offset, std::fabs(offset - 569.0f)), 0.0f, 0.05f);
        host->removeFromParent();
    }
}
