#pragma once

#include "engine/foundation/math/Vec2.h"
#include "engine/rendering/text/Font.h"
#include "engine/rendering/text/TTFConfig.h"

#include <string>

namespace engine {

class FontAtlas;
class Texture2D;

// Shares font atlases between labels by a name built from the font file and
// its settings. The cache holds no reference: every getter returns an atlas
// with one reference for the caller, and the entry goes when the last user
// gives its reference back through releaseFontAtlas. Main thread only.
class FontAtlasCache {
public:
    static std::string generateFontName(
        const std::string& fontFileName, int size, GlyphCollection glyphs, bool useDistanceField);

    // Each returns an atlas the caller holds one reference on, or null when the
    // font cannot be made.
    static FontAtlas* getFontAtlasTTF(const TTFConfig& config);
    // The image offset is not part of the name: later offsets share the atlas
    // made for the first.
    static FontAtlas* getFontAtlasFNT(const std::string& fntFilePath, const Vec2& imageOffset = Vec2::ZERO);
    static FontAtlas* getFontAtlasCharMap(const std::string& plistFile);
    static FontAtlas* getFontAtlasCharMap(
        const std::string& charMapFile, int itemWidth, int itemHeight, int startCharMap);
    static FontAtlas* getFontAtlasCharMap(
        Texture2D* texture, int itemWidth, int itemHeight, int startCharMap);

    // Gives back one reference; false (nothing released) for null or an atlas
    // the cache does not hold.
    static bool releaseFontAtlas(FontAtlas* atlas);
    // Atlases in the cache (for tests and diagnostics).
    static size_t getAtlasCount();
};

} // namespace engine
