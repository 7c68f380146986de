/*
 * Loads a font file's bytes into a shared, reference-counted cache, opens a FreeType face over
 * those bytes at the requested size, and renders glyphs to coverage bitmaps that an atlas copies
 * into its pages. The FreeType library starts lazily in initFreeType. shutdownFreeType tears it
 * down, frees every registered stroker and bumps a generation counter. Each font records the
 * generation it was built under, and face() returns null once that differs, so calls after a
 * shutdown yield nothing. Outlined fonts produce two bytes per pixel (stroked border, then fill)
 * centred in a common box. Distance-field fonts become a distance map only when written to a page.
 */
#include "engine/rendering/text/FontFreeType.h"

#include "engine/foundation/Data.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/String.h"
#include "engine/foundation/io/FileUtils.h"
#include "engine/rendering/text/DistanceField.h"
#include "engine/rendering/text/FontAtlas.h"
#include "engine/rendering/text/TextScale.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace engine {
namespace {

// Shared by every font; null until initFreeType succeeds and null again after shutdownFreeType.
FT_Library s_library = nullptr;
bool s_freeTypeInitialised = false;
// Counts library shutdowns: faces and strokers made before the last one went
// with the library.
unsigned s_libraryGeneration = 0;

// Strokers come from the library's memory, which its shutdown frees without
// them: each is done with before the library goes.
std::unordered_set<FT_Stroker*>& liveStrokers()
{
    // Holds the address of each font's _stroker member, not the stroker itself, so a shutdown can
    // both free the stroker and null the member in place, leaving that font's destructor nothing
    // to free.
    static std::unordered_set<FT_Stroker*> strokers;
    return strokers;
}

// The bytes of one font file, kept alive because FreeType reads the face from this memory;
// referenceCount counts the fonts that incremented it in createFontObject.
struct FontDataEntry {
    Data data;
    int referenceCount = 0;
};

// Keyed by the font name exactly as passed to create, so two different strings for one file give
// two entries.
std::unordered_map<std::string, FontDataEntry>& fontDataCache()
{
    static std::unordered_map<std::string, FontDataEntry> cache;
    return cache;
}

// After the first success, later calls return true at once; a failure leaves the flag false so the
// next call tries again.
bool initFreeType()
{
    if (!s_freeTypeInitialised) {
        if (FT_Init_FreeType(&s_library) != 0) {
            logMessage("FontFreeType: FreeType cannot be initialised");
            return false;
        }
        s_freeTypeInitialised = true;
    }
    return true;
}

} // namespace

// On failure, release drops the only reference, and the destructor undoes whatever
// createFontObject got as far as, such as the cache reference it took.
FontFreeType* FontFreeType::create(const std::string& fontName, int fontSize, GlyphCollection glyphs,
    const char* customGlyphs, bool distanceFieldEnabled, int outline)
{
    auto* font = new FontFreeType(distanceFieldEnabled, outline);
    font->setCurrentGlyphCollection(glyphs, customGlyphs);
    if (!font->createFontObject(fontName, fontSize)) {
        font->release();
        return nullptr;
    }
    return font;
}

FontFreeType::FontFreeType(bool distanceFieldEnabled, int outline)
    : _libraryGeneration(s_libraryGeneration)
    , _distanceFieldEnabled(distanceFieldEnabled)
{
    if (outline > 0) {
        _outlineSize = static_cast<float>(outline) * textContentScaleFactor();
        if (initFreeType() && FT_Stroker_New(s_library, &_stroker) == 0) {
            FT_Stroker_Set(_stroker, static_cast<FT_Fixed>(_outlineSize * 64.0f), FT_STROKER_LINECAP_ROUND,
                FT_STROKER_LINEJOIN_ROUND, 0);
            liveStrokers().insert(&_stroker);
        } else {
            _stroker = nullptr;
        }
    }
}

// The stroker is erased from the registry before it is freed; one already freed by a shutdown was
// nulled there and is skipped.
FontFreeType::~FontFreeType()
{
    if (_stroker) {
        liveStrokers().erase(&_stroker);
        FT_Stroker_Done(_stroker);
    }
    // A face from an earlier library generation went with that library, so it is closed only when
    // the generations match.
    if (_libraryGeneration == s_libraryGeneration) {
        if (_fontRef) {
            FT_Done_Face(_fontRef);
        }
    }
    // The face is closed above first because it reads from these bytes. The last font on a file
    // erases the entry, so the next create reads the file again.
    if (_dataHeld) {
        auto found = fontDataCache().find(_fontName);
        if (found != fontDataCache().end() && --found->second.referenceCount <= 0) {
            fontDataCache().erase(found);
        }
    }
}

