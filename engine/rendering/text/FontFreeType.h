#pragma once

#include "engine/foundation/math/Rect.h"
#include "engine/rendering/text/Font.h"

#include <string>
#include <vector>

typedef struct FT_FaceRec_* FT_Face;
typedef struct FT_StrokerRec_* FT_Stroker;

namespace engine {

// One rendered glyph: coverage bytes (rows top down; two bytes per pixel,
// outline then fill, for outlined fonts), the glyph rectangle relative to the
// pen in pixels (y down from the baseline) and the pen advance.
struct GlyphBitmap {
    std::vector<unsigned char> data;
    int width = 0;
    int height = 0;
    Rect rect;
    int xAdvance = 0;
};

// A Font over one TrueType or OpenType face rendered with FreeType, optionally
// outlined with the stroker or turned into a distance field. Each font file is
// read once and shared by every size opened on it while any is alive. The
// FreeType library stays up from the first font until shutdownFreeType(); a
// font that outlives the shutdown renders nothing and frees nothing of
// FreeType's (the shutdown has freed its face and its stroker). Main thread only.
class FontFreeType : public Font {
public:
    // Reference count 1, not autoreleased (createFontAtlas hands it to the
    // atlas); null when the file cannot be read or opened at that size.
    static FontFreeType* create(const std::string& fontName, int fontSize, GlyphCollection glyphs,
        const char* customGlyphs, bool distanceFieldEnabled, int outline);
    // Releases the library; the next font starts it again.
    static void shutdownFreeType();
    // Number of font files whose bytes are held (for tests).
    static size_t getCachedFontDataCount();
    // Number of outline strokers held by live fonts (for tests); a shutdown
    // frees them all.
    static size_t getLiveStrokerCount();

    ~FontFreeType() override;

    // The atlas takes this font's reference; a fixed glyph collection is
    // rendered at once.
    FontAtlas* createFontAtlas() override;
    // Kerning of each letter with the one before it (element 0 is 0); null
    // without a face or for empty text.
    int* getHorizontalKerningForTextUTF16(const std::u16string& text, int& outNumLetters) const override;
    int getFontMaxHeight() const override;
    int getFontAscender() const;
    int getHorizontalKerningForChars(char16_t first, char16_t second) const;

    // False (zero rectangle and advance) for a character the face does not
    // map or cannot load; also false, with the advance kept, for a blank glyph.
    bool getGlyphBitmap(char16_t character, GlyphBitmap& out) const;
    // Writes the glyph into a page buffer of pageWidth x pageHeight pixels at
    // (posX, posY): as a distance map ((width + 6) x (height + 6) bytes), as
    // outline and fill pairs, or as plain coverage. Pixels beyond the page are
    // dropped.
    void renderCharAt(unsigned char* dest, int posX, int posY, const GlyphBitmap& glyph, int pageWidth,
        int pageHeight) const;

    bool isDistanceFieldEnabled() const { return _distanceFieldEnabled; }
    float getOutlineSize() const { return _outlineSize; }

private:
    FontFreeType(bool distanceFieldEnabled, int outline);
    bool createFontObject(const std::string& fontName, int fontSize);
    // The stroked outer border of the glyph as coverage, its box in 26.6 units.
    bool getGlyphBitmapWithOutline(char16_t character, std::vector<unsigned char>& out, long box[4]) const;

    // The face while the library it was made with is up; null after a
    // shutdown, which took the face with it.
    FT_Face face() const;

    FT_Face _fontRef = nullptr;
    unsigned _libraryGeneration = 0;
    FT_Stroker _stroker = nullptr;
    std::string _fontName;
    bool _dataHeld = false;
    bool _distanceFieldEnabled = false;
    float _outlineSize = 0.0f;
};

} // namespace engine
