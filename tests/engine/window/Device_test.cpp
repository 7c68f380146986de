/*
 * Checks text rendering to RGBA bitmaps through Device::getTextureDataForText and measuring
 * through BitmapDC. TextBitmap finds where the ink lies by scanning the alpha bytes, so placement
 * can be compared with extents measured for the same font and size. The cases cover sizing from
 * the text or from given dimensions, horizontal and vertical alignment, clipping, wrapping and
 * line breaks, and empty input. They also cover how BitmapDC reuses fonts, loads a font file,
 * falls back when the file is missing, and decodes UTF-8.
 */
#include "engine/window/Device.h"

#include "engine/rendering/FontDefinition.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using engine::BitmapDC;
using engine::Device;

namespace {

// The RGBA result of Device::getTextureDataForText with its size.
struct TextBitmap {
    // Row-major RGBA, four bytes per pixel, width x height pixels.
    engine::Data data;
    int width = 0;
    int height = 0;
    // Starts true so the check that the call clears it means something.
    bool premultiplied = true;

    // The alpha byte is at offset 3 of each pixel. For width 10, pixel (2, 1) gives (1 x 10 + 2) x
    // 4 + 3 = 51.
    uint8_t alpha(int x, int y) const { return data.getBytes()[(size_t(y) * width + x) * 4 + 3]; }
    bool columnHasInk(int x) const
    {
        for (int y = 0; y < height; ++y) {
            if (alpha(x, y)) {
                return true;
            }
        }
        return false;
    }
    bool rowHasInk(int y) const
    {
        for (int x = 0; x < width; ++x) {
            if (alpha(x, y)) {
                return true;
            }
        }
        return false;
    }
    // First and last inked column (or row), -1 when there is none.
    std::pair<int, int> inkColumns() const
    {
        int first = -1;
        int last = -1;
        for (int x = 0; x < width; ++x) {
            if (columnHasInk(x)) {
                // Only the first inked index is kept; each later one moves the last.
                first = first < 0 ? x : first;
                last = x;
            }
        }
        return { first, last };
    }
    std::pair<int, int> inkRows() const
    {
        int first = -1;
        int last = -1;
        for (int y = 0; y < height; ++y) {
            if (rowHasInk(y)) {
                first = first < 0 ? y : first;
                last = y;
            }
        }
        return { first, last };
    }
};

TextBitmap render(const char* text, float width, float height, Device::TextAlign align, int fontSize = 20,
    const std::string& fontName = "Helvetica")
{
    engine::FontDefinition definition;
    definition.fontName = fontName;
    definition.fontSize = fontSize;
    definition.dimensions = engine::Size(width, height);
    TextBitmap bitmap;
    // The call fills in the bitmap's width, height and premultiplied flag, which the tests read
    // afterwards.
    bitmap.data = Device::getTextureDataForText(
        text, definition, align, bitmap.width, bitmap.height, bitmap.premultiplied);
    return bitmap;
}

BitmapDC::Extent measure(const char* text, int fontSize, int maxWidth = 0)
{
    BitmapDC dc;
    dc.setFont("Helvetica", fontSize);
    return dc.sizeWithText(BitmapDC::utf8ToUtf32(text), 0, maxWidth);
}

} // namespace

TEST(Device, FitsTheBitmapToTheTextWhenNoDimensionsAreGiven)
{
    const TextBitmap bitmap = render("Hello", 0, 0, Device::TextAlign::CENTER);
    ASSERT_FALSE(bitmap.data.isNull());
    const BitmapDC::Extent extent = measure("Hello", 20);
    EXPECT_GT(extent.cx, 20);
    // With zero dimensions the bitmap is exactly the measured extent of the text.
    EXPECT_EQ(bitmap.width, extent.cx);
    EXPECT_EQ(bitmap.height, extent.cy);
    EXPECT_EQ(bitmap.data.getSize(), bitmap.width * bitmap.height * 4);
    EXPECT_FALSE(bitmap.premultiplied);

    int inked = 0;
    for (int i = 0; i < bitmap.width * bitmap.height; ++i) {
        const unsigned char* p = bitmap.data.getBytes() + i * 4;
        // Every pixel is white; the glyph shapes live in the alpha channel alone, and the colour
        // is not premultiplied.
        ASSERT_EQ(p[0], 255);
        ASSERT_EQ(p[1], 255);
        ASSERT_EQ(p[2], 255);
        inked += p[3] > 0;
    }
    EXPECT_GT(inked, 20);
}

