/*
 * Creates BMFont fonts from .fnt files. Parsed configurations are kept in a map keyed by file path
 * that is created on first use, so a file is parsed once until purgeCachedData drops the whole
 * map. create checks that the page image loads before making the font. createFontAtlas copies each
 * character definition into a FontAtlas with that image as texture 0. Kerning is looked up in the
 * configuration's pair dictionary.
 */
#include "engine/rendering/text/FontFNT.h"

#include "engine/director/Director.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/Map.h"
#include "engine/rendering/Texture2D.h"
#include "engine/rendering/TextureCache.h"
#include "engine/rendering/text/BMFontConfiguration.h"
#include "engine/rendering/text/FontAtlas.h"
#include "engine/rendering/text/TextScale.h"

#include <memory>

namespace engine {
namespace {

std::unique_ptr<Map<std::string, BMFontConfiguration*>>& configurationCache()
{
    // Held through a pointer so that purgeCachedData can drop the whole map; loadFntConfiguration
    // creates it again on the next call.
    static std::unique_ptr<Map<std::string, BMFontConfiguration*>> cache;
    return cache;
}

Texture2D* loadPage(const std::string& atlasName)
{
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(atlasName);
    if (!texture) {
        // The name comes from the .fnt file's own text.
        logMessage("FontFNT: cannot load the page image '%s'", atlasName.c_str());
    }
    return texture;
}

} // namespace

BMFontConfiguration* loadFntConfiguration(const std::string& fntFilePath)
{
    auto& cache = configurationCache();
    if (!cache) {
        cache = std::make_unique<Map<std::string, BMFontConfiguration*>>();
    }
    // A path that is already cached reuses its parsed configuration.
    if (BMFontConfiguration* cached = cache->at(fntFilePath)) {
        return cached;
    }
    BMFontConfiguration* configuration = BMFontConfiguration::create(fntFilePath);
    if (configuration) {
        cache->insert(fntFilePath, configuration);
    }
    return configuration;
}

FontFNT* FontFNT::create(const std::string& fntFilePath, const Vec2& imageOffset)
{
    BMFontConfiguration* configuration = loadFntConfiguration(fntFilePath);
    if (!configuration) {
        return nullptr;
    }
    if (!loadPage(configuration->getAtlasName())) {
        // A configuration whose image fails to load is removed from the cache, so a later call
        // parses the file again.
        configurationCache()->erase(fntFilePath);
        return nullptr;
    }
    auto* font = new FontFNT(configuration, imageOffset);
    font->autorelease();
    return font;
}

void FontFNT::purgeCachedData()
{
    configurationCache().reset();
}

FontFNT::FontFNT(BMFontConfiguration* configuration, const Vec2& imageOffset)
    : _configuration(configuration)
    , _imageOffset(imageOffset.x / textContentScaleFactor(), imageOffset.y / textContentScaleFactor())
{
    // Held for the font's lifetime and given back in the destructor.
    _configuration->retain();
}

FontFNT::~FontFNT()
{
    _configuration->release();
}

FontAtlas* FontFNT::createFontAtlas()
{
    const std::set<uint32_t>* characterSet = _configuration->getCharacterSet();
    if (_configuration->getFontDefs().empty() || !characterSet || characterSet->empty()
        || _configuration->getCommonHeight() == 0) {
        logMessage("FontFNT: the font has no glyphs or no line height; no atlas");
        return nullptr;
    }
    auto* atlas = new FontAtlas(this);
    atlas->setCommonLineHeight(static_cast<float>(_configuration->getCommonHeight()));

    const float scale = textContentScaleFactor();
    for (const BMFontDef& fontDef : _configuration->getFontDefs()) {
        FontLetterDefinition def;
        // Only the low 16 bits are kept; for example, 0x1F600 is stored as 0xF600.
        def.letterCharUTF16 = static_cast<char16_t>(fontDef.charID & 0xFFFF);
        def.offsetX = fontDef.xOffset;
        def.offsetY = fontDef.yOffset;
        // The rectangle is converted from pixels to points before the image offset, already in
        // points, is added.
        def.U = fontDef.rect.origin.x / scale + _imageOffset.x;
        def.V = fontDef.rect.origin.y / scale + _imageOffset.y;
        def.width = fontDef.rect.size.width / scale;
        def.height = fontDef.rect.size.height / scale;
        def.textureID = 0;
        def.validDefinition = true;
        def.xAdvance = fontDef.xAdvance;
        atlas->addLetterDefinition(def);
    }

    Texture2D* texture = loadPage(_configuration->getAtlasName());
    if (!texture) {
        // Without its page image the partly built atlas is released and no atlas is returned.
        atlas->release();
        return nullptr;
    }
    atlas->addTexture(texture, 0);
    return atlas;
}

int* FontFNT::getHorizontalKerningForTextUTF16(const std::u16string& text, int& outNumLetters) const
{
    outNumLetters = static_cast<int>(text.size());
    // Without a pair of letters or a kerning pair in the font every kerning is
    // 0, which null means to the layout; a label changing its one digit then
    // allocates nothing.
    if (text.size() < 2 || _configuration->getKerningDictionary().empty()) {
        return nullptr;
    }
    auto* kernings = new int[text.size()]();
    // Entry i holds the kerning between letter i and letter i + 1; the last entry stays 0.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        kernings[i] = getHorizontalKerningForChars(text[i], text[i + 1]);
    }
    return kernings;
}

int FontFNT::getHorizontalKerningForChars(char16_t first, char16_t second) const
{
    const auto& kernings = _configuration->getKerningDictionary();
    auto found = kernings.find(BMFontConfiguration::kerningKey(first, second));
    return found == kernings.end() ? 0 : found->second;
}

} // namespace engine
