#pragma once

#include "engine/foundation/Ref.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Font;
class FontFreeType;
class Texture2D;

// Where one character is drawn from: its page, its rectangle there (points),
// where the rectangle sits relative to the pen (x right, y down from the line
// top) and how far the pen moves after it.
struct FontLetterDefinition {
    char16_t letterCharUTF16 = 0;
    float U = 0.0f;
    float V = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    int32_t textureID = 0;
    // The glyph has a rectangle to draw (TrueType: also a blank glyph with an
    // advance).
    bool validDefinition = false;
    int32_t xAdvance = 0;
    // TrueType only: how far the glyph's bottom stays above the line's bottom.
    int32_t clipBottom = 0;
};

// The letter definitions and page textures a Label draws from. Bitmap and
// character-map fonts fill it once; a TrueType atlas renders glyphs on demand
// into 512 x 512 pages, packed in rows with one pixel between glyphs. A row is
// as tall as the line height or its tallest glyph; a glyph larger than a page
// is refused (it keeps its advance but draws nothing). The atlas retains its
// font and its page textures. Main thread only.
class FontAtlas : public Ref {
public:
    static constexpr int PAGE_SIZE = 512;
    static constexpr int DISTANCE_MAP_SPREAD = 3;

    // A TrueType font gets its metrics, an empty page buffer and page 0.
    explicit FontAtlas(Font* font);
    ~FontAtlas() override;
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // Stores the definition under its character, replacing an earlier one.
    void addLetterDefinition(const FontLetterDefinition& letterDefinition);
    // False, with out.validDefinition false, for a character without one.
    bool getLetterDefinitionForChar(char16_t letter, FontLetterDefinition& out) const;
    // Renders the characters of the text that have no definition yet; false
    // for fonts that are not TrueType.
    bool prepareLetterDefinitions(const std::u16string& text);

    // Retains the texture (a texture already in the slot is released).
    void addTexture(Texture2D* texture, int slot);
    // Null for a slot without a texture.
    Texture2D* getTexture(int slot) const;
    const std::unordered_map<int, Texture2D*>& getTextures() const { return _atlasTextures; }
    int getPageCount() const { return static_cast<int>(_atlasTextures.size()); }

    void setCommonLineHeight(float height) { _commonLineHeight = height; }
    float getCommonLineHeight() const { return _commonLineHeight; }
    Font* getFont() const { return _font; }
    int getFontAscender() const { return _fontAscender; }
    size_t getLetterCount() const { return _fontLetterDefinitions.size(); }

    void setAntiAliasEnabled(bool enabled) { _antialiasEnabled = enabled; }

private:
    // Defines one missing TrueType character, packing its bitmap into the page.
    void defineGlyph(FontFreeType* font, char16_t letter, int bottomHeight, int& startY);
    // Sends rows startY to endY (exclusive) of the page buffer to the page.
    void uploadRows(int startY, int endY);
    // Uploads what is left of the full page and starts a new one.
    void startNewPage(int& startY);
    int bytesPerPixel() const;

    std::unordered_map<int, Texture2D*> _atlasTextures;
    std::unordered_map<char16_t, FontLetterDefinition> _fontLetterDefinitions;
    float _commonLineHeight = 0.0f;
    Font* _font = nullptr;
    FontFreeType* _fontFreeType = nullptr;
    int _currentPage = 0;
    std::vector<unsigned char> _currentPageData;
    int _currentPageOrigX = 0;
    int _currentPageOrigY = 0;
    // Height of the row being filled: the line height or its tallest glyph.
    int _currentRowHeight = 0;
    float _letterPadding = 0.0f;
    int _fontAscender = 0;
    bool _antialiasEnabled = true;
};

} // namespace engine
