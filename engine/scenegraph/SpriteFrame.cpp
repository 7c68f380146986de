/*
 * Converts a sprite-sheet region, given in pixels, into a frame that also keeps the same values in
 * points. Points are the pixel values divided by the Director's content scale factor at the moment
 * of init. The texture is either held and retained, or looked up again from the texture cache by
 * file name on each getTexture(). clone() rebuilds a frame from the pixel values, so the copy
 * computes its point values again.
 */
#include "engine/scenegraph/SpriteFrame.h"

#include "engine/director/Director.h"
#include "engine/rendering/Texture2D.h"
#include "engine/rendering/TextureCache.h"

#include <new>

namespace engine {

namespace {

float contentScaleFactor()
{
    return Director::getInstance()->getContentScaleFactor();
}

// Divides each component by the scale, so a factor of 2 turns the pixel rect (10, 20, 64, 32) into
// the point rect (5, 10, 32, 16).
Rect pixelsToPoints(const Rect& rect)
{
    const float scale = contentScaleFactor();
    return Rect(rect.origin.x / scale, rect.origin.y / scale, rect.size.width / scale, rect.size.height / scale);
}

Vec2 pixelsToPoints(const Vec2& point)
{
    const float scale = contentScaleFactor();
    return Vec2(point.x / scale, point.y / scale);
}

Size pixelsToPoints(const Size& size)
{
    const float scale = contentScaleFactor();
    return Size(size.width / scale, size.height / scale);
}

} // namespace

SpriteFrame* SpriteFrame::createWithTexture(
    Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize)
{
    // The frame is deleted here when init returns false; deleting a null pointer after a failed
    // allocation does nothing.
    auto* frame = new (std::nothrow) SpriteFrame();
    if (frame && frame->initWithTexture(texture, rect, rotated, offset, originalSize)) {
        frame->autorelease();
        return frame;
    }
    delete frame;
    return nullptr;
}

SpriteFrame::~SpriteFrame()
{
    if (_texture) {
        _texture->release();
    }
}

bool SpriteFrame::initWithTexture(
    Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize)
{
    setTexture(texture);
    _rectInPixels = rect;
    // The scale is read once per value during init, so the stored point values do not follow later
    // changes to the content scale factor.
    _rect = pixelsToPoints(rect);
    _offsetInPixels = offset;
    _offset = pixelsToPoints(offset);
    _originalSizeInPixels = originalSize;
    _originalSize = pixelsToPoints(originalSize);
    _rotated = rotated;
    return true;
}

bool SpriteFrame::initWithTextureFilename(
    const std::string& filename, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize)
{
    setTexture(nullptr);
    _textureFilename = filename;
    return initWithTexture(nullptr, rect, rotated, offset, originalSize);
}

SpriteFrame* SpriteFrame::clone() const
{
    auto* copy = new (std::nothrow) SpriteFrame();
    if (!copy) {
        return nullptr;
    }
    // Passing the pixel values recomputes the point values with the current scale; setTexture then
    // retains the same texture, so both frames share it.
    copy->initWithTextureFilename(_textureFilename, _rectInPixels, _rotated, _offsetInPixels, _originalSizeInPixels);
    copy->setTexture(_texture);
    copy->autorelease();
    return copy;
}

Texture2D* SpriteFrame::getTexture() const
{
    if (_texture) {
        return _texture;
    }
    // The texture the cache returns is not stored, because this method is const.
    if (!_textureFilename.empty()) {
        if (TextureCache* cache = Director::getInstance()->getTextureCache()) {
            return cache->addImage(_textureFilename);
        }
    }
    return nullptr;
}

void SpriteFrame::setTexture(Texture2D* texture)
{
    setRetained(_texture, texture);
}

} // namespace engine