// Strokers are finished before FT_Done_FreeType because they come from the library's memory, and
// each registered member is nulled so its font's destructor skips it. FT_Done_FreeType discards
// the faces too, and the generation bump makes face() return null in every older font.
void FontFreeType::shutdownFreeType()
{
    if (s_freeTypeInitialised) {
        for (FT_Stroker* stroker : liveStrokers()) {
            FT_Stroker_Done(*stroker);
            *stroker = nullptr;
        }
        liveStrokers().clear();
        FT_Done_FreeType(s_library);
        s_library = nullptr;
        s_freeTypeInitialised = false;
        ++s_libraryGeneration;
    }
}

size_t FontFreeType::getCachedFontDataCount()
{
    return fontDataCache().size();
}

size_t FontFreeType::getLiveStrokerCount()
{
    return liveStrokers().size();
}

FT_Face FontFreeType::face() const
{
    return _libraryGeneration == s_libraryGeneration ? _fontRef : nullptr;
}

// The cache reference is taken before the library and face are opened, so any later failure still
// leaves _dataHeld true and the destructor gives the reference back.
bool FontFreeType::createFontObject(const std::string& fontName, int fontSize)
{
    _fontName = fontName;
    auto& cache = fontDataCache();
    auto found = cache.find(fontName);
    if (found == cache.end()) {
        Data data = FileUtils::getInstance()->getDataFromFile(fontName);
        if (data.isNull()) {
            logMessage("FontFreeType: cannot read font file '%s'", fontName.c_str());
            return false;
        }
        found = cache.emplace(fontName, FontDataEntry { std::move(data), 0 }).first;
    }
    ++found->second.referenceCount;
    _dataHeld = true;

    if (!initFreeType()) {
        return false;
    }
    FT_Face opened = nullptr;
    const Data& bytes = found->second.data;
    if (FT_New_Memory_Face(s_library, bytes.getBytes(), static_cast<FT_Long>(bytes.getSize()), 0, &opened)
        != 0) {
        logMessage("FontFreeType: '%s' is not a font FreeType can open", fontName.c_str());
        return false;
    }
    // Characters are looked up by UTF-16 code unit in glyph loading and kerning, which needs the
    // Unicode map.
    if (FT_Select_Charmap(opened, FT_ENCODING_UNICODE) != 0) {
        logMessage("FontFreeType: '%s' has no Unicode character map", fontName.c_str());
        FT_Done_Face(opened);
        return false;
    }
    // The size is in 26.6 points at 72 dpi, so a point is a pixel: size 20 at content scale 2
    // gives 2560, a 40-pixel em.
    const auto size
        = static_cast<FT_F26Dot6>(static_cast<float>(fontSize) * 64.0f * textContentScaleFactor());
    if (FT_Set_Char_Size(opened, size, size, 72, 72) != 0) {
        logMessage("FontFreeType: '%s' cannot be set to size %d", fontName.c_str(), fontSize);
        FT_Done_Face(opened);
        return false;
    }
    _fontRef = opened;
    return true;
}

// A DYNAMIC collection leaves the atlas empty, to be filled as labels ask for letters; any other
// collection is converted from UTF-8 and rendered now. The release gives up the reference create
// returned, so the caller holds none of its own afterwards.
FontAtlas* FontFreeType::createFontAtlas()
{
    auto* atlas = new FontAtlas(this);
    if (_usedGlyphs != GlyphCollection::DYNAMIC) {
        const char* glyphs = getCurrentGlyphCollection();
        std::u16string utf16;
        if (glyphs && StringUtils::UTF8ToUTF16(glyphs, utf16)) {
            atlas->prepareLetterDefinitions(utf16);
        }
    }
    release();
    return atlas;
}

// Metrics are 26.6 fixed point; the shift drops the fraction, so 1216 becomes 19. The result is 0
// once the library has been shut down.
int FontFreeType::getFontMaxHeight() const
{
    return face() ? static_cast<int>(face()->size->metrics.height >> 6) : 0;
}

int FontFreeType::getFontAscender() const
{
    return face() ? static_cast<int>(face()->size->metrics.ascender >> 6) : 0;
}

// outNumLetters is left untouched when there is no face but set to 0 for empty text. For a face
// without kerning, the zero-filled array is returned as is.
int* FontFreeType::getHorizontalKerningForTextUTF16(const std::u16string& text, int& outNumLetters) const
{
    if (!face()) {
        return nullptr;
    }
    outNumLetters = static_cast<int>(text.size());
    if (text.empty()) {
        return nullptr;
    }
    auto* kernings = new int[text.size()]();
    if (FT_HAS_KERNING(face())) {
        for (size_t i = 1; i < text.size(); ++i) {
            kernings[i] = getHorizontalKerningForChars(text[i - 1], text[i]);
        }
    }
    return kernings;
}

