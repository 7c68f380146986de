/*
 * Renders UTF-8 text into an RGBA texture through a process-wide BitmapDC that holds a FreeType
 * library, a stock face and an optional font-file face. Device::getTextureDataForText selects the
 * font with setFont, then calls drawText. drawText decodes the text, wraps it into lines with
 * layout, places a box from the alignment, and rasterises each line with drawLine into an 8-bit
 * coverage bitmap. The coverage is then expanded to white RGBA pixels. The current face, its name
 * and its size are state kept between calls, so setFont runs before drawing, and a font-file face
 * lives until the next setFont or removeCustomFont.
 */
#include "engine/window/Device.h"

#include "engine/foundation/io/FileUtils.h"
#include "engine/foundation/Log.h"
// A plain record shared with the texture code; nothing from the rendering library is linked.
#include "engine/rendering/FontDefinition.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace engine {

namespace {

// Pushed by utf8ToUtf32 once for each rejected lead byte and once for each broken or invalid
// sequence.
constexpr char32_t kReplacementCharacter = 0xFFFD;

// Only the ASCII space separates words for wrapping; tabs and other blanks are measured as part of
// a word.
bool isSpace(char32_t c)
{
    return c == U' ';
}

// Both CR and LF end a paragraph in layout, which then joins a CR LF pair into a single break.
bool isLineBreak(char32_t c)
{
    return c == U'\n' || c == U'\r';
}

// Takes the low nibble of the alignment code (1 left, 2 right, 3 centre); TOP_RIGHT (0x12) gives
// 2.
int horizontalPart(Device::TextAlign align)
{
    return static_cast<int32_t>(align) & 0x0F;
}

// Takes the high nibble (1 top, 2 bottom, 3 centre); BOTTOM (0x23) gives 2.
int verticalPart(Device::TextAlign align)
{
    return (static_cast<int32_t>(align) >> 4) & 0x0F;
}

// The widest line by the height of all lines.
template <typename Lines> BitmapDC::Extent extentOf(const Lines& lines, int lineHeight)
{
    BitmapDC::Extent extent;
    for (const auto& line : lines) {
        extent.cx = std::max(extent.cx, line.width);
    }
    // Every line counts at the same height, including the empty lines left by blank paragraphs:
    // three lines at 13 pixels give 39.
    extent.cy = static_cast<int>(lines.size()) * lineHeight;
    return extent;
}

} // namespace

// The failure branches return before width, height and hasPremultipliedAlpha are written, so those
// outputs are only set on success. The definition's dimensions become the box, and drawText writes
// the final bitmap size back into it.
Data Device::getTextureDataForText(const char* text, const FontDefinition& definition, TextAlign align,
    int& width, int& height, bool& hasPremultipliedAlpha)
{
    BitmapDC& dc = BitmapDC::getInstance();
    // A failed setFont is only logged, because setFont still leaves the system face or the stock
    // font current and drawing goes on with that.
    if (!dc.setFont(definition.fontName, definition.fontSize)) {
        logMessage("Can't found font(%s), use system default", definition.fontName.c_str());
    }

    BitmapDC::Extent size { static_cast<int>(definition.dimensions.width),
        static_cast<int>(definition.dimensions.height) };
    // A zero text height means drawText drew nothing: no text, no face, or no bitmap memory.
    if (dc.drawText(text, size, align) == 0) {
        return Data();
    }
    const std::vector<uint8_t>& coverage = dc.getBitmap();
    // drawText returns the text height even when a zero box dimension leaves no bitmap. Text of
    // only line breaks, such as "\n", measures 0 wide and ends up here.
    if (coverage.empty()) {
        logMessage("cannot draw text '%s': empty %d x %d bitmap", text, size.cx, size.cy);
        return Data();
    }

    // Each coverage byte becomes four RGBA bytes, so a 100 x 20 bitmap needs 8000 bytes. The total
    // is also checked against INT32_MAX because it is passed to Data as an int32_t.
    const size_t pixelCount = coverage.size();
    auto* pixels = static_cast<unsigned char*>(std::malloc(pixelCount * 4));
    if (!pixels || pixelCount * 4 > size_t(INT32_MAX)) {
        std::free(pixels);
        logMessage("cannot draw text '%s': no memory for a %d x %d bitmap", text, size.cx, size.cy);
        return Data();
    }
    // The colour is fixed white and only alpha carries the glyph, which is why the data is
    // reported as not premultiplied.
    for (size_t i = 0; i < pixelCount; ++i) {
        pixels[i * 4] = 255;
        pixels[i * 4 + 1] = 255;
        pixels[i * 4 + 2] = 255;
        pixels[i * 4 + 3] = coverage[i];
    }

    width = size.cx;
    height = size.cy;
    hasPremultipliedAlpha = false;
    Data result;
    result.fastSet(pixels, static_cast<int32_t>(pixelCount * 4));
    return result;
}

