#pragma once

#include "engine/foundation/Data.h"

#include <cstdint>
#include <string>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace engine {

struct FontDefinition;

// Platform services of the engine: text rendered with a system font.
class Device {
public:
    // Low four bits horizontal (1 left, 2 right, 3 centre), high four bits vertical
    // (1 top, 2 bottom, 3 centre).
    enum class TextAlign : int32_t {
        TOP_LEFT = 0x11,
        TOP_RIGHT = 0x12,
        TOP = 0x13,
        BOTTOM_LEFT = 0x21,
        BOTTOM_RIGHT = 0x22,
        BOTTOM = 0x23,
        LEFT = 0x31,
        RIGHT = 0x32,
        CENTER = 0x33,
    };

    // Renders UTF-8 text with the definition's font name and size (pixels) inside its
    // dimensions (each truncated to an integer; 0 = fit the text). Returns width x height
    // RGBA8888 pixels, rows top-down, every pixel white with alpha = glyph coverage (the
    // fill colour is not applied); hasPremultipliedAlpha is set to false. A font that
    // cannot be loaded is logged and the system font is used. Returns the null Data when
    // nothing could be drawn (no text, no usable font, an empty or unallocatable
    // bitmap). Main thread only.
    static Data getTextureDataForText(const char* text, const FontDefinition& definition, TextAlign align,
        int& width, int& height, bool& hasPremultipliedAlpha);
};

// The drawing surface behind Device::getTextureDataForText: a current font and an
// 8-bit coverage bitmap, over FreeType. The system font is DejaVu Sans
// (SYSTEM_FONT_PATH); any face name that is not a font file maps to it. A font file
// ("x.ttf") is loaded privately for as long as it is the current font. Not thread-safe.
class BitmapDC {
public:
    static constexpr const char* SYSTEM_FONT_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // Pixel height of the stock font, used while no size is asked for.
    static constexpr int DEFAULT_FONT_SIZE = 11;

    // Format bits of sizeWithText and drawText.
    static constexpr unsigned FORMAT_CENTER = 1;
    static constexpr unsigned FORMAT_RIGHT = 2;
    static constexpr unsigned FORMAT_WORDBREAK = 16;
    static constexpr unsigned FORMAT_NOCLIP = 256;

    // A size in pixels.
    struct Extent {
        int cx = 0;
        int cy = 0;
    };

    // Starts with the stock font (the system font at DEFAULT_FONT_SIZE) and no bitmap.
    BitmapDC();
    ~BitmapDC();
    BitmapDC(const BitmapDC&) = delete;
    BitmapDC& operator=(const BitmapDC&) = delete;

    // The process-wide instance, made on first use and destroyed at exit.
    static BitmapDC& getInstance();

    // Selects a font: a name containing ".ttf" or ".TTF" is a font file (looked up
    // through FileUtils) whose face is named like the file without folder and
    // extension; any other name is a face name (the part after the last '/'). Size 0
    // keeps the stock size. Nothing is reloaded when the face name and size equal the
    // current ones. Returns false when the font could not be made (a missing or corrupt
    // file); the system face at the asked size is then current when it loads, else the
    // stock font.
    bool setFont(const std::string& fontName, int size);

    // Lays out and draws UTF-8 text into a new bitmap, white coverage on zero. `size` is
    // the box (cx <= 0: fit the text; cy <= 0: fit the text height) and comes back as
    // the bitmap size. Lines wrap at spaces to the box width and break at line feeds; a
    // word wider than the box is not broken. Text lower than the box is placed by the
    // vertical alignment; text higher than the box is clipped to it. Returns the text
    // height, 0 when nothing was drawn.
    int drawText(const char* text, Extent& size, Device::TextAlign align);

    // The width of the widest line and the height of all lines of `text`. maxWidth > 0
    // wraps lines to that width; format's horizontal bits are accepted and ignored
    // here. (0, 0) for an empty text.
    Extent sizeWithText(const std::u32string& text, unsigned format, int maxWidth);

    // Replaces the bitmap with a zeroed width x height one; a width or height of 0 or
    // less leaves no bitmap and is not a failure. False when it cannot be allocated.
    bool prepareBitmap(int width, int height);

    // Drops a loaded font file and returns to the stock font.
    void removeCustomFont();

    // Coverage bytes, rows top-down, getBitmapWidth() x getBitmapHeight(); empty when
    // there is no bitmap.
    const std::vector<uint8_t>& getBitmap() const { return _bitmap; }
    int getBitmapWidth() const { return _bitmapWidth; }
    int getBitmapHeight() const { return _bitmapHeight; }

    // Full path of the font file in use; empty for the system font.
    const std::string& getFontPath() const { return _curFontPath; }
    const std::string& getFaceName() const { return _faceName; }
    // Pixel height the current font was made with.
    int getFontSize() const { return _fontSize; }
    // Counts the fonts made so far (the stock font included).
    int getFontsCreated() const { return _fontsCreated; }

    // Decodes UTF-8; malformed bytes become U+FFFD each.
    static std::u32string utf8ToUtf32(const char* text);

private:
    struct Line {
        size_t begin = 0;
        size_t end = 0;
        int width = 0;
    };

    FT_FaceRec_* loadFace(const std::string& path, int size);
    int advanceOf(char32_t c);
    int lineHeight() const;
    std::vector<Line> layout(const std::u32string& text, int maxWidth);
    void drawLine(const std::u32string& text, const Line& line, int x, int baseline, int clipLeft,
        int clipTop, int clipRight, int clipBottom);

    FT_LibraryRec_* _library = nullptr;
    FT_FaceRec_* _stockFace = nullptr;
    // The current font: _stockFace or a face of its own.
    FT_FaceRec_* _face = nullptr;
    std::string _faceName;
    int _fontSize = 0;
    std::string _curFontPath;
    int _fontsCreated = 0;
    std::vector<uint8_t> _bitmap;
    int _bitmapWidth = 0;
    int _bitmapHeight = 0;
};

} // namespace engine
