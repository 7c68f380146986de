/*
 * Maps a glyph collection to the characters a TrueType atlas renders up front. A stored custom
 * string takes precedence; otherwise NEHE and ASCII return fixed strings that outlive every
 * caller, and setCurrentGlyphCollection decides which of these applies.
 */
#include "engine/rendering/text/Font.h"

namespace engine {
namespace {

// U+0021 to U+007E, then a space.
const char kNeheGlyphs[] = "!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
                           "abcdefghijklmnopqrstuvwxyz{|}~ ";

// '"', '!', U+0023 to U+007E, U+00A1 to U+00FE (UTF-8), then a space.
const std::string& asciiGlyphs()
{
    // The string is built once, on the first call, and lives until the program exits, so the c_str
    // pointer handed out stays valid.
    static const std::string glyphs = [] {
        std::string text = "\"!";
        for (int c = 0x23; c <= 0x7E; ++c) {
            text.push_back(static_cast<char>(c));
        }
        for (int c = 0xA1; c <= 0xFE; ++c) {
            // Two-byte UTF-8 encoding, for example 0xA1 becomes 0xC2 0xA1: 0xC0 | (0xA1 >> 6) =
            // 0xC2 and 0x80 | (0xA1 & 0x3F) = 0xA1.
            text.push_back(static_cast<char>(0xC0 | (c >> 6)));
            text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
        text.push_back(' ');
        return text;
    }();
    return glyphs;
}

} // namespace

Font::~Font() = default;

const char* Font::getCurrentGlyphCollection() const
{
    if (_hasCustomGlyphs) {
        return _customGlyphs.c_str();
    }
    switch (_usedGlyphs) {
    case GlyphCollection::NEHE:
        return kNeheGlyphs;
    case GlyphCollection::ASCII:
        return asciiGlyphs().c_str();
    default:
        return nullptr;
    }
}

void Font::setCurrentGlyphCollection(GlyphCollection glyphs, const char* customGlyphs)
{
    // The old string is cleared first, so a switch to NEHE or ASCII, or a null string, leaves no
    // stale custom glyphs behind.
    _customGlyphs.clear();
    _hasCustomGlyphs = false;
    if (glyphs != GlyphCollection::NEHE && glyphs != GlyphCollection::ASCII && customGlyphs) {
        _customGlyphs = customGlyphs;
        _hasCustomGlyphs = true;
    }
    _usedGlyphs = glyphs;
}

} // namespace engine
