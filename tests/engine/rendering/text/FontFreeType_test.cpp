/*
 * Tests FontFreeType through its static create factory and the queries each font answers: the
 * shared cache of font file bytes, glyph bitmaps with and without an outline, kerning arrays,
 * library shutdown and clipped rendering into a page. The fixture collects fonts through keep()
 * and releases them in TearDown. It then checks that getCachedFontDataCount is zero, so each test
 * must either keep every font it creates or release it itself.
 */
#include "engine/rendering/text/FontFreeType.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace engine;

// Creation in these tests only succeeds when this font file is installed at this path.
const std::string kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The helper takes outline before distanceField, but create takes them in the reverse order as its
// last two arguments.
FontFreeType* makeFont(int size, int outline = 0, bool distanceField = false)
{
    return FontFreeType::create(kSans, size, GlyphCollection::DYNAMIC, nullptr, distanceField, outline);
}

class FontFreeTypeTest : public ::testing::Test {
protected:
    // Releasing every kept font must empty the byte cache; a font leaked by a test fails here.
    void TearDown() override
    {
        for (FontFreeType* font : _fonts) {
            font->release();
        }
        EXPECT_EQ(FontFreeType::getCachedFontDataCount(), 0u);
    }

    // A null font fails the test but is not stored, so TearDown never releases a null pointer.
    FontFreeType* keep(FontFreeType* font)
    {
        EXPECT_NE(font, nullptr);
        if (font) {
            _fonts.push_back(font);
        }
        return font;
    }

    std::vector<FontFreeType*> _fonts;
};

// Both fonts read the same file, so there is one cache entry; it survives the release of the first
// font and goes with the second. These fonts are released here rather than kept.
TEST_F(FontFreeTypeTest, SizesOfOneFileShareItsBytesUntilTheLastGoes)
{
    FontFreeType* small = makeFont(12);
    FontFreeType* large = makeFont(30);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(FontFreeType::getCachedFontDataCount(), 1u);
    EXPECT_GT(large->getFontMaxHeight(), small->getFontMaxHeight());
    small->release();
    EXPECT_EQ(FontFreeType::getCachedFontDataCount(), 1u);
    large->release();
    EXPECT_EQ(FontFreeType::getCachedFontDataCount(), 0u);
}

// The second path names a readable file that is not font data, so create must fail on content as
// well as on a missing file.
TEST_F(FontFreeTypeTest, MissingOrBrokenFileGivesNull)
{
    EXPECT_EQ(FontFreeType::create("/nonexistent/font.ttf", 12, GlyphCollection::DYNAMIC, nullptr, false, 0),
        nullptr);
    EXPECT_EQ(
        FontFreeType::create("/etc/hostname", 12, GlyphCollection::DYNAMIC, nullptr, false, 0), nullptr);
}

// The bitmap holds one byte per pixel, hence data size equals width times height; the glyph of 'H'
// is expected to have a negative y origin.
TEST_F(FontFreeTypeTest, GlyphBitmapsAndBlankGlyphs)
{
    FontFreeType* font = keep(makeFont(24));
    GlyphBitmap glyph;
    ASSERT_TRUE(font->getGlyphBitmap(u'H', glyph));
    EXPECT_GT(glyph.width, 0);
    EXPECT_GT(glyph.height, 0);
    EXPECT_EQ(glyph.data.size(), static_cast<size_t>(glyph.width * glyph.height));
    EXPECT_LT(glyph.rect.origin.y, 0.0f);
    EXPECT_GT(glyph.xAdvance, 0);

    // A space has no bitmap but keeps its advance.
    EXPECT_FALSE(font->getGlyphBitmap(u' ', glyph));
    EXPECT_GT(glyph.xAdvance, 0);

    // A private-use character the face does not map.
    EXPECT_FALSE(font->getGlyphBitmap(u'\uE123', glyph));
    // The same glyph object was filled for the space, so these zeros show that a failed lookup
    // resets the fields rather than leaving the old advance.
    EXPECT_EQ(glyph.xAdvance, 0);
    EXPECT_EQ(glyph.rect.size.width, 0.0f);
}

TEST_F(FontFreeTypeTest, OutlineWidensAdvanceAndCarriesTwoChannels)
{
    FontFreeType* plain = keep(makeFont(24));
    FontFreeType* outlined = keep(makeFont(24, 2));
    GlyphBitmap a;
    GlyphBitmap b;
    ASSERT_TRUE(plain->getGlyphBitmap(u'O', a));
    ASSERT_TRUE(outlined->getGlyphBitmap(u'O', b));
    // With an outline of 2 the advance grows by 4, which is 2 on each side, and each pixel carries
    // two bytes.
    EXPECT_EQ(b.xAdvance, a.xAdvance + 4);
    EXPECT_EQ(b.data.size(), static_cast<size_t>(b.width * b.height * 2));
    EXPECT_GE(b.width, a.width);
    EXPECT_GE(b.height, a.height);
}

TEST_F(FontFreeTypeTest, KerningSitsAtTheSecondLetter)
{
    FontFreeType* font = keep(makeFont(40));
    int count = 0;
    // The array has one entry per letter; entry i holds the kerning of letters i-1 and i, so "AVA"
    // gives 0, then A–V, then V–A.
    int* kernings = font->getHorizontalKerningForTextUTF16(u"AVA", count);
    ASSERT_NE(kernings, nullptr);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(kernings[0], 0);
    // DejaVu Sans pulls V under A.
    EXPECT_LT(kernings[1], 0);
    EXPECT_EQ(kernings[1], font->getHorizontalKerningForChars(u'A', u'V'));
    EXPECT_EQ(kernings[2], font->getHorizontalKerningForChars(u'V', u'A'));
    // The caller owns the returned array and frees it with delete[].
    delete[] kernings;
    // Empty text yields no array and sets count to 0.
    EXPECT_EQ(font->getHorizontalKerningForTextUTF16(u"", count), nullptr);
    EXPECT_EQ(count, 0);
}

TEST_F(FontFreeTypeTest, FontOutlivingTheLibraryRendersNothing)
{
    // The count is taken as a baseline, because other live fonts may already hold strokers.
    const size_t strokers = FontFreeType::getLiveStrokerCount();
    FontFreeType* font = keep(makeFont(24, 2));
    EXPECT_EQ(FontFreeType::getLiveStrokerCount(), strokers + 1);
    // The font is still held by the fixture and is released in TearDown after this shutdown.
    FontFreeType::shutdownFreeType();
    // The outline's stroker went with the library, not with the font.
    EXPECT_EQ(FontFreeType::getLiveStrokerCount(), 0u);
    GlyphBitmap glyph;
    EXPECT_FALSE(font->getGlyphBitmap(u'A', glyph));
    EXPECT_EQ(font->getFontMaxHeight(), 0);
    // A new font starts the library again.
    EXPECT_NE(keep(makeFont(12)), nullptr);
}

TEST_F(FontFreeTypeTest, RenderCharAtClipsToThePage)
{
    FontFreeType* font = keep(makeFont(24));
    GlyphBitmap glyph;
    ASSERT_TRUE(font->getGlyphBitmap(u'M', glyph));
    // A 16 x 16 page with a guard row after it: the glyph placed near the
    // corner must not write into the guard.
    std::vector<unsigned char> page(16 * 16 + 16, 0);
    font->renderCharAt(page.data(), 10, 10, glyph, 16, 16);
    // The index starts at 256, the first byte past the 16 x 16 page.
    for (size_t i = 16 * 16; i < page.size(); ++i) {
        EXPECT_EQ(page[i], 0) << i;
    }
}

} // namespace
