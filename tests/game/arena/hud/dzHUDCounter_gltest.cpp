/*
 * Exercises dzHUDCounter: the dotted number text with its affix, skipped label writes for
 * unchanged text, and the label's layout beside the icon for each side. It also covers nearest
 * sampling of the icon and font pages, init failures that log the missing asset, and a drawn frame
 * read back from the window. Each counter is added to the scene by makeCounter, so the fixture's
 * scene owns it.
 */
#include "game/arena/hud/dzHUDCounter.h"

#include "engine/rendering/text/FontAtlas.h"
#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/Sprite.h"
#include "tests/game/arena/ArenaResourceTest.h"
#include "tests/support/LogCapture.h"

#include "tests/support/SameValue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Vec2;

constexpr const char* kIcon = "TVL_clock_bg.png";
constexpr const char* kFont = "fonts/TVL_dorv.fnt";

class HUDCounterTest : public tvtest::ArenaResourceTest {
protected:
    dzHUDCounter* makeCounter(int side)
    {
        // A null result is recorded as a failure but still passed to addChild, so the case goes on
        // and fails further down.
        dzHUDCounter* counter = dzHUDCounter::create(side, kIcon, kFont);
        EXPECT_NE(counter, nullptr);
        _scene->addChild(counter);
        return counter;
    }
};

TEST_F(HUDCounterTest, NumbersAreDottedInThreesWithTheAffixOnTheIconSide)
{
    struct Case {
        int side;
        int number;
        const char* shown;
    };
    // The affix is a space on the icon's side: side 1 puts it after the number and side 0 before
    // it. Digits are grouped in threes with dots, and a minus sign stays in front of the first
    // group.
    const Case cases[] = {
        { 1, 1234567, "1.234.567 " },
        { 0, 1234567, " 1.234.567" },
        { 1, 0, "0 " },
        { 0, 0, " 0" },
        { 0, 1000, " 1.000" },
        { 0, 999, " 999" },
        { 0, 123456, " 123.456" },
        { 1, -1234, "-1.234 " },
        { 1, -123, "-123 " },
        { 0, -1234567, " -1.234.567" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        dzHUDCounter* counter = makeCounter(c.side);
        counter->setNumber(c.number);
        EXPECT_EQ(counter->text, c.shown);
        EXPECT_EQ(counter->label->getString(), c.shown);
    }
}

TEST_F(HUDCounterTest, AnUnchangedTextLeavesTheLabelAlone)
{
    dzHUDCounter* counter = makeCounter(1);
    counter->setNumber(42);
    // The label is changed behind the counter's back, so a later rewrite would show; it stays only
    // if setNumber and setText compare against the stored text.
    counter->label->setString("elsewhere");
    counter->setNumber(42);
    EXPECT_EQ(counter->label->getString(), "elsewhere");
    counter->setText("42 ");
    EXPECT_EQ(counter->label->getString(), "elsewhere");
    counter->setText("3/10");
    EXPECT_EQ(counter->label->getString(), "3/10");
}

TEST_F(HUDCounterTest, SidesLayTheLabelOutBesideTheIcon)
{
    dzHUDCounter* counter = makeCounter(0);
    EXPECT_EQ(counter->affix, ' ');
    EXPECT_EQ(counter->text, "");
    const float halfIcon = counter->icon->getContentSize().width * 0.5f;
    counter->spacing = 5.0f;
    counter->labelOffsetY = -1.0f;

    // Side 1 puts the label left of the icon, with its right edge half an icon plus the spacing
    // from the centre. Side 0 mirrors this.
    counter->setIconSide(1);
    EXPECT_EQ(counter->iconSide, 1);
    EXPECT_TRUE(tvtest::same(counter->icon->getPosition(), Vec2::ZERO));
    EXPECT_TRUE(tvtest::same(counter->label->getPosition(), Vec2(-(halfIcon + 5.0f), -1.0f)));
    EXPECT_TRUE(tvtest::same(counter->label->getAnchorPoint(), Vec2(1.0f, 0.5f)));
    EXPECT_EQ(counter->label->getHorizontalAlignment(), engine::TextHAlignment::RIGHT);

    counter->setIconSide(0);
    EXPECT_TRUE(tvtest::same(counter->label->getPosition(), Vec2(halfIcon + 5.0f, -1.0f)));
    EXPECT_TRUE(tvtest::same(counter->label->getAnchorPoint(), Vec2(0.0f, 0.5f)));
    EXPECT_EQ(counter->label->getHorizontalAlignment(), engine::TextHAlignment::LEFT);

    // Another side keeps the layout and only writes the text again.
    counter->setText("7");
    counter->label->setString("stale");
    counter->spacing = 40.0f;
    // Side 2 is neither 0 nor 1, so the position from side 0 stays, even with the new spacing, and
    // only the text is written again.
    counter->setIconSide(2);
    EXPECT_EQ(counter->iconSide, 2);
    EXPECT_TRUE(tvtest::same(counter->label->getPosition(), Vec2(halfIcon + 5.0f, -1.0f)));
    EXPECT_EQ(counter->label->getString(), "7");
}

TEST_F(HUDCounterTest, IconAndFontSampleNearest)
{
    dzHUDCounter* counter = makeCounter(0);
    EXPECT_FALSE(counter->icon->getTexture()->isAntialiased());
    for (const auto& page : counter->label->getFontAtlas()->getTextures()) {
        EXPECT_FALSE(page.second->isAntialiased());
    }
}

// Each failure must log its message exactly once, naming the asset that failed.
TEST_F(HUDCounterTest, AMissingIconOrFontFailsInitWithItsName)
{
    tvtest::LogCapture log;
    EXPECT_EQ(dzHUDCounter::create(0, "TVL_no_such_icon.png", kFont), nullptr);
    EXPECT_EQ(log.count("icon frame 'TVL_no_such_icon.png' is missing"), 1);
    EXPECT_EQ(dzHUDCounter::create(0, kIcon, "fonts/no_such_font.fnt"), nullptr);
    EXPECT_EQ(log.count("font 'fonts/no_such_font.fnt' does not load"), 1);
}

// The number shows as light text on the dark window right of the icon.
TEST_F(HUDCounterTest, TheCounterDrawsItsIconAndNumber)
{
    dzHUDCounter* counter = makeCounter(0);
    counter->setPosition(Vec2(300, 320));
    // At scale 2, half the icon's width on screen equals its full content width, which is why
    // halfIcon below is not halved.
    counter->setScale(2.0f);
    counter->setNumber(888);
    frame();
    const float halfIcon = counter->icon->getContentSize().width;
    // The text size is doubled for the same scale.
    const engine::Size text = counter->label->getContentSize() * 2.0f;
    ASSERT_GT(text.width, 0.0f);
    const int left = static_cast<int>(300 + halfIcon);
    const int width = static_cast<int>(text.width);
    // The label's anchor sits at half height, so the text is taken to span half its height above
    // and below y = 320.
    const int bottom = static_cast<int>(320 - text.height * 0.5f);
    const int height = static_cast<int>(text.height);
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width * height * 4));
    // glReadPixels counts from the window's lower left, which matches the point coordinates used
    // here.
    glReadPixels(left, bottom, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    int light = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        // A pixel counts as light when all three colour channels are above 200.
        light += (pixels[i] > 200 && pixels[i + 1] > 200 && pixels[i + 2] > 200) ? 1 : 0;
    }
    EXPECT_GT(light, 20);
    // The counter's centre is not pure black, so the icon is drawn there.
    EXPECT_NE(tvtest::pixelAt(300, 320), (tvtest::Rgba { 0, 0, 0, 255 }));
}

} // namespace
