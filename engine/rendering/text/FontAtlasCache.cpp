/*
 * Shares one FontAtlas per generated name through a process-wide map. Each getter builds a name
 * from the source and its settings; lookup then either retains the stored atlas for the caller or
 * makes the font and stores the font's new atlas. That atlas's creation reference goes to the
 * caller, so the map never counts as a user. releaseFontAtlas removes the entry when the caller
 * holds the last reference, then releases it.
 */
#include "engine/rendering/text/FontAtlasCache.h"

#include "engine/foundation/String.h"
#include "engine/rendering/Texture2D.h"
#include "engine/rendering/text/FontAtlas.h"
#include "engine/rendering/text/FontCharMap.h"
#include "engine/rendering/text/FontFNT.h"
#include "engine/rendering/text/FontFreeType.h"
#include "engine/rendering/text/TextScale.h"

#include <functional>
#include <unordered_map>

namespace engine {
namespace {

std::unordered_map<std::string, FontAtlas*>& atlasMap()
{
    // Created on first use; it holds raw pointers and keeps no reference of its own.
    static std::unordered_map<std::string, FontAtlas*> atlases;
    return atlases;
}

// The cached atlas (retained for the caller), or a new one from the font the
// maker gives; the font's atlas is stored under the name.
FontAtlas* lookup(const std::string& name, const std::function<Font*()>& makeFont)
{
    auto& atlases = atlasMap();
    auto found = atlases.find(name);
    if (found != atlases.end()) {
        found->second->retain();
        return found->second;
    }
    Font* font = makeFont();
    if (!font) {
        return nullptr;
    }
    FontAtlas* atlas = font->createFontAtlas();
    if (atlas) {
        // The new atlas's creation reference belongs to the caller; the map only remembers the
        // pointer.
        atlases.emplace(name, atlas);
    }
    return atlas;
}

} // namespace

std::string FontAtlasCache::generateFontName(
    const std::string& fontFileName, int size, GlyphCollection glyphs, bool useDistanceField)
{
    std::string name = fontFileName;
    switch (glyphs) {
    case GlyphCollection::DYNAMIC:
        name += "_DYNAMIC_";
        break;
    case GlyphCollection::NEHE:
        name += "_NEHE_";
        break;
    case GlyphCollection::ASCII:
        name += "_ASCII_";
        break;
    case GlyphCollection::CUSTOM:
        name += "_CUSTOM_";
        break;
    }
    if (useDistanceField) {
        name += "df";
    }
    // For example, "a.ttf", 24, DYNAMIC with a distance field gives "a.ttf_DYNAMIC_df24".
    return name + std::to_string(size);
}

FontAtlas* FontAtlasCache::getFontAtlasTTF(const TTFConfig& config)
{
    // An outline turns the distance field off, whatever the config asks for.
    const bool useDistanceField = config.outlineSize <= 0 && config.distanceFieldEnabled;
    // Distance-field atlases render at a fixed size of 50 divided by the content scale (25 at
    // scale 2), so every requested size of one file shares an atlas.
    const int fontSize
        = useDistanceField ? static_cast<int>(50.0f / textContentScaleFactor()) : config.fontSize;
    // The name always says DYNAMIC and does not include config.glyphs, so configs that differ only
    // in their glyph collection share whichever atlas was made first.
    const std::string name
        = generateFontName(config.fontFilePath, fontSize, GlyphCollection::DYNAMIC, useDistanceField)
        + "_outline_" + std::to_string(config.outlineSize);
    return lookup(name, [&]() -> Font* {
        return FontFreeType::create(config.fontFilePath, fontSize, config.glyphs, config.customGlyphs,
            useDistanceField, config.outlineSize);
    });
}

FontAtlas* FontAtlasCache::getFontAtlasFNT(const std::string& fntFilePath, const Vec2& imageOffset)
{
    return lookup(generateFontName(fntFilePath, 0, GlyphCollection::CUSTOM, false),
        [&]() -> Font* { return FontFNT::create(fntFilePath, imageOffset); });
}

FontAtlas* FontAtlasCache::getFontAtlasCharMap(const std::string& plistFile)
{
    return lookup(generateFontName(plistFile, 0, GlyphCollection::CUSTOM, false),
        [&]() -> Font* { return FontCharMap::create(plistFile); });
}

FontAtlas* FontAtlasCache::getFontAtlasCharMap(
    const std::string& charMapFile, int itemWidth, int itemHeight, int startCharMap)
{
    return lookup(generateFontName(charMapFile, 0, GlyphCollection::CUSTOM, false),
        [&]() -> Font* { return FontCharMap::create(charMapFile, itemWidth, itemHeight, startCharMap); });
}

FontAtlas* FontAtlasCache::getFontAtlasCharMap(
    Texture2D* texture, int itemWidth, int itemHeight, int startCharMap)
{
    if (!texture) {
        return nullptr;
    }
    // A texture is keyed by its getName value together with its cell size and first character.
    const std::string key
        = StringUtils::format("name:%u_%d_%d_%d", texture->getName(), itemWidth, itemHeight, startCharMap);
    return lookup(generateFontName(key, 0, GlyphCollection::CUSTOM, false),
        [&]() -> Font* { return FontCharMap::create(texture, itemWidth, itemHeight, startCharMap); });
}

bool FontAtlasCache::releaseFontAtlas(FontAtlas* atlas)
{
    if (!atlas) {
        return false;
    }
    auto& atlases = atlasMap();
    // Linear search by pointer, so the cost grows with the number of cached atlases.
    for (auto it = atlases.begin(); it != atlases.end(); ++it) {
        if (it->second != atlas) {
            continue;
        }
        // A count of 1 means the caller's reference is the last one, so the entry goes before the
        // release destroys the atlas; otherwise the atlas stays cached.
        if (atlas->getReferenceCount() == 1) {
            atlases.erase(it);
        }
        atlas->release();
        return true;
    }
    return false;
}

size_t FontAtlasCache::getAtlasCount()
{
    return atlasMap().size();
}

} // namespace engine
