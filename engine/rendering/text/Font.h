#pragma once

#include "engine/foundation/Ref.h"

#include <cstdint>
#include <string>

namespace engine {

class FontAtlas;

// Which glyphs a TrueType atlas renders up front: none (DYNAMIC, glyphs are
// rendered when a text needs them), a fixed set (NEHE, ASCII) or a caller's
// UTF-8 string (CUSTOM).
enum class GlyphCollection : int32_t {
    DYNAMIC = 0,
    NEHE = 1,
    ASCII = 2,
    CUSTOM = 3,
};

// The base of every font a Label draws from: it builds the font's atlas and
// answers kerning. Main thread only.
class Font : public Ref {
public:
    ~Font() override;

    // A new atlas (reference count 1, owned by the caller), or null.
    virtual FontAtlas* createFontAtlas() = 0;
    // One kerning value per UTF-16 unit of the text (a new[] array the caller
    // deletes with delete[]), or null; outNumLetters is the text length.
    virtual int* getHorizontalKerningForTextUTF16(const std::u16string& text, int& outNumLetters) const = 0;
    // The custom glyphs when set, else the fixed set of the collection; null
    // for DYNAMIC and CUSTOM without custom glyphs.
    virtual const char* getCurrentGlyphCollection() const;
    // Line height in pixels; 0 in the base.
    virtual int getFontMaxHeight() const { return 0; }

    // NEHE and ASCII drop custom glyphs; the others copy the given string (an
    // absent one leaves none).
    void setCurrentGlyphCollection(GlyphCollection glyphs, const char* customGlyphs = nullptr);
    GlyphCollection getGlyphCollection() const { return _usedGlyphs; }

protected:
    Font() = default;

    GlyphCollection _usedGlyphs = GlyphCollection::ASCII;
    std::string _customGlyphs;
    bool _hasCustomGlyphs = false;
};

} // namespace engine
