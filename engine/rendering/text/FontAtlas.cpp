/*
 * Keeps the letter definitions and page textures a label draws from. For a FreeType font, the
 * constructor reads the metrics and creates page 0. prepareLetterDefinitions then passes each
 * missing character to defineGlyph, which packs it into the CPU page buffer left to right in rows.
 * Only the rows touched since the call began are uploaded. When a row would reach the page bottom,
 * startNewPage flushes the old page, clears the buffer and adds a texture under the next slot, so
 * a definition's textureID is its page slot. Other fonts fill the map and slots from their own
 * createFontAtlas.
 */
#include "engine/rendering/text/FontAtlas.h"

#include "engine/foundation/Log.h"
#include "engine/foundation/math/Size.h"
#include "engine/rendering/Texture2D.h"
#include "engine/rendering/text/FontFreeType.h"
#include "engine/rendering/text/TextScale.h"

#include <algorithm>
#include <cmath>

namespace engine {

FontAtlas::FontAtlas(Font* font)
    : _font(font)
{
    if (!_font) {
        return;
    }
    _font->retain();
    // Only FreeType fonts get metrics, a page buffer and page 0 here; other fonts stay without
    // them, and prepareLetterDefinitions returns false for them.
    _fontFreeType = dynamic_cast<FontFreeType*>(_font);
    if (!_fontFreeType) {
        return;
    }
    _commonLineHeight = static_cast<float>(_fontFreeType->getFontMaxHeight());
    _fontAscender = _fontFreeType->getFontAscender();
    _currentRowHeight = static_cast<int>(_commonLineHeight);
    if (_fontFreeType->isDistanceFieldEnabled()) {
        // Distance-field glyphs grow by the spread on each side, so the padding is 6 pixels in
        // total.
        _letterPadding = 2.0f * DISTANCE_MAP_SPREAD;
    }
    // One or two bytes per pixel; with an outline the buffer is 512 * 512 * 2 = 524288 bytes.
    _currentPageData.assign(static_cast<size_t>(PAGE_SIZE * PAGE_SIZE * bytesPerPixel()), 0);
    auto* texture = new Texture2D();
    texture->initWithData(_currentPageData.data(), static_cast<int64_t>(_currentPageData.size()),
        _fontFreeType->getOutlineSize() > 0.0f ? Texture2D::PixelFormat::AI88 : Texture2D::PixelFormat::A8,
        PAGE_SIZE, PAGE_SIZE, Size(PAGE_SIZE, PAGE_SIZE));
    addTexture(texture, 0);
    // addTexture took its own reference, so this drops the creation one and leaves the atlas
    // holding the texture.
    texture->release();
}

FontAtlas::~FontAtlas()
{
    for (auto& entry : _atlasTextures) {
        entry.second->release();
    }
    if (_font) {
        _font->release();
    }
}

int FontAtlas::bytesPerPixel() const
{
    return _fontFreeType && _fontFreeType->getOutlineSize() > 0.0f ? 2 : 1;
}

void FontAtlas::addLetterDefinition(const FontLetterDefinition& letterDefinition)
{
    _fontLetterDefinitions[letterDefinition.letterCharUTF16] = letterDefinition;
}

bool FontAtlas::getLetterDefinitionForChar(char16_t letter, FontLetterDefinition& out) const
{
    auto found = _fontLetterDefinitions.find(letter);
    if (found == _fontLetterDefinitions.end()) {
        out.validDefinition = false;
        return false;
    }
    out = found->second;
    return true;
}

void FontAtlas::addTexture(Texture2D* texture, int slot)
{
    if (!texture) {
        return;
    }
    texture->retain();
    auto found = _atlasTextures.find(slot);
    if (found != _atlasTextures.end()) {
        found->second->release();
        found->second = texture;
        return;
    }
    _atlasTextures.emplace(slot, texture);
}

Texture2D* FontAtlas::getTexture(int slot) const
{
    auto found = _atlasTextures.find(slot);
    return found == _atlasTextures.end() ? nullptr : found->second;
}

bool FontAtlas::prepareLetterDefinitions(const std::u16string& text)
{
    if (!_fontFreeType) {
        return false;
    }
    // The part of the line below the baseline, used to compute each glyph's clipBottom.
    const int bottomHeight = static_cast<int>(_commonLineHeight - static_cast<float>(_fontAscender));
    // First page row changed in this call; startNewPage resets it to 0 when glyphs spill onto a
    // new page.
    int startY = _currentPageOrigY;
    bool newLetters = false;
    for (char16_t letter : text) {
        // Characters already defined, including blank ones, are never rendered again, and a
        // character repeated in the text is rendered once.
        if (_fontLetterDefinitions.count(letter) != 0) {
            continue;
        }
        newLetters = true;
        defineGlyph(_fontFreeType, letter, bottomHeight, startY);
    }
    if (newLetters) {
        // Uploads from startY to the bottom of the current row, capped at the page. For example,
        // with the row origin at 40 and a row height of 30, rows startY to 70 are sent.
        uploadRows(startY, std::min(PAGE_SIZE, _currentPageOrigY + _currentRowHeight));
    }
    return true;
}

void FontAtlas::defineGlyph(FontFreeType* font, char16_t letter, int bottomHeight, int& startY)
{
    FontLetterDefinition def;
    def.letterCharUTF16 = letter;
    GlyphBitmap glyph;
    const bool rendered = font->getGlyphBitmap(letter, glyph);
    def.xAdvance = glyph.xAdvance;

    // The page area the glyph takes: its rectangle with padding, or the bitmap
    // written into the page when that is larger.
    const int spread = font->isDistanceFieldEnabled() ? 2 * DISTANCE_MAP_SPREAD : 0;
    const float widthPx = glyph.rect.size.width + _letterPadding;
    const float heightPx = glyph.rect.size.height + _letterPadding;
    // The cell takes the larger of the padded rectangle and the padded bitmap. For example, a
    // width of 10.4 plus padding 6 gives ceil(16.4) = 17, and a 12-pixel bitmap plus spread 6
    // gives 18, so the cell is 18 wide.
    const int cellWidth = std::max(static_cast<int>(std::ceil(widthPx)), glyph.width + spread);
    const int cellHeight = std::max(static_cast<int>(std::ceil(heightPx)), glyph.height + spread);
    if (rendered && (cellWidth > PAGE_SIZE || cellHeight > PAGE_SIZE)) {
        logMessage("FontAtlas: glyph U+%04X is %d x %d pixels, larger than a %d x %d page; drawn blank",
            static_cast<unsigned>(letter), cellWidth, cellHeight, PAGE_SIZE, PAGE_SIZE);
    }
    if (!rendered || cellWidth > PAGE_SIZE || cellHeight > PAGE_SIZE) {
        // Nothing is written to the page; the definition counts as valid only if the glyph still
        // moves the pen.
        def.validDefinition = def.xAdvance != 0;
        _currentPageOrigX += 1;
        addLetterDefinition(def);
        return;
    }

    // The glyph does not fit in what is left of the row, so a new row starts below the current one
    // at the line height.
    if (_currentPageOrigX + cellWidth > PAGE_SIZE) {
        _currentPageOrigY += _currentRowHeight;
        _currentPageOrigX = 0;
        _currentRowHeight = static_cast<int>(_commonLineHeight);
    }
    const int rowHeight = std::max(_currentRowHeight, cellHeight);
    // Because the test uses >=, a row that would end exactly at the page bottom also opens a new
    // page.
    if (_currentPageOrigY + rowHeight >= PAGE_SIZE) {
        startNewPage(startY);
    }
    // The row grows to its tallest glyph so that the next row starts below it.
    _currentRowHeight = std::max(_currentRowHeight, cellHeight);

    // Half the padding shifts the offsets back, so the glyph's ink stays in place while its
    // rectangle includes the padding.
    const float offsetAdjust = _letterPadding / 2.0f;
    def.validDefinition = true;
    def.offsetX = glyph.rect.origin.x + offsetAdjust;
    def.offsetY = static_cast<float>(_fontAscender) + glyph.rect.origin.y - offsetAdjust;
    def.clipBottom = static_cast<int>(
        static_cast<float>(bottomHeight) - (heightPx + glyph.rect.origin.y + offsetAdjust));
    font->renderCharAt(
        _currentPageData.data(), _currentPageOrigX, _currentPageOrigY, glyph, PAGE_SIZE, PAGE_SIZE);

    // Page coordinates are in pixels; definitions are in points. For example, at scale 2 an origin
    // X of 100 gives U = 50.
    const float scale = textContentScaleFactor();
    def.U = static_cast<float>(_currentPageOrigX) / scale;
    def.V = static_cast<float>(_currentPageOrigY) / scale;
    def.width = widthPx / scale;
    def.height = heightPx / scale;
    def.textureID = _currentPage;
    // One blank pixel is left between neighbouring cells.
    _currentPageOrigX += cellWidth + 1;
    addLetterDefinition(def);
}

void FontAtlas::startNewPage(int& startY)
{
    // The rows written since startY must reach the old texture before the buffer is cleared;
    // otherwise they would be lost.
    uploadRows(startY, PAGE_SIZE);
    _currentPageOrigX = 0;
    _currentPageOrigY = 0;
    _currentRowHeight = static_cast<int>(_commonLineHeight);
    // The caller's final upload then starts at the top of the new page.
    startY = 0;
    std::fill(_currentPageData.begin(), _currentPageData.end(), 0);
    ++_currentPage;
    auto* texture = new Texture2D();
    if (_antialiasEnabled) {
        texture->setAntiAliasTexParameters();
    } else {
        texture->setAliasTexParameters();
    }
    texture->initWithData(_currentPageData.data(), static_cast<int64_t>(_currentPageData.size()),
        bytesPerPixel() == 2 ? Texture2D::PixelFormat::AI88 : Texture2D::PixelFormat::A8, PAGE_SIZE,
        PAGE_SIZE, Size(PAGE_SIZE, PAGE_SIZE));
    addTexture(texture, _currentPage);
    texture->release();
}

void FontAtlas::uploadRows(int startY, int endY)
{
    Texture2D* texture = getTexture(_currentPage);
    if (!texture || endY <= startY) {
        return;
    }
    // Row-major offset. For example, startY 64 at two bytes per pixel gives 64 * 512 * 2 = 65536.
    const size_t offset = static_cast<size_t>(startY) * PAGE_SIZE * static_cast<size_t>(bytesPerPixel());
    texture->updateWithData(_currentPageData.data() + offset, 0, startY, PAGE_SIZE, endY - startY);
}

} // namespace engine
