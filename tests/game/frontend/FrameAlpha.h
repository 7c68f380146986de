#pragma once

#include "engine/foundation/io/FileUtils.h"
#include "engine/foundation/math/AffineTransform.h"
#include "engine/foundation/math/Rect.h"
#include "engine/rendering/Image.h"
#include "engine/rendering/Texture2D.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/SpriteFrame.h"

#include <array>
#include <map>
#include <memory>
#include <string>

namespace tvtest {

// The alpha of the frame a sprite shows, read from the image of its sheet
// (as "spritesheets/menu/TVL_menu_card_shuffle.png"), and where its opaque
// pixels lie in the window. Frames are neither rotated nor trimmed in our
// sheets, and one texture pixel is one point.
class FrameAlpha {
public:
    FrameAlpha(const engine::Sprite* sprite, const std::string& sheetImage)
        : _sprite(sprite)
    {
        engine::SpriteFrame* frame = sprite ? sprite->getSpriteFrame() : nullptr;
        if (!frame || frame->isRotated()) {
            _error = "the sprite shows no frame, or a rotated one";
            return;
        }
        _rect = frame->getRectInPixels();
        _image = decodedSheet(sheetImage);
        if (!_image) {
            _error = "cannot read '" + sheetImage + "'";
            return;
        }
        const engine::Texture2D* texture = frame->getTexture();
        if (!texture || texture->getPixelsWide() != _image->getWidth()
            || texture->getPixelsHigh() != _image->getHeight()) {
            _error = "the frame's texture is not '" + sheetImage + "'";
            return;
        }
        if (_image->getDataLen() != _image->getWidth() * _image->getHeight() * 4) {
            _error = "'" + sheetImage + "' is not RGBA";
            return;
        }
        _ok = true;
    }
    FrameAlpha(const FrameAlpha&) = delete;
    FrameAlpha& operator=(const FrameAlpha&) = delete;

    bool ok() const { return _ok; }
    const std::string& error() const { return _error; }

    int width() const { return static_cast<int>(_rect.size.width); }
    int height() const { return static_cast<int>(_rect.size.height); }

    // The colour of the frame's pixel (x, y), counted from its top left.
    std::array<int, 4> rgbaAt(int x, int y) const
    {
        const int px = static_cast<int>(_rect.origin.x) + x;
        const int py = static_cast<int>(_rect.origin.y) + y;
        const unsigned char* p = _image->getData() + (py * _image->getWidth() + px) * 4;
        return { p[0], p[1], p[2], p[3] };
    }
    int alphaAt(int x, int y) const { return rgbaAt(x, y)[3]; }

    // The window box of the frame's pixel rows `top` to `bottom` (from its top), across its width.
    engine::Rect rowsBox(int top, int bottom) const { return pixelsBox(0, top, width() - 1, bottom); }

    // The window box of the frame's pixels from (left, top) to (right, bottom), counted from its top left.
    engine::Rect pixelsBox(int left, int top, int right, int bottom) const
    {
        const float w = _rect.size.width;
        const float h = _rect.size.height;
        const float minX = _sprite->isFlippedX() ? w - static_cast<float>(right) - 1.0f : static_cast<float>(left);
        const float minY = _sprite->isFlippedY() ? static_cast<float>(top) : h - static_cast<float>(bottom) - 1.0f;
        const engine::Rect local(
            minX, minY, static_cast<float>(right - left + 1), static_cast<float>(bottom - top + 1));
        return engine::RectApplyAffineTransform(local, _sprite->getNodeToWorldAffineTransform());
    }

    // The window box of the frame's pixels whose alpha is above `threshold`;
    // false when there is none.
    bool opaqueBox(int threshold, engine::Rect& box) const
    {
        return scan(threshold, nullptr, &box);
    }
    // True when a pixel whose alpha is above `threshold` has its centre in the window rectangle.
    bool coversAny(const engine::Rect& area, int threshold) const { return scan(threshold, &area, nullptr); }

private:
    // The sheet decoded once per test program, by its full path: a table reads
    // the same sheet for many frames. A sheet that cannot be read is tried again.
    struct ReleaseImage {
        void operator()(engine::Image* image) const { image->release(); }
    };
    using OwnedImage = std::unique_ptr<engine::Image, ReleaseImage>;

    static const engine::Image* decodedSheet(const std::string& sheetImage)
    {
        // The cache owns its images, so none is left behind at exit.
        static std::map<std::string, OwnedImage> sheets;
        const std::string path = engine::FileUtils::getInstance()->fullPathForFilename(sheetImage);
        const auto found = sheets.find(path);
        if (found != sheets.end()) {
            return found->second.get();
        }
        OwnedImage image(new engine::Image());
        if (!image->initWithImageFile(path)) {
            return nullptr;
        }
        return sheets.emplace(path, std::move(image)).first->second.get();
    }

    bool scan(int threshold, const engine::Rect* area, engine::Rect* box) const
    {
        if (!_ok) {
            return false;
        }
        const engine::AffineTransform toWorld = _sprite->getNodeToWorldAffineTransform();
        const int width = static_cast<int>(_rect.size.width);
        const int height = static_cast<int>(_rect.size.height);
        bool any = false;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (alphaAt(x, y) <= threshold) {
                    continue;
                }
                const int lx = _sprite->isFlippedX() ? width - 1 - x : x;
                const int ly = _sprite->isFlippedY() ? y : height - 1 - y;
                const engine::Rect pixel = engine::RectApplyAffineTransform(
                    engine::Rect(static_cast<float>(lx), static_cast<float>(ly), 1.0f, 1.0f), toWorld);
                if (area) {
                    const engine::Vec2 centre(
                        (pixel.getMinX() + pixel.getMaxX()) / 2.0f, (pixel.getMinY() + pixel.getMaxY()) / 2.0f);
                    if (area->containsPoint(centre)) {
                        return true;
                    }
                    continue;
                }
                *box = any ? box->unionWithRect(pixel) : pixel;
                any = true;
            }
        }
        return any;
    }

    const engine::Sprite* _sprite;
    const engine::Image* _image = nullptr;
    engine::Rect _rect;
    bool _ok = false;
    std::string _error;
};

} // namespace tvtest
