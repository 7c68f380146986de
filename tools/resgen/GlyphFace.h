#pragma once

#include "tools/resgen/Canvas.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace resgen {

// One rendered glyph: 8-bit coverage rows from the top, placed relative to the pen on the baseline.
struct Glyph {
    int width = 0;
    int height = 0;
    int left = 0; // from the pen to the first column
    int top = 0; // from the baseline up to the first row
    int advance = 0; // whole pixels
    std::vector<std::uint8_t> coverage;
};

// A FreeType face at one pixel size. Not copyable; owns its FreeType library.
class GlyphFace {
public:
    GlyphFace() = default;
    GlyphFace(const GlyphFace&) = delete;
    GlyphFace& operator=(const GlyphFace&) = delete;
    ~GlyphFace();

    // Opens the font file at the given pixel height; false with the cause reported.
    bool open(const std::filesystem::path& fontFile, int pixelSize);

    // False when the face has no glyph for the code (or FreeType fails to render it).
    bool render(char32_t code, Glyph& glyph) const;

    int ascender() const; // pixels above the baseline
    int lineHeight() const; // pixels from one baseline to the next
    std::string familyName() const;
    bool isBold() const;

    // Width of an ASCII text drawn with drawText.
    int textWidth(const std::string& text) const;
    // Blends an ASCII text in the colour, its pen starting at (x, baseline).
    void drawText(Canvas& canvas, int x, int baseline, const std::string& text, Rgba colour) const;

private:
    FT_LibraryRec_* _library = nullptr;
    FT_FaceRec_* _face = nullptr;
};

} // namespace resgen