TEST(Device, PlacesShortTextByHorizontalAlignmentInAWideBox)
{
    const int textWidth = measure("Hi", 20).cx;
    const TextBitmap left = render("Hi", 200, 0, Device::TextAlign::TOP_LEFT);
    const TextBitmap right = render("Hi", 200, 0, Device::TextAlign::TOP_RIGHT);
    const TextBitmap centre = render("Hi", 200, 0, Device::TextAlign::TOP);
    for (const TextBitmap* b : { &left, &right, &centre }) {
        ASSERT_EQ(b->width, 200);
        EXPECT_EQ(b->height, measure("Hi", 20).cy);
    }
    // Left-aligned ink ends within the text's own width.
    EXPECT_LT(left.inkColumns().second, textWidth);
    EXPECT_GE(right.inkColumns().first, 200 - textWidth);
    // Right-aligned ink reaches within 4 pixels of the last column, 199.
    EXPECT_GE(right.inkColumns().second, 200 - 4);
    const auto [first, last] = centre.inkColumns();
    // Centred ink leaves about equal margins: the left gap, first, matches the right gap, 199 -
    // last, within 4 pixels.
    EXPECT_NEAR(first, 199 - last, 4);
}

TEST(Device, PlacesLowTextByVerticalAlignmentAndClipsHighText)
{
    const int lineHeight = measure("Hg", 20).cy;
    const TextBitmap top = render("Hg", 100, 100, Device::TextAlign::TOP_LEFT);
    const TextBitmap bottom = render("Hg", 100, 100, Device::TextAlign::BOTTOM_LEFT);
    const TextBitmap middle = render("Hg", 100, 100, Device::TextAlign::LEFT);
    EXPECT_EQ(top.height, 100);
    EXPECT_LT(top.inkRows().second, lineHeight);
    EXPECT_GE(bottom.inkRows().first, 100 - lineHeight);
    const auto [first, last] = middle.inkRows();
    // The middle line lies within a line-height band centred in the 100-pixel box.
    EXPECT_GE(first, (100 - lineHeight) / 2);
    EXPECT_LE(last, (100 + lineHeight) / 2);

    const TextBitmap clipped = render("Hg", 100, 6, Device::TextAlign::BOTTOM_LEFT);
    EXPECT_EQ(clipped.width, 100);
    EXPECT_EQ(clipped.height, 6);
    // A height below the line height is kept as given, and the data is sized for it.
    EXPECT_EQ(clipped.data.getSize(), 100 * 6 * 4);
}

TEST(Device, WrapsAtSpacesAndBreaksAtLineFeeds)
{
    const int lineHeight = measure("x", 20).cy;
    const int wordWidth = measure("wide", 20).cx;

    // A box five pixels wider than one word cannot hold two words and a space, so each word takes
    // its own line, making three lines.
    const TextBitmap wrapped = render("wide wide wide", float(wordWidth + 5), 0, Device::TextAlign::TOP_LEFT);
    EXPECT_EQ(wrapped.width, wordWidth + 5);
    EXPECT_EQ(wrapped.height, 3 * lineHeight);

    // A bare line feed and a carriage return followed by a line feed each end a line.
    const TextBitmap broken = render("a\nb\r\nc", 0, 0, Device::TextAlign::TOP_LEFT);
    EXPECT_EQ(broken.height, 3 * lineHeight);

    // A word wider than the box is not broken: it overhangs and is cut by the bitmap.
    const TextBitmap overhang = render("wide", 10, 0, Device::TextAlign::TOP_LEFT);
    EXPECT_EQ(overhang.width, 10);
    EXPECT_EQ(overhang.height, lineHeight);
}