BitmapDC::BitmapDC()
{
    // If FreeType cannot start, _library stays null. Every later loadFace then returns null,
    // setFont fails and drawText draws nothing.
    if (FT_Init_FreeType(&_library) != 0) {
        _library = nullptr;
        logMessage("cannot start FreeType: system-font text is not available");
        return;
    }
    // The stock face is loaded once at DEFAULT_FONT_SIZE and kept for the object's whole life.
    // removeCustomFont always falls back to it, and it is the first font counted by _fontsCreated.
    _stockFace = loadFace(SYSTEM_FONT_PATH, DEFAULT_FONT_SIZE);
    if (!_stockFace) {
        logMessage("cannot load the system font '%s'", SYSTEM_FONT_PATH);
    }
    _face = _stockFace;
    // This is the family name FreeType reads from the file, or empty without a stock face. setFont
    // compares requested face names against it.
    _faceName = _stockFace && _stockFace->family_name ? _stockFace->family_name : "";
    _fontSize = DEFAULT_FONT_SIZE;
}

BitmapDC::~BitmapDC()
{
    // The custom face is released first, then the stock face, then the library that owns them
    // both.
    removeCustomFont();
    if (_stockFace) {
        FT_Done_Face(_stockFace);
    }
    if (_library) {
        FT_Done_FreeType(_library);
    }
}

// A function-local static: it is built on the first call and destroyed at exit.
BitmapDC& BitmapDC::getInstance()
{
    static BitmapDC instance;
    return instance;
}

// Passing 0 as the width makes the face scale to `size` pixels of height. A face that opens but
// cannot be sized is freed before null is returned. Each success increments _fontsCreated.
FT_Face BitmapDC::loadFace(const std::string& path, int size)
{
    if (!_library || path.empty()) {
        return nullptr;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(_library, path.c_str(), 0, &face) != 0) {
        return nullptr;
    }
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0) {
        FT_Done_Face(face);
        return nullptr;
    }
    ++_fontsCreated;
    return face;
}

bool BitmapDC::setFont(const std::string& fontName, int size)
{
    // The base name drops any folder, so "fonts/title.ttf" gives "title.ttf", and the face name
    // becomes "title".
    const size_t slash = fontName.rfind('/');
    const std::string baseName = slash == std::string::npos ? fontName : fontName.substr(slash + 1);
    // A font file is recognised only by this substring anywhere in the name; the file itself is
    // not examined.
    const bool isFontFile
        = fontName.find(".ttf") != std::string::npos || fontName.find(".TTF") != std::string::npos;
    std::string fontPath;
    std::string faceName = baseName;
    if (isFontFile) {
        FileUtils* files = FileUtils::getInstance();
        // Without FileUtils the name is used as given as the path.
        fontPath = files ? files->fullPathForFilename(fontName) : fontName;
        faceName = baseName.substr(0, baseName.rfind('.'));
    }
    // Negative sizes are taken by magnitude, so -24 and 24 both give 24; 0 gives DEFAULT_FONT_SIZE
    // (11).
    const int height = size != 0 ? std::abs(size) : DEFAULT_FONT_SIZE;

    // The comparison uses the face name only, so "a/Sans" and "b/Sans" match. After a font file
    // fails, the fallback face is stored under the asked name, so repeating that same call stops
    // here and returns true.
    if (height == _fontSize && faceName == _faceName) {
        return true;
    }

    // The old custom face is freed before loading. removeCustomFont also resets the name and size
    // to the stock ones, which the assignments below overwrite on success.
    removeCustomFont();
    // A plain face name always loads the system font file at the new height, as a face separate
    // from the stock one.
    FT_Face face = isFontFile ? loadFace(fontPath, height) : loadFace(SYSTEM_FONT_PATH, height);
    // `made` records whether the asked font came up. The fallback below can still leave a usable
    // face, but the call then reports false.
    const bool made = face != nullptr;
    if (made && isFontFile) {
        _curFontPath = fontPath;
    }
    if (!face && isFontFile) {
        // Like a font mapper: a face that cannot be had is replaced by the system face.
        face = loadFace(SYSTEM_FONT_PATH, height);
    }
    // Neither the file nor the system font loaded, and removeCustomFont has already made the stock
    // font current.
    if (!face) {
        return false;
    }
    _face = face;
    _faceName = faceName;
    _fontSize = height;
    return made;
}

