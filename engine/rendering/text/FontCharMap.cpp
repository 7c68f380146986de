/*
 * Creates grid fonts from a property list, an image path or a texture; each create forwards to the
 * next and ends in the private constructor. Images come from the director's texture cache.
 * createFontAtlas turns each whole grid cell into one letter definition on page 0, all sharing a
 * single advance and size, and kerning is always zero.
 */
#include "engine/rendering/text/FontCharMap.h"

#include "engine/director/Director.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/Value.h"
#include "engine/foundation/io/FileUtils.h"
#include "engine/rendering/Texture2D.h"
#include "engine/rendering/TextureCache.h"
#include "engine/rendering/text/FontAtlas.h"
#include "engine/rendering/text/TextScale.h"

namespace engine {
namespace {

int intValue(const ValueMap& dict, const char* key)
{
    auto found = dict.find(key);
    // A missing key reads as 0; a missing itemWidth or itemHeight then makes createFontAtlas
    // refuse to build an atlas.
    return found == dict.end() ? 0 : found->second.asInt();
}

Texture2D* loadImage(const std::string& path)
{
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(path);
    if (!texture) {
        logMessage("FontCharMap: cannot load the character map image '%s'", path.c_str());
    }
    return texture;
}

} // namespace

FontCharMap* FontCharMap::create(const std::string& plistFile)
{
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(plistFile);
    const size_t slash = path.find_last_of('/');
    // The folder keeps its trailing slash and is empty when the path has none, so the texture name
    // is joined as given.
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const ValueMap dict = files->getValueMapFromFile(path);
    auto textureName = dict.find("textureFilename");
    if (textureName == dict.end()) {
        logMessage("FontCharMap: '%s' names no \"textureFilename\"", plistFile.c_str());
        return nullptr;
    }
    const float scale = textContentScaleFactor();
    // The list gives pixels, and the cell size is divided by the content scale; for example, 32 at
    // scale 2 becomes 16.
    const auto width = static_cast<int>(static_cast<float>(intValue(dict, "itemWidth")) / scale);
    const auto height = static_cast<int>(static_cast<float>(intValue(dict, "itemHeight")) / scale);
    return create(folder + textureName->second.asString(), width, height, intValue(dict, "firstChar"));
}

FontCharMap* FontCharMap::create(
    const std::string& charMapFile, int itemWidth, int itemHeight, int startCharMap)
{
    Texture2D* texture = loadImage(charMapFile);
    return texture ? create(texture, itemWidth, itemHeight, startCharMap) : nullptr;
}

FontCharMap* FontCharMap::create(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap)
{
    if (!texture) {
        return nullptr;
    }
    // The constructor is private, so create is the only way in, and it hands back an autoreleased
    // font.
    auto* font = new FontCharMap(texture, itemWidth, itemHeight, startCharMap);
    font->autorelease();
    return font;
}

FontCharMap::FontCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap)
    : _texture(texture)
    , _mapStartChar(startCharMap)
    , _itemWidth(itemWidth)
    , _itemHeight(itemHeight)
{
}

FontAtlas* FontCharMap::createFontAtlas()
{
    // A zero or negative cell size would otherwise divide by zero in the grid count below.
    if (_itemWidth <= 0 || _itemHeight <= 0) {
        logMessage("FontCharMap: cell size %d x %d is not positive; no atlas", _itemWidth, _itemHeight);
        return nullptr;
    }
    auto* atlas = new FontAtlas(this);
    atlas->setCommonLineHeight(static_cast<float>(_itemHeight));

    const Size& pixels = _texture->getContentSizeInPixels();
    // Partial cells at the right and bottom edges are dropped. For example, a 100-pixel-wide image
    // with 30-pixel cells gives 3 columns.
    const int columns = static_cast<int>(pixels.width) / _itemWidth;
    const int rows = static_cast<int>(pixels.height) / _itemHeight;
    // The advance is the cell width times the content scale; for example, 16 at scale 2 gives 32.
    const auto advance = static_cast<int32_t>(static_cast<float>(_itemWidth) * textContentScaleFactor());
    // One definition is reused for every cell; only the character and U, V change, and the offsets
    // stay 0.
    FontLetterDefinition def;
    def.validDefinition = true;
    def.xAdvance = advance;
    def.width = static_cast<float>(_itemWidth);
    def.height = static_cast<float>(_itemHeight);
    int cell = 0;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column, ++cell) {
            // Cells numbered past 0xFFFF wrap around when cast to char16_t.
            def.letterCharUTF16 = static_cast<char16_t>(_mapStartChar + cell);
            def.U = static_cast<float>(column * _itemWidth);
            def.V = static_cast<float>(row * _itemHeight);
            atlas->addLetterDefinition(def);
        }
    }
    atlas->addTexture(_texture, 0);
    return atlas;
}

int* FontCharMap::getHorizontalKerningForTextUTF16(const std::u16string& text, int& outNumLetters) const
{
    outNumLetters = static_cast<int>(text.size());
    // The trailing () zero-fills the array.
    return text.empty() ? nullptr : new int[text.size()]();
}

} // namespace engine
