/*
 * Tests Label layout and drawing with the bitmap test font that LabelTest writes to disk, the
 * installed TrueType font, character maps and system-font text. Layout tests call getContentSize
 * to bring the layout up to date, then read letter positions, lines and sizes. Draw tests add a
 * label to the scene, render a frame and sample window pixels. TearDown requires every font atlas
 * to be given back, so a label that keeps an atlas alive past the test fails there.
 */
#include "engine/rendering/text/Label.h"

#include "engine/foundation/String.h"
#include "engine/rendering/TextureAtlas.h"
#include "engine/scenegraph/Sprite.h"
#include "tests/engine/rendering/text/LabelTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;
using tvtest::Rgba;

class LabelLayoutTest : public tvtest::LabelTest { };

TEST_F(LabelLayoutTest, PlacesLettersWithOffsetsAndKerningFromTextAndBinaryFonts)
{
    // The same font is written in binary form beside the text form, so both parsers must give
    // identical layouts.
    const std::string binary = _dir.write("fonts/binary.fnt", tvtest::testFntBinary());
    for (const std::string& path : { _fnt, binary }) {
        Label* label = Label::createWithBMFont(path, "AV");
        ASSERT_NE(label, nullptr) << path;
        // The kerning of a pair sits at its first letter.
        EXPECT_EQ(positions(label), (std::vector<tvtest::XY> { { -2, 18 }, { 9, 18 } })) << path;
        EXPECT_EQ(tvtest::wh(label->getContentSize()), tvtest::XY(18, 20)) << path;
        EXPECT_EQ(label->getLabelType(), LabelType::BMFONT);
    }
}

TEST_F(LabelLayoutTest, MissingLettersAndLineFeeds)
{
    // A letter the font lacks takes no room.
    Label* missing = bm("AZB");
    // Z adds no advance, so B starts at 10 right after A, and the width is that of "AB".
    EXPECT_EQ(positions(missing)[2], tvtest::XY(10, 18));
    EXPECT_EQ(missing->getContentSize().width, 20.0f);

    // A trailing line feed adds no line; the width then counts an advance of -1.
    Label* trailing = bm("AB\n");
    EXPECT_EQ(trailing->getStringNumLines(), 1);
    EXPECT_EQ(tvtest::wh(trailing->getContentSize()), tvtest::XY(29, 20));

    Label* two = bm("A\nB");
    EXPECT_EQ(two->getStringNumLines(), 2);
    // The line feed takes letter record 1, so B is record 2. It starts the second line at y 18,
    // while A on the first line sits 20 higher at 38.
    EXPECT_EQ(positions(two)[2], tvtest::XY(0, 18));
    EXPECT_EQ(positions(two)[0], tvtest::XY(0, 38));
}

// The letter a font lacks comes from file text: its line shows it escaped,
// with its code.
TEST_F(LabelLayoutTest, ALetterTheFontLacksIsLoggedEscaped)
{
    const struct {
        const char* text;
        const char* logged;
    } cases[] = {
        { "A\x1b", "letter: '\\x1b' (U+001B)" },
        { "A\xc2\x9b", "letter: '\\xc2\\x9b' (U+009B)" },
        { "A\\", "letter: '\\\\' (U+005C)" },
    };
    // A fresh capture for each case, so each text must log its escaped line exactly once.
    for (const auto& c : cases) {
        tvtest::LogCapture log;
        bm(c.text)->getContentSize();
        EXPECT_EQ(log.count(c.logged), 1) << c.logged;
    }
}

struct WrapCase {
    std::u16string text;
    unsigned int maxLineWidth;
    // The text that getUTF16String returns after layout, with the line feeds that wrapping
    // inserted.
    std::u16string wrapped;
    int lines;
};

