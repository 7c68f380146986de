/*
 * Tests dzScreenEffects, which shakes a stage node around its base position and shows a
 * full-window flash sprite. SetUp seeds dzRandom and places the stage at its base before init, so
 * shakes repeat exactly and init records that base. The helpers set the shake fields directly,
 * step update at 1/60 s, and record either the stage's offset from base or the steps in which the
 * flash is visible. The last test renders frames and samples pixels to check what the flash
 * covers.
 */
#include "game/arena/effects/dzScreenEffects.h"

#include "engine/scenegraph/Sprite.h"
#include "game/app/dzRandom.h"
#include "tests/game/arena/ArenaResourceTest.h"

#include "tests/support/SameValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using engine::Vec2;

constexpr float kStep = 1.0f / 60.0f;

class ScreenEffectsTest : public tvtest::ArenaResourceTest {
protected:
    void SetUp() override
    {
        ArenaResourceTest::SetUp();
        dzRandom::seed(7);
        stage = engine::Node::create();
        // init reads the stage's position as basePosition, so the position must be set before
        // init.
        stage->setPosition(base);
        _scene->addChild(stage);
        ASSERT_TRUE(effects.init(stage));
    }

    void shake(float duration, int32_t amplitude)
    {
        // Resetting elapsed to zero on both axes starts a fresh shake.
        effects.shakeDurationX = effects.shakeDurationY = duration;
        effects.shakeElapsedX = effects.shakeElapsedY = 0.0f;
        effects.shakeAmplitudeX = effects.shakeAmplitudeY = amplitude;
    }

    // The stage's offsets from its base over the steps.
    std::vector<Vec2> run(int steps)
    {
        std::vector<Vec2> offsets;
        for (int i = 0; i < steps; ++i) {
            effects.update(kStep);
            // An offset of zero means the stage is exactly at its base.
            offsets.push_back(stage->getPosition() - base);
        }
        return offsets;
    }

    // The steps in which the flash sprite shows.
    std::vector<int> flashSteps(int steps)
    {
        std::vector<int> shown;
        for (int i = 0; i < steps; ++i) {
            effects.update(kStep);
            if (effects.flashSprite->isVisible()) {
                shown.push_back(i);
            }
        }
        return shown;
    }

    const Vec2 base = Vec2(12, -7);
    engine::Node* stage = nullptr;
    dzScreenEffects effects;
};

TEST_F(ScreenEffectsTest, InitTakesTheBaseAndAddsATransparentFlashOnTop)
{
    EXPECT_EQ(effects.scene, stage);
    EXPECT_TRUE(tvtest::same(effects.basePosition, base));
    ASSERT_NE(effects.flashSprite, nullptr);
    EXPECT_EQ(effects.flashSprite->getParent(), stage);
    // The high z-order keeps the flash above other stage children; zero opacity hides it until
    // flash is called.
    EXPECT_EQ(effects.flashSprite->getLocalZOrder(), 9999);
    EXPECT_EQ(effects.flashSprite->getOpacity(), 0);
    // The scale of 1000 lets the sprite cover the window, which TheFlashCoversTheWindowForItsStep
    // checks in pixels.
    EXPECT_EQ(effects.flashSprite->getScaleX(), 1000.0f);
    EXPECT_TRUE(tvtest::same(effects.flashSprite->getPosition(), Vec2(569, 320)));
    EXPECT_EQ(effects.shakeAmplitudeX, 10);
    EXPECT_TRUE(effects.enabled);
}