// Glyph index 0 is FreeType's missing glyph, so pairs with an unmapped character have no kerning.
// FT_KERNING_DEFAULT gives scaled, grid-fitted 26.6 values, so -128 yields -2.
int FontFreeType::getHorizontalKerningForChars(char16_t first, char16_t second) const
{
    if (!face()) {
        return 0;
    }
    const FT_UInt firstIndex = FT_Get_Char_Index(face(), first);
    const FT_UInt secondIndex = FT_Get_Char_Index(face(), second);
    if (firstIndex == 0 || secondIndex == 0) {
        return 0;
    }
    FT_Vector kerning;
    if (FT_Get_Kerning(face(), firstIndex, secondIndex, FT_KERNING_DEFAULT, &kerning) != 0) {
        return 0;
    }
    return static_cast<int>(kerning.x >> 6);
}

// out is reset first so every early failure returns a zeroed bitmap; distance-field fonts load
// unhinted glyphs.
bool FontFreeType::getGlyphBitmap(char16_t character, GlyphBitmap& out) const
{
    out = GlyphBitmap();
    if (!face()) {
        return false;
    }
    const FT_UInt glyphIndex = FT_Get_Char_Index(face(), character);
    if (glyphIndex == 0) {
        return false;
    }
    FT_Int32 flags = FT_LOAD_RENDER;
    if (_distanceFieldEnabled) {
        flags |= FT_LOAD_NO_HINTING | FT_LOAD_NO_AUTOHINT;
    }
    if (FT_Load_Glyph(face(), glyphIndex, flags) != 0) {
        return false;
    }
    const FT_GlyphSlot slot = face()->glyph;
    const FT_Glyph_Metrics& metrics = slot->metrics;
    // The rectangle's y is the negated bearing, so a glyph rising 14 pixels above the baseline
    // gets y = -14 in y-down coordinates.
    out.rect = Rect(static_cast<float>(metrics.horiBearingX >> 6),
        static_cast<float>(-(metrics.horiBearingY >> 6)), static_cast<float>(metrics.width >> 6),
        static_cast<float>(metrics.height >> 6));
    out.xAdvance = static_cast<int>(metrics.horiAdvance >> 6);
    const FT_Bitmap& bitmap = slot->bitmap;
    const int width = static_cast<int>(bitmap.width);
    const int height = static_cast<int>(bitmap.rows);
    // Rows are copied one at a time because FreeType's pitch can differ from the width; the result
    // is packed as width x height bytes.
    std::vector<unsigned char> fill(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int row = 0; row < height; ++row) {
        std::copy_n(bitmap.buffer + row * bitmap.pitch, width, fill.begin() + row * width);
    }

    if (_outlineSize <= 0.0f) {
        out.width = width;
        out.height = height;
        out.data = std::move(fill);
        // A blank glyph such as a space returns false here but keeps its advance and rectangle.
        return width > 0 && height > 0;
    }

    std::vector<unsigned char> outline;
    long box[4] = { 0, 0, 0, 0 };
    if (!getGlyphBitmapWithOutline(character, outline, box)) {
        out = GlyphBitmap();
        return false;
    }
    // The outline and the fill are each centred in the larger of the two sizes, so an outline 14
    // wide around a fill 10 wide puts the fill at x 2. Byte 0 of each pair is outline coverage and
    // byte 1 is fill.
    const int outlineWidth = static_cast<int>((box[2] - box[0]) >> 6);
    const int outlineHeight = static_cast<int>((box[3] - box[1]) >> 6);
    const int blendWidth = std::max(outlineWidth, width);
    const int blendHeight = std::max(outlineHeight, height);
    std::vector<unsigned char> blended(static_cast<size_t>(blendWidth * blendHeight * 2), 0);
    const int outlineX = (blendWidth - outlineWidth) / 2;
    const int outlineY = (blendHeight - outlineHeight) / 2;
    for (int y = 0; y < outlineHeight; ++y) {
        for (int x = 0; x < outlineWidth; ++x) {
            blended[static_cast<size_t>(((y + outlineY) * blendWidth + x + outlineX) * 2)]
                = outline[static_cast<size_t>(y * outlineWidth + x)];
        }
    }
    const int fillX = (blendWidth - width) / 2;
    const int fillY = (blendHeight - height) / 2;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            blended[static_cast<size_t>(((y + fillY) * blendWidth + x + fillX) * 2 + 1)]
                = fill[static_cast<size_t>(y * width + x)];
        }
    }
    // The origin comes from the stroked box and the size from the blended bitmap. The advance
    // grows by the outline on both sides, so _outlineSize 3 adds 6.
    out.rect = Rect(static_cast<float>(box[0] >> 6), static_cast<float>(-(box[3] >> 6)),
        static_cast<float>(blendWidth), static_cast<float>(blendHeight));
    out.xAdvance += static_cast<int>(2.0f * _outlineSize);
    out.width = blendWidth;
    out.height = blendHeight;
    out.data = std::move(blended);
    return true;
}

