/*
 * Builds and refreshes the quads of a label drawn from a grid image. setString grows the texture
 * atlas when the text is longer than its capacity, stores the text, and has updateAtlasValues
 * write one quad per character; it then sizes the node to length times item width by item height.
 * updateColor rewrites only the vertex colours of the quads being drawn, from the displayed colour
 * and opacity. initWithString sets the start character before calling setString, because every
 * cell index is the character minus that start.
 */
#include "engine/rendering/text/LabelAtlas.h"

#include "engine/foundation/String.h"
#include "engine/rendering/Texture2D.h"
#include "engine/rendering/TextureAtlas.h"
#include "engine/rendering/text/TextScale.h"

#include <algorithm>

namespace engine {

LabelAtlas* LabelAtlas::create()
{
    auto* label = new LabelAtlas();
    label->autorelease();
    return label;
}

LabelAtlas* LabelAtlas::create(
    const std::string& text, Texture2D* texture, int itemWidth, int itemHeight, int startCharMap)
{
    auto* label = new LabelAtlas();
    // On a failed init the new label is released here, so the caller gets null and the object is
    // not leaked.
    if (!label->initWithString(text, texture, itemWidth, itemHeight, startCharMap)) {
        label->release();
        return nullptr;
    }
    label->autorelease();
    return label;
}

bool LabelAtlas::initWithString(
    const std::string& text, Texture2D* texture, int itemWidth, int itemHeight, int startCharMap)
{
    if (!AtlasNode::initWithTexture(texture, itemWidth, itemHeight, static_cast<int>(text.size()))) {
        return false;
    }
    // Set before setString, since updateAtlasValues subtracts this from each character.
    _mapStartChar = static_cast<char>(startCharMap);
    setString(text);
    return true;
}

std::string LabelAtlas::getDescription() const
{
    return StringUtils::format("<LabelAtlas | Tag = %d, Label = '%s'>", getTag(), _string.c_str());
}

void LabelAtlas::setString(const std::string& text)
{
    // With no atlas the text is only stored: no quads are written and the content size is left
    // unchanged.
    if (!_textureAtlas) {
        _string = text;
        return;
    }
    const auto length = static_cast<int>(text.size());
    // The capacity only grows; a shorter text keeps the larger capacity and relies on _quadsToDraw
    // to limit drawing.
    if (length > _textureAtlas->getCapacity()) {
        _textureAtlas->resizeCapacity(length);
    }
    _string = text;
    updateAtlasValues();
    setContentSize(Size(static_cast<float>(length * _itemWidth), static_cast<float>(_itemHeight)));
    _quadsToDraw = length;
}

void LabelAtlas::updateAtlasValues()
{
    // A zero _itemsPerRow would divide by zero in the cell arithmetic below.
    if (_itemsPerRow == 0 || !_textureAtlas || !_textureAtlas->getTexture()) {
        return;
    }
    const auto length = static_cast<int>(_string.size());
    if (length > _textureAtlas->getCapacity()) {
        return;
    }
    Texture2D* texture = _textureAtlas->getTexture();
    // Cell size in texels is the item size in points times the content scale, unless that scale is
    // ignored.
    const float scale = _ignoreContentScaleFactor ? 1.0f : textContentScaleFactor();
    const float cellWidth = static_cast<float>(_itemWidth) * scale;
    const float cellHeight = static_cast<float>(_itemHeight) * scale;
    const auto textureWide = static_cast<float>(texture->getPixelsWide());
    const auto textureHigh = static_cast<float>(texture->getPixelsHigh());
    const auto itemWidth = static_cast<float>(_itemWidth);
    const auto itemHeight = static_cast<float>(_itemHeight);
    const Color4B color(_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity);

    V3F_C4B_T2F_Quad* quads = _textureAtlas->getQuads();
    for (int i = 0; i < length; ++i) {
        // Example: start '0' and character '7' give cell 7, so with 10 cells per row that is
        // column 7, row 0. A character below the start wraps around as a byte, so '/' gives 255.
        const auto cell = static_cast<unsigned char>(_string[static_cast<size_t>(i)] - _mapStartChar);
        const int column = cell % _itemsPerRow;
        const int row = cell / _itemsPerRow;
        // Example: cellWidth 16 on a 256-texel-wide texture with column 7 gives left 0.4375 and
        // right 0.5.
        const float left = static_cast<float>(column) * cellWidth / textureWide;
        const float right = left + cellWidth / textureWide;
        const float top = static_cast<float>(row) * cellHeight / textureHigh;
        const float bottom = top + cellHeight / textureHigh;
        const float x = static_cast<float>(i) * itemWidth;

        V3F_C4B_T2F_Quad& quad = quads[i];
        quad.tl = { Vec3(x, itemHeight, 0), color, { left, top } };
        quad.bl = { Vec3(x, 0, 0), color, { left, bottom } };
        quad.tr = { Vec3(x + itemWidth, itemHeight, 0), color, { right, top } };
        quad.br = { Vec3(x + itemWidth, 0, 0), color, { right, bottom } };
    }
    // The total quad count is only ever raised here, never lowered, so shorter strings depend on
    // _quadsToDraw.
    if (length > 0) {
        _textureAtlas->setDirty(true);
        if (_textureAtlas->getTotalQuads() < length) {
            _textureAtlas->increaseTotalQuadsWith(length - _textureAtlas->getTotalQuads());
        }
    }
}

void LabelAtlas::updateColor()
{
    if (!_textureAtlas) {
        return;
    }
    const Color4B color(_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity);
    V3F_C4B_T2F_Quad* quads = _textureAtlas->getQuads();
    // Limiting to both counts means only quads that exist and are drawn are recoloured.
    const int count = std::min(_quadsToDraw, _textureAtlas->getTotalQuads());
    for (int i = 0; i < count; ++i) {
        quads[i].bl.colors = color;
        quads[i].br.colors = color;
        quads[i].tl.colors = color;
        quads[i].tr.colors = color;
        _textureAtlas->updateQuad(&quads[i], i);
    }
}

} // namespace engine