TEST_F(ScreenEffectsTest, AShakeStaysWithinHalfItsAmplitudeAndEndsAtTheBase)
{
    // A 0.6 s shake lasts 36 steps of 1/60 s; an amplitude of 20 keeps offsets within ±10.
    shake(0.6f, 20);
    const std::vector<Vec2> offsets = run(60);
    float largest = 0.0f;
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        SCOPED_TRACE(i);
        for (float offset : { offsets[i].x, offsets[i].y }) {
            EXPECT_GE(offset, -10.0f);
            EXPECT_LE(offset, 10.0f);
            // Offsets are whole numbers.
            EXPECT_EQ(offset, std::trunc(offset));
            largest = std::max(largest, std::abs(offset));
        }
        // From index 37 on, the stage must be back at base; index 36 is not checked.
        if (i >= 37) {
            EXPECT_TRUE(tvtest::same(offsets[i], Vec2::ZERO));
        }
    }
    // At least one offset reaches 5, so the shake is not trivially small.
    EXPECT_GE(largest, 5.0f);
    // The early steps shake harder than the late ones.
    float early = 0.0f;
    float late = 0.0f;
    for (int i = 0; i < 10; ++i) {
        early += std::abs(offsets[i].x) + std::abs(offsets[i].y);
        // Steps 26 to 35 are the last ten of the 36-step shake.
        late += std::abs(offsets[26 + i].x) + std::abs(offsets[26 + i].y);
    }
    EXPECT_GT(early, late);
}

TEST_F(ScreenEffectsTest, TheSameSeedShakesTheSameWay)
{
    shake(0.6f, 20);
    const std::vector<Vec2> first = run(36);
    dzRandom::seed(7);
    shake(0.6f, 20);
    EXPECT_TRUE(tvtest::same(run(36), first));
}

TEST_F(ScreenEffectsTest, AShakeOnOneAxisLeavesTheOtherAtItsBase)
{
    // Only the Y axis is given a shake; X keeps its values from init.
    effects.shakeDurationY = 0.6f;
    effects.shakeElapsedY = 0.0f;
    effects.shakeAmplitudeY = 20;
    for (const Vec2& offset : run(36)) {
        EXPECT_EQ(offset.x, 0.0f);
    }
}

TEST_F(ScreenEffectsTest, FlashesShowForWholeSteps)
{
    struct Case {
        float duration;
        std::vector<int> shown;
    };
    // A 0.001 s flash, shorter than a step, still shows in step 0. A 1/30 s flash covers two
    // steps, 0 and 1. A zero duration shows in no step, even though opacity is set to 255.
    const Case cases[] = { { 0.001f, { 0 } }, { 1.0f / 30.0f, { 0, 1 } }, { 0.0f, {} } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        effects.flash(c.duration, engine::Color3B(255, 255, 255));
        EXPECT_EQ(effects.flashSprite->getOpacity(), 255);
        // Six steps give each flash time to end before the next case starts.
        EXPECT_EQ(flashSteps(6), c.shown);
    }
    effects.flash(0.001f, engine::Color3B(255, 0, 0));
    EXPECT_TRUE(tvtest::same(effects.flashSprite->getColor(), engine::Color3B(255, 0, 0)));
}

TEST_F(ScreenEffectsTest, DisabledEffectsNeverMoveTheSceneNorFlash)
{
    effects.enabled = false;
    shake(0.6f, 20);
    effects.flash(0.5f, engine::Color3B(255, 255, 255));
    stage->setPosition(Vec2(300, 300));
    EXPECT_TRUE(flashSteps(40).empty());
    for (const Vec2& offset : run(40)) {
        EXPECT_TRUE(tvtest::same(offset, Vec2::ZERO));
    }
}

TEST_F(ScreenEffectsTest, TheFlashCoversTheWindowForItsStep)
{
    effects.flash(0.001f, engine::Color3B(255, 0, 0));
    effects.update(kStep);
    // The two samples lie near opposite corners of a 960 × 640 window.
    frame();
    EXPECT_TRUE(tvtest::near(tvtest::pixelAt(100, 20), tvtest::Rgba { 255, 0, 0, 255 }));
    EXPECT_TRUE(tvtest::near(tvtest::pixelAt(940, 620), tvtest::Rgba { 255, 0, 0, 255 }));
    // After one more step the single-step flash has ended.
    effects.update(kStep);
    frame();
    EXPECT_FALSE(tvtest::near(tvtest::pixelAt(100, 20), tvtest::Rgba { 255, 0, 0, 255 }));
}

} // namespace