// Loads the glyph as an outline without embedded bitmaps and strokes only its outer border; the
// stroke replaces the source glyph. It then grid-fits the control box and rasterises into out.
bool FontFreeType::getGlyphBitmapWithOutline(
    char16_t character, std::vector<unsigned char>& out, long box[4]) const
{
    if (!_stroker || !face() || FT_Load_Char(face(), character, FT_LOAD_NO_BITMAP) != 0
        || face()->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
        return false;
    }
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(face()->glyph, &glyph) != 0) {
        return false;
    }
    FT_Glyph_StrokeBorder(&glyph, _stroker, 0, 1);
    if (glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
        FT_Done_Glyph(glyph);
        return false;
    }
    FT_Outline* outline = &reinterpret_cast<FT_OutlineGlyph>(glyph)->outline;
    FT_BBox bbox;
    FT_Glyph_Get_CBox(glyph, FT_GLYPH_BBOX_GRIDFIT, &bbox);
    const long width = (bbox.xMax - bbox.xMin) >> 6;
    const long rows = (bbox.yMax - bbox.yMin) >> 6;
    // An empty stroke leaves out empty but still succeeds and reports its box.
    out.assign(static_cast<size_t>(std::max(0L, width * rows)), 0);
    if (width > 0 && rows > 0) {
        FT_Bitmap bitmap;
        FT_Bitmap_Init(&bitmap);
        bitmap.buffer = out.data();
        bitmap.width = static_cast<unsigned int>(width);
        bitmap.rows = static_cast<unsigned int>(rows);
        bitmap.pitch = static_cast<int>(width);
        bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
        bitmap.num_grays = 256;
        FT_Raster_Params params {};
        params.source = outline;
        params.target = &bitmap;
        params.flags = FT_RASTER_FLAG_AA;
        // Moving the outline by the box minimum puts its lower-left corner at the bitmap origin,
        // so the rasteriser writes inside width x rows.
        FT_Outline_Translate(outline, -bbox.xMin, -bbox.yMin);
        if (FT_Outline_Render(s_library, outline, &params) != 0) {
            FT_Done_Glyph(glyph);
            return false;
        }
    }
    FT_Done_Glyph(glyph);
    box[0] = bbox.xMin;
    box[1] = bbox.yMin;
    box[2] = bbox.xMax;
    box[3] = bbox.yMax;
    return true;
}

// Distance fields take precedence over outlines and grow the glyph by the spread on each side,
// while outline pairs double the bytes per pixel. Only negative positions are rejected; columns
// and rows are clipped at the page's right and bottom edges.
void FontFreeType::renderCharAt(
    unsigned char* dest, int posX, int posY, const GlyphBitmap& glyph, int pageWidth, int pageHeight) const
{
    int width = glyph.width;
    int height = glyph.height;
    const unsigned char* source = glyph.data.data();
    std::vector<unsigned char> distanceMap;
    int bytesPerPixel = 1;
    if (_distanceFieldEnabled) {
        distanceMap = DistanceField::makeDistanceMap(source, width, height);
        source = distanceMap.data();
        width += 2 * FontAtlas::DISTANCE_MAP_SPREAD;
        height += 2 * FontAtlas::DISTANCE_MAP_SPREAD;
    } else if (_outlineSize > 0.0f) {
        bytesPerPixel = 2;
    }
    if (posX < 0 || posY < 0) {
        return;
    }
    // A 20-wide glyph at posX 500 on a 512-wide page copies 12 columns.
    const int columns = std::min(width, pageWidth - posX);
    const int rows = std::min(height, pageHeight - posY);
    for (int y = 0; y < rows; ++y) {
        const unsigned char* from = source + static_cast<size_t>(y * width * bytesPerPixel);
        unsigned char* to = dest + static_cast<size_t>(((posY + y) * pageWidth + posX) * bytesPerPixel);
        std::copy_n(from, columns * bytesPerPixel, to);
    }
}

} // namespace engine
