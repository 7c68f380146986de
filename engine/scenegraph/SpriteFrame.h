#pragma once

#include "engine/foundation/math/Rect.h"
#include "engine/foundation/Ref.h"
#include "engine/foundation/math/Size.h"
#include "engine/foundation/math/Vec2.h"

#include <string>

namespace engine {

class Texture2D;

// A named region of a texture: one image of a sprite sheet with what is needed
// to draw it at its untrimmed size. Pixel values are kept as given; the point
// values are them divided by the Director's content scale factor.
//
// The frame retains its texture. A frame made from a texture file name holds no
// texture and asks the texture cache for it on every getTexture().
class SpriteFrame : public Ref, public Clonable {
public:
    // Autoreleased; null when init fails. rect, offset and originalSize in pixels.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
        const Size& originalSize);

    ~SpriteFrame() override;

    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
        const Size& originalSize);
    bool initWithTextureFilename(const std::string& filename, const Rect& rect, bool rotated, const Vec2& offset,
        const Size& originalSize);

    // A new autoreleased frame with the same values and texture.
    SpriteFrame* clone() const override;

    // The texture; without one, the texture cache's texture for the file name
    // (not stored here), or null.
    Texture2D* getTexture() const;
    // Retains the new texture, releases the old one.
    void setTexture(Texture2D* texture);
    const std::string& getTextureFilename() const { return _textureFilename; }

    // Points.
    const Rect& getRect() const { return _rect; }
    const Vec2& getOffset() const { return _offset; }
    const Size& getOriginalSize() const { return _originalSize; }

    // Pixels.
    const Rect& getRectInPixels() const { return _rectInPixels; }
    const Vec2& getOffsetInPixels() const { return _offsetInPixels; }
    const Size& getOriginalSizeInPixels() const { return _originalSizeInPixels; }

    // The image is stored turned by 90 degrees in the texture.
    bool isRotated() const { return _rotated; }

protected:
    SpriteFrame() = default;

private:
    Vec2 _offset;
    Size _originalSize;
    Rect _rectInPixels;
    bool _rotated = false;
    Rect _rect;
    Vec2 _offsetInPixels;
    Size _originalSizeInPixels;
    Texture2D* _texture = nullptr;
    std::string _textureFilename;
};

} // namespace engine