TEST_F(LabelLayoutTest, WrapsAtSpacesAndAroundCJK)
{
    // "AB BA" at 30: "AB" is 20, and adding the 6 of the space plus 20 for "BA" passes 30, so the
    // break replaces the space. For the CJK case at 25, a third letter would reach 30, so the line
    // breaks after two.
    const WrapCase cases[] = {
        { u"AB BA", 0, u"AB BA", 1 },
        { u"AB BA", 30, u"AB\nBA", 2 },
        { u"AB BA AB", 30, u"AB\nBA\nAB", 3 },
        // A word longer than the line stays whole.
        { u"ABABAB", 30, u"ABABAB", 1 },
        { u"\u65E5\u672C\u65E5\u672C", 25, u"\u65E5\u672C\n\u65E5\u672C", 2 },
        // A CJK letter wider than the line keeps a line of its own.
        { u"\u65E5\u65E5", 5, u"\u65E5\n\u65E5", 2 },
    };
    for (const WrapCase& c : cases) {
        std::string utf8;
        StringUtils::UTF16ToUTF8(c.text, utf8);
        Label* label = bm(utf8, TextHAlignment::LEFT, static_cast<int>(c.maxLineWidth));
        label->getContentSize();
        EXPECT_EQ(label->getUTF16String(), c.wrapped) << utf8 << " at " << c.maxLineWidth;
        EXPECT_EQ(label->getCurrentNumLines(), c.lines) << utf8;
    }
    Label* long_ = bm("ABABAB", TextHAlignment::LEFT, 30);
    // The unbroken word keeps all six advances of 10.
    EXPECT_EQ(long_->getContentSize().width, 60.0f);
}

struct AlignCase {
    TextHAlignment alignment;
    unsigned int width;
    float firstLineShift;
    float secondLineShift;
};

TEST_F(LabelLayoutTest, AlignsEachLineByItsLastLetter)
{
    // "AB" ends at 18, "A" at 8; the unaligned content is 20 wide.
    const AlignCase cases[] = {
        { TextHAlignment::LEFT, 0, 0, 0 },
        { TextHAlignment::CENTER, 0, 1, 6 },
        { TextHAlignment::RIGHT, 0, 2, 12 },
        { TextHAlignment::RIGHT, 40, 22, 32 },
        { TextHAlignment::LEFT, 40, 0, 0 },
    };
    for (const AlignCase& c : cases) {
        Label* label = bm("AB\nA", c.alignment);
        label->setDimensions(c.width, 0);
        const std::vector<tvtest::XY> p = positions(label);
        ASSERT_EQ(p.size(), 4u);
        EXPECT_EQ(p[0].first, c.firstLineShift) << static_cast<int>(c.alignment) << " " << c.width;
        EXPECT_EQ(p[1].first, 10 + c.firstLineShift);
        // Record 2 is the line feed, so record 3 is the A of the second line.
        EXPECT_EQ(p[3].first, c.secondLineShift);
        EXPECT_EQ(label->getContentSize().width, c.width > 0 ? static_cast<float>(c.width) : 20.0f);
    }
}

TEST_F(LabelLayoutTest, FixedHeightKeepsWholeLinesAndPlacesThemVertically)
{
    // Three lines of 20 in a height of 50: two fit.
    const std::pair<TextVAlignment, float> cases[] = {
        { TextVAlignment::TOP, 48 },
        { TextVAlignment::CENTER, 43 },
        { TextVAlignment::BOTTOM, 38 },
    };
    for (const auto& [alignment, firstY] : cases) {
        Label* label = bm("AB\nAB\nAB");
        label->setDimensions(0, 50);
        label->setAlignment(TextHAlignment::LEFT, alignment);
        const std::vector<tvtest::XY> p = positions(label);
        // Six records cover "AB\nAB\n", the two lines that fit together with their line feeds.
        EXPECT_EQ(p.size(), 6u);
        EXPECT_EQ(p[0].second, firstY) << static_cast<int>(alignment);
        EXPECT_EQ(label->getContentSize().height, 50.0f);
    }
}

TEST_F(LabelLayoutTest, SettersMarkWorkOnlyWhenSomethingChanges)
{
    Label* label = bm("AB");
    label->getContentSize();
    // The layout count is the baseline for proving that the unchanged setters below trigger no new
    // layout.
    const unsigned int layouts = label->getLayoutCount();
    label->setString("AB");
    label->setAlignment(TextHAlignment::LEFT, TextVAlignment::TOP);
    label->getContentSize();
    EXPECT_EQ(label->getLayoutCount(), layouts);

    // Colour and opacity rewrite the quads without a new layout.
    label->setColor(Color3B(10, 20, 30));
    label->setOpacity(128);
    label->getContentSize();
    EXPECT_EQ(label->getLayoutCount(), layouts);
    // Quad 1 is the B, which shows that colour and opacity reach every quad and not only the
    // first.
    const V3F_C4B_T2F_Quad& quad = label->getTextureAtlas()->getQuads()[1];
    EXPECT_EQ((std::vector<int> { quad.tl.colors.r, quad.tl.colors.g, quad.tl.colors.b, quad.tl.colors.a }),
        (std::vector<int> { 10, 20, 30, 128 }));

    // A maximum line width under a fixed width is ignored.
    label->setDimensions(100, 0);
    label->setMaxLineWidth(10);
    EXPECT_EQ(label->getMaxLineWidth(), 100u);

    // Empty text does not lay out; the size stays.
    label->getContentSize();
    const Size size = label->getContentSize();
    label->setString("");
    EXPECT_EQ(tvtest::wh(label->getContentSize()), tvtest::wh(size));
}

