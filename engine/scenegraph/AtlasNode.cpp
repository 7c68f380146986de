/*
 * Sets up and draws a tile grid node. Init makes the owned texture atlas, picks blending and
 * opacity handling from the texture's alpha, and measures how many tiles fit. Draw then submits
 * the atlas's quads as one quad command. The colour and opacity setters keep the plain colour
 * apart from the shown one, so that premultiplied textures darken correctly.
 */
#include "engine/scenegraph/AtlasNode.h"

#include "engine/foundation/Log.h"
#include "engine/rendering/GLProgram.h"
#include "engine/rendering/GLProgramState.h"
#include "engine/rendering/Renderer.h"
#include "engine/rendering/Texture2D.h"
#include "engine/rendering/TextureAtlas.h"

#include <algorithm>
#include <new>

namespace engine {

AtlasNode::~AtlasNode()
{
    if (_textureAtlas) {
        _textureAtlas->release();
    }
}

bool AtlasNode::initWithTexture(Texture2D* texture, int tileWidth, int tileHeight, int itemsToRender)
{
    _itemWidth = tileWidth;
    _itemHeight = tileHeight;
    _colorUnmodified = Color3B(255, 255, 255);
    _isOpacityModifyRGB = true;
    _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;

    // Re-initialising releases the atlas of an earlier init before making a new one.
    if (_textureAtlas) {
        _textureAtlas->release();
    }
    _textureAtlas = new (std::nothrow) TextureAtlas();
    if (!_textureAtlas || !_textureAtlas->initWithTexture(texture, itemsToRender)) {
        logMessage("AtlasNode: cannot make an atlas of %d quads", itemsToRender);
        if (_textureAtlas) {
            _textureAtlas->release();
            _textureAtlas = nullptr;
        }
        return false;
    }

    // These run after the atlas exists because they and calculateMaxItems read the texture through
    // it.
    updateBlendFunc();
    updateOpacityModifyRGB();
    calculateMaxItems();
    _quadsToDraw = itemsToRender;

    setGLProgramState(
        GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP));
    return true;
}

void AtlasNode::updateAtlasValues()
{
}

void AtlasNode::calculateMaxItems()
{
    const bool hasArea = _itemWidth > 0 && _itemHeight > 0;
    if (!hasArea) {
        logMessage("AtlasNode: tile size %d x %d has no area; no tiles", _itemWidth, _itemHeight);
    }
    const Texture2D* texture = getTexture();
    if (!texture || !hasArea) {
        _itemsPerRow = 0;
        _itemsPerColumn = 0;
        return;
    }
    const Size size = _ignoreContentScaleFactor ? texture->getContentSizeInPixels() : texture->getContentSize();
    // Truncating division: a 100 x 64 texture with 16 x 32 tiles gives 6 per row and 2 per column.
    _itemsPerColumn = static_cast<int>(size.height / static_cast<float>(_itemHeight));
    _itemsPerRow = static_cast<int>(size.width / static_cast<float>(_itemWidth));
}

void AtlasNode::updateBlendFunc()
{
    const Texture2D* texture = getTexture();
    // Only ever switches to straight-alpha blending; with a premultiplied texture the current
    // blend function is left as it is.
    if (!texture || !texture->hasPremultipliedAlpha()) {
        _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    }
}

void AtlasNode::updateOpacityModifyRGB()
{
    const Texture2D* texture = getTexture();
    _isOpacityModifyRGB = texture && texture->hasPremultipliedAlpha();
}

Texture2D* AtlasNode::getTexture() const
{
    return _textureAtlas ? _textureAtlas->getTexture() : nullptr;
}

void AtlasNode::setTexture(Texture2D* texture)
{
    if (!_textureAtlas) {
        return;
    }
    _textureAtlas->setTexture(texture);
    updateBlendFunc();
    updateOpacityModifyRGB();
}

const Color3B& AtlasNode::getColor() const
{
    // With premultiplying on, the node's own colour is the darkened one, so the plain colour is
    // returned instead.
    return _isOpacityModifyRGB ? _colorUnmodified : Node::getColor();
}

void AtlasNode::setColor(const Color3B& color)
{
    _colorUnmodified = color;
    Color3B shown = color;
    if (_isOpacityModifyRGB) {
        // Integer arithmetic: red 200 at displayed opacity 128 gives 200 * 128 / 255 = 100.
        shown.r = static_cast<uint8_t>(color.r * _displayedOpacity / 255);
        shown.g = static_cast<uint8_t>(color.g * _displayedOpacity / 255);
        shown.b = static_cast<uint8_t>(color.b * _displayedOpacity / 255);
    }
    Node::setColor(shown);
}

void AtlasNode::setOpacity(uint8_t opacity)
{
    Node::setOpacity(opacity);
    if (_isOpacityModifyRGB) {
        // Re-applies the plain colour so the shown colour follows the new displayed opacity.
        setColor(_colorUnmodified);
    }
}

void AtlasNode::setOpacityModifyRGB(bool modify)
{
    // Read under the old mode so the colour the user sees is kept across the switch, then
    // re-applied under the new one.
    const Color3B colour = getColor();
    _isOpacityModifyRGB = modify;
    setColor(colour);
}

void AtlasNode::draw(Renderer* renderer, const Mat4& transform, uint32_t)
{
    if (!_textureAtlas) {
        return;
    }
    // Quads beyond the atlas capacity are never submitted: 50 quads to draw with capacity 40
    // submits 40.
    const int count = std::min(_quadsToDraw, _textureAtlas->getCapacity());
    if (count <= 0) {
        return;
    }
    const Texture2D* texture = _textureAtlas->getTexture();
    // Without a texture the command binds texture name 0.
    _quadCommand.init(_globalZOrder, texture ? texture->getName() : 0, _glProgramState, _blendFunc,
        _textureAtlas->getQuads(), count, transform);
    renderer->addCommand(&_quadCommand);
}

} // namespace engine
