#pragma once

#include "engine/rendering/text/Font.h"

#include <string>

namespace engine {

class Texture2D;

// A Font whose glyphs are the cells of a grid image: cell n (row by row from
// the top, left to right) is the character startCharMap + n. The texture is
// not retained: the texture cache keeps it. Main thread only.
class FontCharMap : public Font {
public:
    // From a property list with "textureFilename" (beside the list),
    // "itemWidth", "itemHeight" (pixels) and "firstChar". Autoreleased; null
    // when the list or its image cannot be loaded.
    static FontCharMap* create(const std::string& plistFile);
    // Autoreleased; null when the image cannot be loaded.
    static FontCharMap* create(
        const std::string& charMapFile, int itemWidth, int itemHeight, int startCharMap);
    // Autoreleased; null for a null texture.
    static FontCharMap* create(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap);

    // One definition per whole cell; the line height is the cell height.
    FontAtlas* createFontAtlas() override;
    // All zeros; null for empty text.
    int* getHorizontalKerningForTextUTF16(const std::u16string& text, int& outNumLetters) const override;

private:
    FontCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap);

    Texture2D* _texture = nullptr;
    int _mapStartChar = 0;
    int _itemWidth = 0;
    int _itemHeight = 0;
};

} // namespace engine
