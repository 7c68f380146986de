#include "game/arena/nodes/dzWaterDrupNode.h"

#include "engine/rendering/BlendFunc.h"
#include "engine/rendering/GLProgram.h"
#include "engine/rendering/GLProgramCache.h"
#include "engine/scenegraph/LayerColor.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/SpriteFrameCache.h"
#include "tests/game/arena/ArenaResourceTest.h"
#include "tests/support/Contrast.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Palette.h"

#include "tests/support/SameValue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using engine::Vec2;

const tvtest::Rgba kWhite { 255, 255, 255, 255 };

class WaterDrupNodeTest : public tvtest::ArenaResourceTest {
protected:
    // The program the game registers at start-up.
    static void registerThreshold()
    {
        auto* program = new engine::GLProgram();
        ASSERT_TRUE(program->initWithFilenames("shaders/Threshold.vsh", "shaders/Threshold.fsh"));
        ASSERT_TRUE(program->link());
        program->updateUniforms();
        engine::GLProgramCache::getInstance()->addGLProgram(program, dzWaterDrupNode::kProgramKey);
        program->release();
    }

    // A soft drop: 40 x 40 white at the given premultiplied alpha.
    engine::Sprite* addDrop(dzWaterDrupNode* water, unsigned char alpha, const Vec2& screen)
    {
        auto* texture = tvtest::makeTexture(std::vector<unsigned char>(40 * 40 * 4, alpha), 40, 40);
        engine::Sprite* drop = engine::Sprite::createWithTexture(texture);
        texture->release();
        drop->setBlendFunc(engine::BlendFunc::ALPHA_PREMULTIPLIED);
        // The node sits at the window's middle: the layer's origin is 44 points left of the window's.
        drop->setPosition(screen + Vec2(44, 0));
        water->dropLayer->addChild(drop);
        return drop;
    }

    dzWaterDrupNode* addWater()
    {
        dzWaterDrupNode* water = dzWaterDrupNode::create();
        EXPECT_NE(water, nullptr);
        water->setPosition(Vec2(480, 320));
        water->setAutoDraw(true);
        _scene->addChild(water);
        return water;
    }
};

TEST_F(WaterDrupNodeTest, IsAnArenaSizedTargetWithTheDropLayerAndTheThresholdProgram)
{
    registerThreshold();
    dzWaterDrupNode* water = addWater();
    EXPECT_TRUE(tvtest::same(water->getSprite()->getContentSize(), engine::Size(960, 640)));
    EXPECT_EQ(water->getSprite()->getTexture()->getPixelFormat(), engine::Texture2D::PixelFormat::RGBA8888);
    ASSERT_NE(water->dropLayer, nullptr);
    EXPECT_EQ(water->dropLayer->getParent(), water);
    EXPECT_TRUE(tvtest::same(water->dropLayer->getPosition(), Vec2(-524, -320)));
    EXPECT_EQ(water->getClearColor().a, 0.0f);
    EXPECT_EQ(water->getSprite()->getGLProgram(),
        engine::GLProgramCache::getInstance()->getGLProgram(dzWaterDrupNode::kProgramKey));
}

// Lone faint drops vanish, overlapping ones merge into water (its foam edge
// from a quarter on), a dense drop is solid on its own; without the program
// everything shows as drawn.
TEST_F(WaterDrupNodeTest, OnlyDropsThatAddUpPastAQuarterReachTheScreen)
{
    struct Case {
        bool registered;
        bool loneShows;
    };
    // Unregistered first: the director's start leaves the cache without game programs.
    for (const Case& c : { Case { false, true }, Case { true, false } }) {
        SCOPED_TRACE(c.registered);
        if (c.registered) {
            registerThreshold();
        }
        tvtest::LogCapture log;
        dzWaterDrupNode* water = addWater();
        EXPECT_EQ(log.count("no program 'dzThresholdShaderProgram'"), c.registered ? 0 : 1);
        addDrop(water, 51, Vec2(300, 320));
        addDrop(water, 51, Vec2(330, 320));
        addDrop(water, 204, Vec2(600, 320));
        // The output shows what was drawn into the texture in the frame before.
        frame();
        frame();
        EXPECT_EQ(!tvtest::near(tvtest::pixelAt(290, 320), tvtest::Rgba { 0, 0, 0, 255 }, 8), c.loneShows);
        if (c.registered) {
            EXPECT_TRUE(tvtest::near(tvtest::pixelAt(315, 320), kWhite, 8));
            EXPECT_TRUE(tvtest::near(tvtest::pixelAt(600, 320), kWhite, 8));
        }
        EXPECT_TRUE(tvtest::near(tvtest::pixelAt(450, 320), tvtest::Rgba { 0, 0, 0, 255 }, 8));
        water->removeFromParent();
    }
}