void BitmapDC::removeCustomFont()
{
    // Only a face other than the stock one is freed here, so the stock face survives every call.
    if (_face && _face != _stockFace) {
        FT_Done_Face(_face);
    }
    _face = _stockFace;
    _faceName = _stockFace && _stockFace->family_name ? _stockFace->family_name : "";
    _fontSize = DEFAULT_FONT_SIZE;
    _curFontPath.clear();
}

bool BitmapDC::prepareBitmap(int width, int height)
{
    // The old bitmap is dropped first, so after a failure or a zero dimension getBitmap() is empty
    // and both dimensions are 0.
    _bitmap.clear();
    _bitmapWidth = 0;
    _bitmapHeight = 0;
    if (width <= 0 || height <= 0) {
        return true;
    }
    // The product is taken in size_t, so 50000 x 50000 does not overflow int before the allocation
    // is tried.
    const size_t bytes = size_t(width) * size_t(height);
    try {
        _bitmap.assign(bytes, 0);
    } catch (const std::bad_alloc&) {
        logMessage("cannot allocate a %d x %d text bitmap", width, height);
        return false;
    }
    _bitmapWidth = width;
    _bitmapHeight = height;
    return true;
}

int BitmapDC::advanceOf(char32_t c)
{
    if (FT_Load_Char(_face, c, FT_LOAD_DEFAULT) != 0) {
        return 0;
    }
    // Rounds the 26.6 fixed-point advance to whole pixels: 832 (13.0 px) + 32 >> 6 = 13, and 800
    // (12.5 px) also rounds to 13. A character FreeType cannot load measures 0.
    return static_cast<int>((_face->glyph->advance.x + 32) >> 6);
}

int BitmapDC::lineHeight() const
{
    const FT_Size_Metrics& metrics = _face->size->metrics;
    // Ascent and descent are each rounded up from 26.6 units and then added; the descender is
    // negative, so it is negated. Ascender 704 and descender -192 give 11 + 3 = 14.
    return static_cast<int>(((metrics.ascender + 63) >> 6) + ((-metrics.descender + 63) >> 6));
}

std::vector<BitmapDC::Line> BitmapDC::layout(const std::u32string& text, int maxWidth)
{
    // Each Line is a half-open [begin, end) range of code points plus its pixel width. Every
    // paragraph yields at least one line, so "a\n\nb" gives three lines.
    std::vector<Line> lines;
    size_t pos = 0;
    while (true) {
        size_t paragraphEnd = pos;
        while (paragraphEnd < text.size() && !isLineBreak(text[paragraphEnd])) {
            ++paragraphEnd;
        }

        // Greedy word wrap: spaces before a word that moves to the next line are dropped.
        Line line { pos, pos, 0 };
        bool hasWord = false;
        size_t i = pos;
        // Each pass takes a run of spaces and the word after it as one unit, so spaces are always
        // placed together with the word they precede.
        while (i < paragraphEnd) {
            int spacesWidth = 0;
            while (i < paragraphEnd && isSpace(text[i])) {
                spacesWidth += advanceOf(text[i++]);
            }
            const size_t wordBegin = i;
            int wordWidth = 0;
            while (i < paragraphEnd && !isSpace(text[i])) {
                wordWidth += advanceOf(text[i++]);
            }
            const bool isTrailingSpace = wordBegin == i;
            // A unit stays on the line when the line has no word yet, so an overlong first word is
            // kept whole. It also stays when wrapping is off, when it is only trailing spaces, or
            // when it fits. With maxWidth 100, a line at 80 plus a 5-pixel space and a 20-pixel
            // word (105) wraps.
            if (!hasWord || maxWidth <= 0 || isTrailingSpace
                || line.width + spacesWidth + wordWidth <= maxWidth) {
                line.end = i;
                line.width += spacesWidth + wordWidth;
                hasWord = hasWord || !isTrailingSpace;
            } else {
                lines.push_back(line);
                // hasWord stays true for the new line, so a following unit that does not fit wraps
                // again.
                line = Line { wordBegin, i, wordWidth };
            }
        }
        // Pushed even when empty, so a blank paragraph still takes one line height.
        lines.push_back(line);

        // Text ending in a break gets one more empty paragraph, so "a\n" gives two lines.
        if (paragraphEnd >= text.size()) {
            break;
        }
        // "\r\n" is one break.
        pos = paragraphEnd + 1;
        if (text[paragraphEnd] == U'\r' && pos < text.size() && text[pos] == U'\n') {
            ++pos;
        }
    }
    return lines;
}