TEST_F(LabelLayoutTest, FailedFontsLeaveNothingOrASystemLabel)
{
    // A missing description file makes creation fail.
    EXPECT_EQ(Label::createWithBMFont(_dir.str() + "missing.fnt", "A"), nullptr);
    // A description whose page image is missing.
    const std::string broken = _dir.write("broken/x.fnt",
        "common lineHeight=4\npage id=0 file=\"none.png\"\nchar id=65 x=0 y=0 width=1 height=1 xoffset=0 "
        "yoffset=0 xadvance=1\n");
    EXPECT_EQ(Label::createWithBMFont(broken, "A"), nullptr);

    Label* label = bm("A");
    TTFConfig config;
    config.fontFilePath = _dir.str() + "none.ttf";
    // The failed TrueType switch drops the label from BMFONT to a string-texture label without any
    // atlas.
    EXPECT_FALSE(label->setTTFConfig(config));
    EXPECT_EQ(label->getLabelType(), LabelType::STRING_TEXTURE);
    EXPECT_EQ(label->getFontAtlas(), nullptr);
}

TEST_F(LabelLayoutTest, LettersFollowTheText)
{
    Label* label = bm("ABA");
    Sprite* letter = label->getLetter(2);
    ASSERT_NE(letter, nullptr);
    // A second request for the same index returns the same sprite; index 3 lies past "ABA" and
    // gives null.
    EXPECT_EQ(label->getLetter(2), letter);
    EXPECT_EQ(label->getLetter(3), nullptr);
    // The sprite is retained so that it is still alive to show it was removed from the label once
    // the text shrank.
    letter->retain();
    label->setString("A");
    label->getContentSize();
    EXPECT_EQ(letter->getParent(), nullptr);
    letter->release();

    Label* system = Label::create();
    system->setString("A");
    // A system-font label draws its text as one texture, so it has no letter sprites.
    EXPECT_EQ(system->getLetter(0), nullptr);
}

TEST_F(LabelLayoutTest, TextBeyondAFullAtlasPageFillsItAndLogsOnce)
{
    tvtest::LogCapture log;
    // The text overflows one atlas page by 500 letters, and the quads are capped at the page's
    // capacity.
    Label* label = bm(std::string(TextureAtlas::MAX_CAPACITY + 500, 'A'));
    label->getContentSize();
    EXPECT_EQ(label->getTextureAtlas()->getTotalQuads(), TextureAtlas::MAX_CAPACITY);
    label->setString(std::string(TextureAtlas::MAX_CAPACITY + 10, 'B'));
    label->getContentSize();
    // The second over-long text adds no second message, and the atlas-full message never appears.
    EXPECT_EQ(log.count("Label: the text has"), 1);
    EXPECT_EQ(log.count("atlas is full"), 0);
}

TEST_F(LabelLayoutTest, CharacterMapLabelsAdvanceByTheCellWidth)
{
    Texture2D* grid = tvtest::makeQuadrantTexture(48, 64);
    Label* label = Label::create();
    // Cells are 12 x 32 and start at '0', so the letters advance by 12 and sit at y 32, giving a
    // width of 3 * 12 = 36.
    ASSERT_TRUE(label->setCharMapTexture(grid, 12, 32, '0'));
    grid->release();
    label->setString("012");
    EXPECT_EQ(positions(label), (std::vector<tvtest::XY> { { 0, 32 }, { 12, 32 }, { 24, 32 } }));
    EXPECT_EQ(tvtest::wh(label->getContentSize()), tvtest::XY(36, 32));
    EXPECT_EQ(label->getLabelType(), LabelType::CHARMAP);
    // A missing plist fails and drops the label to a string-texture label.
    EXPECT_FALSE(label->setCharMapPlist(_dir.str() + "none.plist"));
    EXPECT_EQ(label->getLabelType(), LabelType::STRING_TEXTURE);
}