// A hidden or empty drop layer costs no drawing at all; when drops come back
// the target is redrawn before it shows, so the drops of an earlier spell
// never flash up for a frame.
TEST_F(WaterDrupNodeTest, DrawsNothingWithoutDropsAndNeverShowsAnEarlierSpell)
{
    registerThreshold();
    dzWaterDrupNode* water = addWater();
    frame();
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    EXPECT_EQ(renderer->getDrawnBatches(), 0);

    engine::Sprite* first = addDrop(water, 204, Vec2(300, 320));
    frame();
    frame();
    EXPECT_TRUE(tvtest::near(tvtest::pixelAt(300, 320), kWhite, 8));

    water->dropLayer->setVisible(false);
    frame();
    EXPECT_EQ(renderer->getDrawnBatches(), 0);
    EXPECT_TRUE(tvtest::near(tvtest::pixelAt(300, 320), tvtest::Rgba { 0, 0, 0, 255 }, 8));

    first->removeFromParent();
    water->dropLayer->setVisible(true);
    frame();
    EXPECT_EQ(renderer->getDrawnBatches(), 0);
    addDrop(water, 204, Vec2(600, 320));
    frame();
    EXPECT_TRUE(tvtest::near(tvtest::pixelAt(300, 320), tvtest::Rgba { 0, 0, 0, 255 }, 8));
    frame();
    EXPECT_TRUE(tvtest::near(tvtest::pixelAt(300, 320), tvtest::Rgba { 0, 0, 0, 255 }, 8));
    EXPECT_TRUE(tvtest::near(tvtest::pixelAt(600, 320), kWhite, 8));
}

// The cannon's drops as they fall at full speed (the game's frame and colour,
// twice their size, a step's fall of 700 points a second apart) merge into one
// unbroken stream whose edge stands 3:1 against each arena's sky.
TEST_F(WaterDrupNodeTest, FallingDropsMergeIntoAStreamThatReadsOnEveryArenasSky)
{
    registerThreshold();
    ASSERT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("TVL_waterdrup2.png"), nullptr);
    constexpr int kColumn = 400;
    constexpr float kTop = 500.0f;
    constexpr float kBottom = 200.0f;
    for (const tvtest::Rgba& sky :
        { tvtest::rgba(resgen::kSky), tvtest::rgba(resgen::kDusk), tvtest::rgba(resgen::kValley) }) {
        SCOPED_TRACE(
            "sky " + std::to_string(sky[0]) + "," + std::to_string(sky[1]) + "," + std::to_string(sky[2]));
        engine::LayerColor* backdrop
            = engine::LayerColor::create(engine::Color4B(sky[0], sky[1], sky[2], 255));
        _scene->addChild(backdrop, -1);
        dzWaterDrupNode* water = addWater();
        float lastDrop = kBottom;
        for (float y = kBottom; y <= kTop; y += 700.0f / 60.0f) {
            lastDrop = y;
            engine::Sprite* drop = engine::Sprite::createWithSpriteFrameName("TVL_waterdrup2.png");
            drop->setColor(engine::Color3B(91, 117, 230));
            drop->setAnchorPoint(Vec2(0.54f, 0.54f));
            drop->setScale(2.0f);
            drop->setPosition(Vec2(kColumn + 44.0f, y));
            water->dropLayer->addChild(drop);
        }
        frame();
        frame();
        int gaps = 0;
        for (int y = static_cast<int>(kBottom); y <= static_cast<int>(lastDrop); ++y) {
            gaps += tvtest::near(tvtest::pixelAt(kColumn, y), sky, 8) ? 1 : 0;
        }
        EXPECT_EQ(gaps, 0) << "rows of the stream's middle where the sky shows";
        // Across the stream, every few rows: its width, and its edges against the sky.
        for (int y = static_cast<int>(kBottom) + 10; y < static_cast<int>(lastDrop) - 10; y += 7) {
            int left = kColumn;
            while (left > kColumn - 30 && !tvtest::near(tvtest::pixelAt(left - 1, y), sky, 8)) {
                --left;
            }
            int right = kColumn;
            while (right < kColumn + 30 && !tvtest::near(tvtest::pixelAt(right + 1, y), sky, 8)) {
                ++right;
            }
            EXPECT_GE(right - left + 1, 6) << "the stream's width at row " << y;
            for (const int edge : { left, right }) {
                const tvtest::Rgba seen = tvtest::pixelAt(edge, y);
                EXPECT_GE(tvtest::contrastRatio(seen, sky), 3.0)
                    << "at " << edge << "," << y << ": " << int(seen[0]) << "," << int(seen[1]) << ","
                    << int(seen[2]);
            }
        }
        water->removeFromParent();
        backdrop->removeFromParent();
    }
}

} // namespace
