/*
 * Tests FontAtlasCache, which shares glyph atlases made from bitmap fonts, TrueType fonts and
 * character-map images, and counts their users. Each getFontAtlas call either returns the cached
 * atlas with a new reference or builds one, and releaseFontAtlas gives one reference back and
 * drops the atlas from the cache after its last user. The LabelTest fixture supplies the bitmap
 * font and the temporary folder; sans builds a TrueType config for the bundled sans font. The
 * cases check sharing and release, names for outline and distance-field variants, collections
 * rendered up front, packing without overlap, oversize glyphs and character maps from a property
 * list or an image.
 */
#include "engine/rendering/text/FontAtlasCache.h"

#include "engine/rendering/text/FontAtlas.h"
#include "engine/rendering/text/FontFreeType.h"
#include "tests/engine/rendering/text/LabelTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

class FontAtlasCacheTest : public tvtest::LabelTest {
protected:
    // Outline size defaults to 0, which asks for no outline.
    static TTFConfig sans(int size, int outline = 0)
    {
        TTFConfig config;
        config.fontFilePath = tvtest::kDejaVuSans;
        config.fontSize = size;
        config.outlineSize = outline;
        return config;
    }
};

TEST_F(FontAtlasCacheTest, BitmapFontAtlasIsSharedAndGoesWithItsLastUser)
{
    FontAtlas* first = FontAtlasCache::getFontAtlasFNT(_fnt);
    ASSERT_NE(first, nullptr);
    // A later image offset shares the atlas made for the first one.
    FontAtlas* second = FontAtlasCache::getFontAtlasFNT(_fnt, Vec2(4, 4));
    EXPECT_EQ(second, first);
    // One reference for each of the two get calls, which returned the same atlas.
    EXPECT_EQ(first->getReferenceCount(), 2u);
    FontLetterDefinition a;
    ASSERT_TRUE(first->getLetterDefinitionForChar(u'A', a));
    EXPECT_EQ(a.U, 0.0f);
    EXPECT_EQ(a.xAdvance, 10);
    EXPECT_FALSE(first->getLetterDefinitionForChar(u'Z', a));
    // A failed lookup also marks the output definition invalid, so callers may check either one.
    EXPECT_FALSE(a.validDefinition);

    // The first release only drops a reference; the atlas stays counted until the second release.
    EXPECT_TRUE(FontAtlasCache::releaseFontAtlas(first));
    EXPECT_EQ(FontAtlasCache::getAtlasCount(), 1u);
    EXPECT_TRUE(FontAtlasCache::releaseFontAtlas(second));
    EXPECT_EQ(FontAtlasCache::getAtlasCount(), 0u);
}

TEST_F(FontAtlasCacheTest, ReleasingAnUnknownAtlasKeepsIt)
{
    EXPECT_FALSE(FontAtlasCache::releaseFontAtlas(nullptr));
    auto* stray = new FontAtlas(nullptr);
    // An atlas the cache never made is refused and keeps its reference count of 1.
    EXPECT_FALSE(FontAtlasCache::releaseFontAtlas(stray));
    EXPECT_EQ(stray->getReferenceCount(), 1u);
    stray->release();
}

TEST_F(FontAtlasCacheTest, TrueTypeNamesCarryOutlineAndDistanceField)
{
    // The name joins the path, the collection and "df" before the size when distance fields are
    // on.
    EXPECT_EQ(FontAtlasCache::generateFontName("f.ttf", 12, GlyphCollection::NEHE, true), "f.ttf_NEHE_df12");
    FontAtlas* plain = FontAtlasCache::getFontAtlasTTF(sans(20));
    FontAtlas* outlined = FontAtlasCache::getFontAtlasTTF(sans(20, 2));
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(outlined, nullptr);
    // An outline size changes the cache key, so the same font and size give a second atlas.
    EXPECT_NE(plain, outlined);
    EXPECT_EQ(FontAtlasCache::getAtlasCount(), 2u);
    // Outlined glyphs are stored as two channels (AI88), and plain glyphs as alpha only (A8).
    EXPECT_EQ(outlined->getTexture(0)->getPixelFormat(), Texture2D::PixelFormat::AI88);
    EXPECT_EQ(plain->getTexture(0)->getPixelFormat(), Texture2D::PixelFormat::A8);
    FontAtlasCache::releaseFontAtlas(plain);
    FontAtlasCache::releaseFontAtlas(outlined);
}

TEST_F(FontAtlasCacheTest, FixedCollectionsAreRenderedUpFront)
{
    TTFConfig config = sans(16);
    config.glyphs = GlyphCollection::NEHE;
    FontAtlas* atlas = FontAtlasCache::getFontAtlasTTF(config);
    ASSERT_NE(atlas, nullptr);
    // The NEHE collection is rendered when the atlas is made, giving 95 letters before any text is
    // prepared.
    EXPECT_EQ(atlas->getLetterCount(), 95u);
    FontLetterDefinition space;
    ASSERT_TRUE(atlas->getLetterDefinitionForChar(u' ', space));
    EXPECT_TRUE(space.validDefinition);
    // The space has no pixels but still advances the pen.
    EXPECT_EQ(space.width, 0.0f);
    EXPECT_GT(space.xAdvance, 0);
    FontAtlasCache::releaseFontAtlas(atlas);
}