// Uses the same layout and extent as drawText, so it predicts drawText's measured size for the
// same maxWidth.
BitmapDC::Extent BitmapDC::sizeWithText(const std::u32string& text, unsigned /*format*/, int maxWidth)
{
    if (text.empty() || !_face) {
        return {};
    }
    return extentOf(layout(text, maxWidth), lineHeight());
}

// Draws the line with the pen starting at x and the baseline `baseline` pixels from the bitmap
// top. Coverage is merged by keeping the larger value, so overlapping glyphs do not erase each
// other. Only pixels inside [clipLeft, clipRight) x [clipTop, clipBottom) are written, and
// drawText keeps that rectangle inside the bitmap.
void BitmapDC::drawLine(const std::u32string& text, const Line& line, int x, int baseline, int clipLeft,
    int clipTop, int clipRight, int clipBottom)
{
    int pen = x;
    for (size_t i = line.begin; i < line.end; ++i) {
        // A glyph that fails to load is skipped without moving the pen.
        if (FT_Load_Char(_face, text[i], FT_LOAD_RENDER) != 0) {
            continue;
        }
        const FT_GlyphSlot glyph = _face->glyph;
        const FT_Bitmap& bitmap = glyph->bitmap;
        const int left = pen + glyph->bitmap_left;
        // bitmap_top is the glyph's height above the baseline, so its rows run downward from
        // baseline - bitmap_top.
        const int top = baseline - glyph->bitmap_top;
        for (int row = 0; row < static_cast<int>(bitmap.rows); ++row) {
            const int y = top + row;
            // Rows are only read when the pitch is positive; a bitmap stored bottom-up draws
            // nothing.
            if (y < clipTop || y >= clipBottom || bitmap.pitch <= 0) {
                continue;
            }
            const uint8_t* source = bitmap.buffer + size_t(row) * size_t(bitmap.pitch);
            uint8_t* target = _bitmap.data() + size_t(y) * size_t(_bitmapWidth);
            for (int column = 0; column < static_cast<int>(bitmap.width); ++column) {
                const int px = left + column;
                if (px < clipLeft || px >= clipRight) {
                    continue;
                }
                uint8_t value = 0;
                if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
                    // Monochrome bitmaps pack eight pixels per byte, high bit first, so column 10
                    // reads bit 0x20 of byte 1. Other pixel modes give 0.
                    value = (source[column >> 3] & (0x80 >> (column & 7))) ? 255 : 0;
                } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
                    value = source[column];
                }
                target[px] = std::max(target[px], value);
            }
        }
        // Uses the same rounding as advanceOf, so drawn positions match the widths that layout
        // measured.
        pen += static_cast<int>((glyph->advance.x + 32) >> 6);
    }
}

