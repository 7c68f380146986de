#pragma once

#include "engine/foundation/math/Vec2.h"
#include "engine/rendering/text/Font.h"

#include <string>

namespace engine {

class BMFontConfiguration;

// The parsed description of the .fnt file at the path (as written), from the
// process-wide cache, parsed on first use; null when it cannot be parsed.
BMFontConfiguration* loadFntConfiguration(const std::string& fntFilePath);

// A Font over one bitmap-font description and its page image. Kerning of a
// pair is stored at the pair's first letter. Main thread only.
class FontFNT : public Font {
public:
    // Autoreleased; null when the description cannot be parsed or its page
    // image cannot be loaded (the description then leaves the cache).
    // imageOffset (pixels) moves every glyph rectangle on the page.
    static FontFNT* create(const std::string& fntFilePath, const Vec2& imageOffset = Vec2::ZERO);
    // Empties the description cache.
    static void purgeCachedData();

    ~FontFNT() override;

    // One definition per glyph (rectangles in points, offsets and advances in
    // font pixels) and the page image as page 0; null for an empty description
    // or a page image that cannot be loaded.
    FontAtlas* createFontAtlas() override;
    // Element i is the kerning between letters i and i + 1; the last is 0.
    int* getHorizontalKerningForTextUTF16(const std::u16string& text, int& outNumLetters) const override;
    int getHorizontalKerningForChars(char16_t first, char16_t second) const;

    BMFontConfiguration* getConfiguration() const { return _configuration; }

private:
    FontFNT(BMFontConfiguration* configuration, const Vec2& imageOffset);

    BMFontConfiguration* _configuration = nullptr;
    Vec2 _imageOffset;
};

} // namespace engine
