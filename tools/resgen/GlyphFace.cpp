/*
 * Wraps one FreeType face at a fixed pixel height and turns its glyphs into 8-bit coverage
 * bitmaps. Every method after open reads the face that open creates, so open must succeed first.
 * textWidth and drawText both run render over a string's bytes, so measuring and drawing skip the
 * same missing glyphs and step by the same advances.
 */
#include "tools/resgen/GlyphFace.h"

#include "tools/resgen/OutputFolder.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace resgen {

GlyphFace::~GlyphFace()
{
    if (_face != nullptr) {
        FT_Done_Face(_face);
    }
    if (_library != nullptr) {
        FT_Done_FreeType(_library);
    }
}

bool GlyphFace::open(const std::filesystem::path& fontFile, int pixelSize)
{
    std::error_code missing;
    // Checked before FreeType starts, so a missing file gets its own message instead of a FreeType
    // error number.
    if (!std::filesystem::is_regular_file(fontFile, missing)) {
        reportError("font not found: '" + fontFile.string()
            + "'. Install DejaVu (Debian package fonts-dejavu-core; scripts/setup.sh does).");
        return false;
    }
    if (FT_Error error = FT_Init_FreeType(&_library)) {
        reportError("cannot start FreeType (error " + std::to_string(error) + ")");
        return false;
    }
    if (FT_Error error = FT_New_Face(_library, fontFile.c_str(), 0, &_face)) {
        reportError("cannot open font '" + fontFile.string() + "' (FreeType error " + std::to_string(error) + ")");
        return false;
    }
    if (FT_Error error = FT_Set_Pixel_Sizes(_face, 0, static_cast<FT_UInt>(pixelSize))) {
        reportError("font '" + fontFile.string() + "' has no " + std::to_string(pixelSize) + " px size (FreeType error "
            + std::to_string(error) + ")");
        return false;
    }
    return true;
}

bool GlyphFace::render(char32_t code, Glyph& glyph) const
{
    const FT_UInt index = FT_Get_Char_Index(_face, code);
    // Char index 0 means the face has no glyph for the code. FT_LOAD_RENDER also rasterises the
    // outline into slot->bitmap.
    if (index == 0 || FT_Load_Glyph(_face, index, FT_LOAD_RENDER) != 0) {
        return false;
    }
    const FT_GlyphSlot slot = _face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // Only 8-bit grey bitmaps stored top-down are copied, and a negative pitch fails here. A pitch
    // wider than the width is allowed, and the padding is skipped row by row below.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.pitch < static_cast<int>(bitmap.width)) {
        return false;
    }
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    // The advance is in 26.6 fixed point, and adding 32 before the shift rounds to the nearest
    // pixel, e.g. 650 gives 682 >> 6 = 10.
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * glyph.height);
    for (int row = 0; row < glyph.height; ++row) {
        const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        std::copy(source, source + glyph.width, glyph.coverage.begin() + static_cast<std::ptrdiff_t>(row) * glyph.width);
    }
    return true;
}

int GlyphFace::ascender() const
{
    // Adding 63 rounds up instead of to nearest, e.g. 650 gives 713 >> 6 = 11.
    return static_cast<int>((_face->size->metrics.ascender + 63) >> 6);
}

int GlyphFace::lineHeight() const
{
    return static_cast<int>((_face->size->metrics.height + 63) >> 6);
}

std::string GlyphFace::familyName() const
{
    return _face->family_name != nullptr ? _face->family_name : "";
}

bool GlyphFace::isBold() const
{
    return (_face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
}

int GlyphFace::textWidth(const std::string& text) const
{
    int width = 0;
    Glyph glyph;
    // Each byte is taken as one character code. Glyphs the face lacks add nothing, just as
    // drawText skips them.
    for (unsigned char c : text) {
        if (render(c, glyph)) {
            width += glyph.advance;
        }
    }
    return width;
}

void GlyphFace::drawText(Canvas& canvas, int x, int baseline, const std::string& text, Rgba colour) const
{
    Glyph glyph;
    for (unsigned char c : text) {
        if (!render(c, glyph)) {
            continue;
        }
        for (int row = 0; row < glyph.height; ++row) {
            for (int column = 0; column < glyph.width; ++column) {
                const int coverage = glyph.coverage[static_cast<std::size_t>(row) * glyph.width + column];
                Rgba ink = colour;
                // Scales the colour's alpha by coverage, e.g. alpha 200 at coverage 128 gives 200
                // * 128 / 255 = 100.
                ink.a = static_cast<std::uint8_t>(colour.a * coverage / 255);
                // Rows start top pixels above the baseline: with top 10 and baseline 30, the first
                // row lands on y 20.
                canvas.blendPixel(x + glyph.left + column, baseline - glyph.top + row, ink);
            }
        }
        x += glyph.advance;
    }
}

} // namespace resgen