// Measures the text wrapped to size.cx, then works out a text block [rectLeft, rectRight) x
// [rectTop, rectBottom) inside the bitmap from the alignment and the box. It then allocates the
// bitmap and draws each line into it.
int BitmapDC::drawText(const char* text, Extent& size, Device::TextAlign align)
{
    if (!text || !*text || !_face) {
        return 0;
    }
    const int horizontal = horizontalPart(align);
    const int vertical = verticalPart(align);
    // Word wrap is always requested, and left alignment (1) sets no bit; only FORMAT_RIGHT and
    // FORMAT_CENTER move text below.
    unsigned format = FORMAT_WORDBREAK;
    if (horizontal == 2) {
        format |= FORMAT_RIGHT;
    } else if (horizontal == 3) {
        format |= FORMAT_CENTER;
    }

    const std::u32string utf32 = utf8ToUtf32(text);
    // size.cx is passed as maxWidth, so a box width of 0 or less lays the text out without
    // wrapping.
    const std::vector<Line> lines = layout(utf32, size.cx);
    const int lineH = lineHeight();
    const Extent measured = extentOf(lines, lineH);

    int rectLeft = 0;
    int rectTop = 0;
    int rectBottom = measured.cy;
    if (size.cx > 0) {
        // Spare width shifts the whole block: a 200-pixel box with 150-pixel text gives rectLeft
        // 50 for right alignment and 25 for centre.
        if (measured.cx < size.cx && horizontal != 1) {
            const int spare = size.cx - measured.cx;
            rectLeft = (format & FORMAT_RIGHT) ? spare : (format & FORMAT_CENTER) ? spare / 2 : 0;
        }
        // Text taller than the box is cut at the box bottom, and vertical alignment is not
        // applied, so the first lines stay visible.
        if (size.cy > 0 && size.cy < measured.cy) {
            rectBottom = size.cy;
        } else if (size.cy > 0) {
            // The text fits, so it is placed by the vertical part: bottom at the spare height,
            // centre at half of it, top at 0. A 100-pixel box with 40 pixels of text puts the top
            // at 60 or 30.
            format |= FORMAT_NOCLIP;
            const int spare = size.cy - measured.cy;
            rectTop = vertical == 2 ? spare : vertical == 3 ? spare / 2 : 0;
            rectBottom = rectTop + measured.cy;
        } else {
            // A zero box height makes the bitmap exactly as tall as the text.
            size.cy = measured.cy;
            format |= FORMAT_NOCLIP;
        }
    } else {
        // Without a box width the bitmap is exactly the measured text, whatever cy was given.
        size = measured;
    }
    const int rectRight = rectLeft + measured.cx;

    if (!prepareBitmap(size.cx, size.cy)) {
        return 0;
    }
    // A zero dimension leaves no bitmap, but the height is still returned; getTextureDataForText
    // then finds the bitmap empty.
    if (_bitmap.empty()) {
        return measured.cy;
    }

    // Clipping stays on when the text was cut to the box height or when there is no box width.
    // Columns are then also limited to the text block's width.
    const bool clip = (format & FORMAT_NOCLIP) == 0;
    const int clipLeft = clip ? std::max(0, rectLeft) : 0;
    const int clipTop = clip ? std::max(0, rectTop) : 0;
    const int clipRight = clip ? std::min(_bitmapWidth, rectRight) : _bitmapWidth;
    const int clipBottom = clip ? std::min(_bitmapHeight, rectBottom) : _bitmapHeight;
    // The ascent is rounded up as in lineHeight, so each baseline sits that far below its line's
    // top.
    const int ascent = static_cast<int>((_face->size->metrics.ascender + 63) >> 6);
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        int x = rectLeft;
        // Each line is aligned again inside the block: in a 150-pixel block, an 80-pixel line
        // moves 70 pixels right, or 35 when centred.
        if (format & FORMAT_RIGHT) {
            x += measured.cx - line.width;
        } else if (format & FORMAT_CENTER) {
            x += (measured.cx - line.width) / 2;
        }
        const int top = rectTop + static_cast<int>(i) * lineH;
        drawLine(utf32, line, x, top + ascent, clipLeft, clipTop, clipRight, clipBottom);
    }
    return measured.cy;
}

std::u32string BitmapDC::utf8ToUtf32(const char* text)
{
    std::u32string out;
    if (!text) {
        return out;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        const unsigned char lead = *p;
        int length = 0;
        char32_t value = 0;
        char32_t minimum = 0;
        // Lead bytes 0xC0, 0xC1 and 0xF5 to 0xFF, and stray continuation bytes, fall to the last
        // branch.
        if (lead < 0x80) {
            out.push_back(lead);
            ++p;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            value = lead & 0x1F;
            minimum = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            value = lead & 0x0F;
            minimum = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            value = lead & 0x07;
            minimum = 0x10000;
        } else {
            out.push_back(kReplacementCharacter);
            ++p;
            continue;
        }
        int taken = 1;
        // Stops at the first byte that is not a continuation byte, including the terminating NUL,
        // so decoding never reads past the string.
        while (taken < length && (p[taken] & 0xC0) == 0x80) {
            value = (value << 6) | (p[taken] & 0x3F);
            ++taken;
        }
        const bool complete = taken == length;
        // An invalid sequence gives one U+FFFD and skips only the bytes it consumed. "E2 82 41"
        // therefore yields U+FFFD and then "A"; overlong forms such as "E0 80 80" fail the minimum
        // test.
        if (!complete || value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
            out.push_back(kReplacementCharacter);
            p += taken;
            continue;
        }
        out.push_back(value);
        p += length;
    }
    return out;
}

} // namespace engine