TEST_F(LabelLayoutTest, EffectsOnABitmapFontLabelKeepItsFont)
{
    Label* label = bm("A");
    // Glow leaves a bitmap-font label's effect at NORMAL, while an outline is accepted.
    label->enableGlow(Color4B(255, 0, 0, 255));
    EXPECT_EQ(label->getLabelEffect(), LabelEffect::NORMAL);
    label->enableOutline(Color4B(255, 0, 0, 255), 2);
    EXPECT_EQ(label->getLabelEffect(), LabelEffect::OUTLINE);
    label->disableEffect();
    EXPECT_EQ(label->getLabelEffect(), LabelEffect::NORMAL);
    EXPECT_EQ(label->getLabelType(), LabelType::BMFONT);
    EXPECT_NE(label->getFontAtlas(), nullptr);
}

class LabelDrawTest : public tvtest::LabelTest {
protected:
    void show(Label* label, const Vec2& position)
    {
        // The label is positioned, added to the scene and drawn in one frame before pixels are
        // read.
        label->setPosition(position);
        _scene->addChild(label);
        frame();
    }
};

TEST_F(LabelDrawTest, BitmapFontLettersReachTheScreenInTheLabelColour)
{
    Label* label = bm("B");
    label->setColor(Color3B(255, 0, 0));
    show(label, Vec2(100, 100));
    // "B" covers x 100-108 and y 102-118.
    EXPECT_TRUE(tvtest::near(tvtest::pixelAt(104, 110), Rgba { 255, 0, 0, 255 }));
    EXPECT_TRUE(tvtest::near(tvtest::pixelAt(95, 110), Rgba { 0, 0, 0, 255 }));
    EXPECT_TRUE(tvtest::near(tvtest::pixelAt(104, 120), Rgba { 0, 0, 0, 255 }));
}

TEST_F(LabelDrawTest, ShadowDrawsBeneathAtTwiceItsOffset)
{
    Label* label = bm("B");
    label->enableShadow(Color4B(255, 0, 0, 255), Size(2, -2));
    show(label, Vec2(100, 100));
    // The letter, drawn in white by default, covers the shadow where they overlap.
    EXPECT_TRUE(tvtest::near(tvtest::pixelAt(104, 110), Rgba { 255, 255, 255, 255 }));
    // At twice the (2, -2) offset the shadow of B spans x 104-112 and y 98-114, so (110, 100) is
    // red and (113, 100) lies outside it.
    EXPECT_TRUE(tvtest::near(tvtest::pixelAt(110, 100), Rgba { 255, 0, 0, 255 }));
    EXPECT_TRUE(tvtest::near(tvtest::pixelAt(113, 100), Rgba { 0, 0, 0, 255 }));
}

TEST_F(LabelDrawTest, TrueTypeLabelsDrawInTheirTextAndOutlineColours)
{
    TTFConfig config;
    config.fontFilePath = tvtest::kDejaVuSans;
    config.fontSize = 48;
    Label* plain = Label::create();
    ASSERT_TRUE(plain->setTTFConfig(config));
    plain->setString("HHH");
    plain->setTextColor(Color4B(0, 255, 0, 255));
    plain->setAnchorPoint(Vec2::ZERO);
    show(plain, Vec2(100, 100));
    const Size size = plain->getContentSize();
    EXPECT_GT(size.width, 60.0f);
    EXPECT_GT(tvtest::countPixels(100, 100, static_cast<int>(size.width), static_cast<int>(size.height),
                  Rgba { 0, 255, 0, 255 }),
        100);

    Label* outlined = Label::create();
    ASSERT_TRUE(outlined->setTTFConfig(config));
    outlined->enableOutline(Color4B(255, 0, 0, 255), 3);
    outlined->setString("HHH");
    outlined->setTextColor(Color4B(0, 0, 255, 255));
    outlined->setAnchorPoint(Vec2::ZERO);
    show(outlined, Vec2(400, 100));
    EXPECT_EQ(outlined->getLabelEffect(), LabelEffect::OUTLINE);
    const Size outlinedSize = outlined->getContentSize();
    const int w = static_cast<int>(outlinedSize.width);
    const int h = static_cast<int>(outlinedSize.height);
    // The outline colour and the blue fill colour must each reach the screen.
    EXPECT_GT(tvtest::countPixels(400, 100, w, h, Rgba { 255, 0, 0, 255 }), 50);
    EXPECT_GT(tvtest::countPixels(400, 100, w, h, Rgba { 0, 0, 255, 255 }), 50);
}