TEST(Device, NothingToDrawGivesNullData)
{
    EXPECT_TRUE(render("", 0, 0, Device::TextAlign::CENTER).data.isNull());
    EXPECT_TRUE(render(nullptr, 0, 0, Device::TextAlign::CENTER).data.isNull());
    // A lone line feed has height but no width.
    EXPECT_TRUE(render("\n", 0, 0, Device::TextAlign::CENTER).data.isNull());
}

TEST(BitmapDC, SameFontTwiceIsNotRecreated)
{
    BitmapDC dc;
    // Counts from whatever the counter already holds for this device context.
    const int made = dc.getFontsCreated();
    EXPECT_TRUE(dc.setFont("Arial", 24));
    EXPECT_EQ(dc.getFontsCreated(), made + 1);
    // A directory prefix with the same face and size does not make a new font; the face name is
    // taken without the directory.
    EXPECT_TRUE(dc.setFont("fonts/Arial", 24));
    EXPECT_EQ(dc.getFontsCreated(), made + 1);
    EXPECT_EQ(dc.getFaceName(), "Arial");
    // A change of size alone makes a new font.
    EXPECT_TRUE(dc.setFont("Arial", 25));
    EXPECT_EQ(dc.getFontsCreated(), made + 2);
    EXPECT_EQ(dc.getFontSize(), 25);
}

TEST(BitmapDC, FontFileIsLoadedPrivatelyAndDroppedForAnInstalledFace)
{
    tvtest::TempDir dir;
    const std::filesystem::path fontFile = dir.path() / "Mono Test.ttf";
    // Copied to a name with a space in it, so the face name must come from the file name.
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", fontFile);

    BitmapDC dc;
    ASSERT_TRUE(dc.setFont(fontFile.string(), 20));
    EXPECT_EQ(dc.getFontPath(), fontFile.string());
    // The face name is the file name without its directory and extension.
    EXPECT_EQ(dc.getFaceName(), "Mono Test");
    // A monospaced face: narrow and wide letters advance alike.
    EXPECT_EQ(dc.sizeWithText(U"iiii", 0, 0).cx, dc.sizeWithText(U"MMMM", 0, 0).cx);

    ASSERT_TRUE(dc.setFont("Arial", 20));
    // Switching to an installed face clears the font file path.
    EXPECT_TRUE(dc.getFontPath().empty());
    EXPECT_LT(dc.sizeWithText(U"iiii", 0, 0).cx, dc.sizeWithText(U"MMMM", 0, 0).cx);
}

TEST(BitmapDC, MissingFontFileFallsBackToTheSystemFaceAtTheAskedSize)
{
    BitmapDC dc;
    // A missing file reports failure but still sets the asked size on the fallback face.
    EXPECT_FALSE(dc.setFont("no/such/font.ttf", 30));
    EXPECT_TRUE(dc.getFontPath().empty());
    EXPECT_EQ(dc.getFontSize(), 30);
    // The fallback face's line height exceeds the asked size of 30.
    EXPECT_GT(dc.sizeWithText(U"x", 0, 0).cy, 30);

    const TextBitmap bitmap = render("x", 0, 0, Device::TextAlign::CENTER, 30, "no/such/font.ttf");
    // Rendering with the missing file still yields a bitmap through the fallback.
    EXPECT_FALSE(bitmap.data.isNull());
}

TEST(BitmapDC, Utf8DecodingReplacesMalformedBytes)
{
    // Well-formed input decodes to the expected code points. Each malformed sequence becomes one
    // U+FFFD, and a plain byte after a bad one is still decoded as itself.
    EXPECT_EQ(BitmapDC::utf8ToUtf32("a\xC3\xA9"), U"a\u00E9");
    EXPECT_EQ(BitmapDC::utf8ToUtf32("\xF0\x9F\x98\x80"), U"\U0001F600");
    EXPECT_EQ(BitmapDC::utf8ToUtf32("\x80z"), U"\uFFFDz");
    EXPECT_EQ(BitmapDC::utf8ToUtf32("\xE0\x80\x80"), U"\uFFFD");
    EXPECT_EQ(BitmapDC::utf8ToUtf32("\xED\xA0\x80"), U"\uFFFD");
    EXPECT_EQ(BitmapDC::utf8ToUtf32("\xC3z"), U"\uFFFDz");
}