// Every glyph rectangle lies inside its page and no two overlap.
void expectPackedWithoutOverlap(FontAtlas* atlas, const std::u16string& text)
{
    std::vector<FontLetterDefinition> defs;
    for (char16_t c : text) {
        FontLetterDefinition def;
        ASSERT_TRUE(atlas->getLetterDefinitionForChar(c, def));
        if (def.width > 0) {
            EXPECT_GE(def.U, 0.0f);
            EXPECT_GE(def.V, 0.0f);
            // 512 is the page size these checks assume; every drawn rectangle must fit inside it.
            EXPECT_LE(def.U + def.width, 512.0f) << static_cast<char>(c);
            EXPECT_LE(def.V + def.height, 512.0f) << static_cast<char>(c);
            defs.push_back(def);
        }
    }
    // Every pair of drawn glyphs is compared; zero-width glyphs were left out above because they
    // take no space.
    for (size_t i = 0; i < defs.size(); ++i) {
        for (size_t j = i + 1; j < defs.size(); ++j) {
            const FontLetterDefinition& a = defs[i];
            const FontLetterDefinition& b = defs[j];
            // Two rectangles are apart if they are on different pages or one lies wholly on one
            // side of the other along either axis.
            const bool apart = a.textureID != b.textureID || a.U + a.width <= b.U || b.U + b.width <= a.U
                || a.V + a.height <= b.V || b.V + b.height <= a.V;
            EXPECT_TRUE(apart) << static_cast<char>(a.letterCharUTF16) << " " << a.U << "," << a.V << " "
                               << a.width << "x" << a.height << " page " << a.textureID << " and "
                               << static_cast<char>(b.letterCharUTF16) << " " << b.U << "," << b.V << " "
                               << b.width << "x" << b.height << " page " << b.textureID;
        }
    }
}

TEST_F(FontAtlasCacheTest, GlyphsTallerThanTheLineGrowTheirRow)
{
    // Outlined and distance-field glyphs are taller than the font's line.
    const std::u16string text = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789@()[]{}|";
    TTFConfig outlined = sans(60, 6);
    FontAtlas* atlas = FontAtlasCache::getFontAtlasTTF(outlined);
    ASSERT_NE(atlas, nullptr);
    // Glyphs are rendered when the text is prepared, which is when the atlas places them in rows.
    atlas->prepareLetterDefinitions(text);
    expectPackedWithoutOverlap(atlas, text);
    FontAtlasCache::releaseFontAtlas(atlas);

    TTFConfig field = sans(60);
    field.distanceFieldEnabled = true;
    atlas = FontAtlasCache::getFontAtlasTTF(field);
    ASSERT_NE(atlas, nullptr);
    atlas->prepareLetterDefinitions(text);
    expectPackedWithoutOverlap(atlas, text);
    FontAtlasCache::releaseFontAtlas(atlas);
}

TEST_F(FontAtlasCacheTest, GlyphLargerThanAPageIsDrawnBlank)
{
    // At size 700 a W does not fit a 512 page.
    FontAtlas* atlas = FontAtlasCache::getFontAtlasTTF(sans(700));
    ASSERT_NE(atlas, nullptr);
    atlas->prepareLetterDefinitions(u"W");
    FontLetterDefinition w;
    ASSERT_TRUE(atlas->getLetterDefinitionForChar(u'W', w));
    // The glyph keeps a valid definition and a positive advance but has zero width, so it takes
    // space in the text and draws nothing.
    EXPECT_EQ(w.width, 0.0f);
    EXPECT_GT(w.xAdvance, 0);
    EXPECT_TRUE(w.validDefinition);
    FontAtlasCache::releaseFontAtlas(atlas);
}

TEST_F(FontAtlasCacheTest, CharMapFromImageAndPropertyList)
{
    // A 128 x 32 grid of 16 x 32 cells starting at '0' defines '0' to '7'.
    tvtest::writePng(_dir.str() + "fonts/digits.png", std::vector<unsigned char>(128 * 32 * 4, 255), 128, 32);
    const std::string plist = _dir.write("fonts/digits.plist",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
        "<key>textureFilename</key><string>digits.png</string>"
        "<key>itemWidth</key><integer>16</integer><key>itemHeight</key><integer>32</integer>"
        "<key>firstChar</key><integer>48</integer></dict></plist>\n");
    FontAtlas* atlas = FontAtlasCache::getFontAtlasCharMap(plist);
    ASSERT_NE(atlas, nullptr);
    FontLetterDefinition def;
    ASSERT_TRUE(atlas->getLetterDefinitionForChar(u'7', def));
    // 128 / 16 gives 8 cells per row starting at '0', so '7' is the 8th cell, at U = 7 x 16 = 112,
    // and '8' falls outside the image.
    EXPECT_EQ(def.U, 112.0f);
    EXPECT_EQ(def.xAdvance, 16);
    EXPECT_FALSE(atlas->getLetterDefinitionForChar(u'8', def));
    // The line height is the cell height from the property list.
    EXPECT_EQ(atlas->getCommonLineHeight(), 32.0f);
    // The image on its own is another atlas name.
    FontAtlas* fromImage = FontAtlasCache::getFontAtlasCharMap(_dir.str() + "fonts/digits.png", 16, 32, '0');
    ASSERT_NE(fromImage, nullptr);
    EXPECT_NE(fromImage, atlas);
    FontAtlasCache::releaseFontAtlas(atlas);
    FontAtlasCache::releaseFontAtlas(fromImage);
}

} // namespace