TEST_F(LabelDrawTest, DistanceFieldAndGlowLabelsDraw)
{
    TTFConfig config;
    config.fontFilePath = tvtest::kDejaVuSans;
    config.fontSize = 40;
    config.distanceFieldEnabled = true;
    Label* label = Label::create();
    ASSERT_TRUE(label->setTTFConfig(config));
    label->setString("HI");
    label->setTextColor(Color4B(255, 255, 0, 255));
    label->setAnchorPoint(Vec2::ZERO);
    // The atlas holds 50-pixel glyphs; the label scales them to 40.
    EXPECT_FLOAT_EQ(label->getScaleX(), 1.0f);
    show(label, Vec2(100, 300));
    const Rect box = label->getBoundingBox();
    EXPECT_GT(
        tvtest::countPixels(static_cast<int>(box.origin.x), static_cast<int>(box.origin.y),
            static_cast<int>(box.size.width), static_cast<int>(box.size.height), Rgba { 255, 255, 0, 255 }),
        100);

    label->enableGlow(Color4B(255, 0, 0, 255));
    EXPECT_EQ(label->getLabelEffect(), LabelEffect::GLOW);
    // The box is the one measured before the glow, and the count threshold is lower once glow is
    // on.
    frame();
    EXPECT_GT(
        tvtest::countPixels(static_cast<int>(box.origin.x), static_cast<int>(box.origin.y),
            static_cast<int>(box.size.width), static_cast<int>(box.size.height), Rgba { 255, 255, 0, 255 }),
        50);
}

TEST_F(LabelDrawTest, LettersOnLaterAtlasPagesReachTheScreen)
{
    TTFConfig config;
    config.fontFilePath = tvtest::kDejaVuSans;
    config.fontSize = 100;
    // Fills page 0 with many glyphs first; the atlas is shared by the second
    // label through the cache.
    Label* filler = Label::create();
    ASSERT_TRUE(filler->setTTFConfig(config));
    filler->setString("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    filler->getContentSize();
    // The 62 letters at size 100 must spill beyond the first page for this test to mean anything.
    ASSERT_GT(filler->getFontAtlas()->getPageCount(), 1);

    Label* label = Label::create();
    ASSERT_TRUE(label->setTTFConfig(config));
    label->setString("9");
    label->setTextColor(Color4B(255, 0, 255, 255));
    label->setAnchorPoint(Vec2::ZERO);
    show(label, Vec2(300, 200));
    FontLetterDefinition nine;
    ASSERT_TRUE(label->getFontAtlas()->getLetterDefinitionForChar(u'9', nine));
    // A texture id above 0 shows that '9' comes from a later page of the shared atlas.
    EXPECT_GT(nine.textureID, 0);
    const Size size = label->getContentSize();
    EXPECT_GT(tvtest::countPixels(300, 200, static_cast<int>(size.width), static_cast<int>(size.height),
                  Rgba { 255, 0, 255, 255 }),
        100);
}

} // namespace

namespace {

using namespace engine;

class SystemFontLabelTest : public tvtest::LabelTest { };

TEST_F(SystemFontLabelTest, DrawsItsTextAsOneSpriteWithAShadowSprite)
{
    Label* label = Label::create();
    label->setSystemFontSize(24);
    label->setString("Hello");
    label->enableShadow(Color4B(0, 0, 0, 255), Size(2, -2));
    // Only a font size is set, so the label stays a string-texture label without letters.
    EXPECT_EQ(label->getLabelType(), LabelType::STRING_TEXTURE);
    EXPECT_EQ(label->getLetter(0), nullptr);
    EXPECT_GT(label->getContentSize().width, 20.0f);
    ASSERT_NE(label->getTextSprite(), nullptr);
    _scene->addChild(label);
    label->setPosition(Vec2(300, 300));
    frame();
    // The shadow sprite is a child of the label, placed at the offset.
    Sprite* shadow = nullptr;
    // Every child other than the text sprite is taken as the shadow.
    for (Node* child : label->getChildren()) {
        if (child != label->getTextSprite()) {
            shadow = dynamic_cast<Sprite*>(child);
        }
    }
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(tvtest::xy(shadow->getPosition()), tvtest::XY(2, -2));

    // A new text colour renders the texture again at the next draw.
    // Held, so the new sprite can't be allocated at the old one's address.
    Sprite* before = label->getTextSprite();
    before->retain();
    label->setTextColor(Color4B(255, 0, 0, 255));
    frame();
    // A new text colour replaces the text sprite at the next frame, and the font definition takes
    // the new fill colour.
    EXPECT_NE(label->getTextSprite(), before);
    before->release();
    EXPECT_EQ(label->getFontDefinition().fontFillColor.r, 255);
    EXPECT_EQ(label->getFontDefinition().fontFillColor.g, 0);
}

} // namespace
