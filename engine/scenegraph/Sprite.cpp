/*
 * Draws one textured quad, either alone through renderer quad commands or as an entry in a batch
 * node's texture atlas. The init methods reset every flag, pick the shader, then set texture,
 * texture rect and batch node in that order, because texture coordinates need the texture's pixel
 * size. setTextureRect turns a rect and the frame offset into _offsetPosition, the quad's corner
 * positions and its texture coordinates; flips and colour changes rewrite the same _quad. Outside
 * a batch, visit and draw queue _quadCommand, plus a shifted copy when wrap-copy drawing is on;
 * inside one, the transform setters mark the sprite dirty and updateTransform writes its corners
 * into the atlas slot at _atlasIndex.
 */
#include "engine/scenegraph/Sprite.h"

#include "engine/director/Director.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/String.h"
#include "engine/rendering/GLProgram.h"
#include "engine/rendering/GLProgramState.h"
#include "engine/rendering/Image.h"
#include "engine/rendering/Renderer.h"
#include "engine/rendering/Texture2D.h"
#include "engine/rendering/TextureAtlas.h"
#include "engine/rendering/TextureCache.h"
#include "engine/scenegraph/AnimationCache.h"
#include "engine/scenegraph/SpriteBatchNode.h"
#include "engine/scenegraph/SpriteFrame.h"
#include "engine/scenegraph/SpriteFrameCache.h"

#include <new>
#include <typeinfo>
#include <utility>

namespace engine {

namespace {

// Cache key every sprite shares for the fallback texture.
constexpr const char* WHITE_TEXTURE_KEY = "/cc_2x2_white_image";

// The shared 2 x 2 white texture, made on first use; null without a texture cache.
Texture2D* whiteTexture()
{
    TextureCache* cache = Director::getInstance()->getTextureCache();
    if (!cache) {
        return nullptr;
    }
    // Looked up first, so the image is built only once per cache.
    if (Texture2D* texture = cache->getTextureForKey(WHITE_TEXTURE_KEY)) {
        return texture;
    }
    static const unsigned char pixels[16] = { 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
        255, 255 };
    auto* image = new (std::nothrow) Image();
    if (!image) {
        return nullptr;
    }
    Texture2D* texture = nullptr;
    if (image->initWithRawData(pixels, sizeof(pixels), 2, 2, 8, false)) {
        texture = cache->addImage(image, WHITE_TEXTURE_KEY);
    }
    // The Image is released whether or not the cache took it.
    image->release();
    return texture;
}

// The texture of an image file through the texture cache; null, unlogged, when
// the name is empty, there is no cache or the image does not load.
Texture2D* loadTexture(const std::string& filename)
{
    TextureCache* cache = Director::getInstance()->getTextureCache();
    return (cache && !filename.empty()) ? cache->addImage(filename) : nullptr;
}

// Null for no parent or the batch node itself; otherwise the parent when it is a Sprite, and null
// for any other node type.
Sprite* parentSprite(Node* parent, const SpriteBatchNode* batchNode)
{
    if (!parent || parent == batchNode) {
        return nullptr;
    }
    return dynamic_cast<Sprite*>(parent);
}

// Autoreleases the sprite when init succeeds, else destroys it.
template <class Init> Sprite* finishCreate(Sprite* sprite, Init&& init)
{
    // init runs only on a non-null sprite; the delete also covers a null from nothrow new, where
    // it does nothing.
    if (sprite && std::forward<Init>(init)(sprite)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

} // namespace

// Creation

Sprite::Sprite() = default;

Sprite* Sprite::create()
{
    return finishCreate(new (std::nothrow) Sprite(), [](Sprite* sprite) { return sprite->init(); });
}

Sprite* Sprite::create(const std::string& filename)
{
    return finishCreate(new (std::nothrow) Sprite(), [&](Sprite* sprite) { return sprite->initWithFile(filename); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture)
{
    return finishCreate(new (std::nothrow) Sprite(), [&](Sprite* sprite) { return sprite->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated)
{
    return finishCreate(new (std::nothrow) Sprite(), [&](Sprite* sprite) { return sprite->initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* spriteFrame)
{
    // Checked before allocating, so a null frame makes no sprite at all.
    if (!spriteFrame) {
        return nullptr;
    }
    return finishCreate(new (std::nothrow) Sprite(), [&](Sprite* sprite) { return sprite->initWithSpriteFrame(spriteFrame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& spriteFrameName)
{
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(spriteFrameName);
    if (!frame) {
        logMessage("Sprite: unknown sprite frame '%s'; no sprite made", spriteFrameName.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

void Sprite::setDrawWrapCopy(bool drawWrapCopy)
{
    // The copy's storage is made on the first enable and kept when drawing is turned off, so it
    // exists before the flag turns true.
    if (drawWrapCopy && !_wrapCopy) {
        _wrapCopy = std::make_unique<WrapCopy>();
    }
    _drawWrapCopy = drawWrapCopy;
}

Sprite::~Sprite()
{
    // Drops the texture reference taken through setRetained in setTexture.
    if (_texture) {
        _texture->release();
    }
}

std::string Sprite::getDescription() const
{
    // A sprite without a texture prints texture id 0.
    return StringUtils::format(
        "<Sprite | Tag = %d, TextureID = %u>", _tag, _texture ? static_cast<unsigned>(_texture->getName()) : 0u);
}

// Initializers

bool Sprite::init()
{
    // No texture and an empty rect: setTexture substitutes the fallback texture, and the quad
    // stays 0 x 0 until a rect is set.
    return initWithTexture(nullptr, Rect());
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated)
{
    // Node::init has to succeed before any sprite state is set; on failure the sprite fields stay
    // as constructed.
    bool result = Node::init();
    if (result) {
        _batchNode = nullptr;
        _spriteRecursiveDirty = false;
        setDirty(false);
        _opacityModifyRGB = true;
        _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
        _flippedX = false;
        _flippedY = false;
        _drawWrapCopy = false;
        _skipVisibilityTest = false;

        setAnchorPoint(Vec2(0.5f, 0.5f));
        _offsetPosition = Vec2::ZERO;

        _quad = V3F_C4B_T2F_Quad();
        const Color4B white(255, 255, 255, 255);
        _quad.bl.colors = white;
        _quad.br.colors = white;
        _quad.tl.colors = white;
        _quad.tr.colors = white;

        // Named once: a sprite made mid-round builds no name string.
        static const std::string program = GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP;
        setGLProgramState(GLProgramState::getOrCreateWithGLProgramName(program));

        // Texture before rect: setTextureCoords reads the texture's pixel size and leaves the
        // coordinates alone without one.
        setTexture(texture);
        setTextureRect(rect, rotated, rect.size);
        // Last, because with a null batch node it clears the atlas index and writes the quad's
        // corners from the rect just set.
        setBatchNode(nullptr);
    }
    // Set whether or not init succeeded, so the first updateTransform in a batch rewrites the
    // quad.
    _spriteRecursiveDirty = true;
    setDirty(true);
    return result;
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect)
{
    return initWithTexture(texture, rect, false);
}

bool Sprite::initWithTexture(Texture2D* texture)
{
    // A null texture gives a 0 x 0 rect; the rect uses the texture's content size, in points.
    const Size size = texture ? texture->getContentSize() : Size();
    return initWithTexture(texture, Rect(0.0f, 0.0f, size.width, size.height));
}

bool Sprite::initWithSpriteFrame(SpriteFrame* spriteFrame)
{
    if (!spriteFrame) {
        logMessage("Sprite::initWithSpriteFrame: null sprite frame");
        return false;
    }
    // The frame is applied after initWithTexture whatever it returned; setSpriteFrame then sets
    // the offset, rotation and untrimmed size that init left at defaults.
    const bool result = initWithTexture(spriteFrame->getTexture(), spriteFrame->getRect());
    setSpriteFrame(spriteFrame);
    return result;
}

bool Sprite::initWithSpriteFrameName(const std::string& spriteFrameName)
{
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(spriteFrameName);
    if (!frame) {
        logMessage("Sprite::initWithSpriteFrameName: unknown sprite frame '%s'", spriteFrameName.c_str());
        return false;
    }
    return initWithSpriteFrame(frame);
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect)
{
    // loadTexture logs nothing, so this line is the only record of the name that failed.
    Texture2D* texture = loadTexture(filename);
    if (!texture) {
        logMessage("Sprite::initWithFile: cannot load '%s' as a texture", filename.c_str());
        return false;
    }
    return initWithTexture(texture, rect);
}

bool Sprite::initWithFile(const std::string& filename)
{
    Texture2D* texture = loadTexture(filename);
    if (!texture) {
        logMessage("Sprite::initWithFile: cannot load '%s' as a texture", filename.c_str());
        return false;
    }
    return initWithTexture(texture);
}

// Texture and frame

void Sprite::setTexture(Texture2D* texture)
{
    // A null texture becomes the shared fallback texture; with no texture cache that is null too
    // and the sprite's texture stays null.
    if (!texture) {
        texture = whiteTexture();
    }
    // Inside a batch the batch node's texture is what gets drawn, so the sprite's own is left
    // unchanged; the same texture again changes nothing either, blend included.
    if (_batchNode || texture == _texture) {
        return;
    }
    setRetained(_texture, texture);
    // The blend follows the new texture's premultiplied-alpha flag.
    updateBlendFunc();
}

void Sprite::setTexture(const std::string& filename)
{
    Texture2D* texture = loadTexture(filename);
    if (!texture) {
        logMessage("Sprite::setTexture: cannot load '%s'; the sprite keeps its texture", filename.c_str());
        return;
    }
    setTexture(texture);
    // The rect is reset to the whole texture even when setTexture changed nothing, as inside a
    // batch.
    const Size size = texture->getContentSize();
    setTextureRect(Rect(0.0f, 0.0f, size.width, size.height));
}

void Sprite::updateBlendFunc()
{
    // Premultiplied textures blend with source factor one and get their colour scaled by opacity;
    // others use source alpha and unscaled colour. No texture counts as not premultiplied.
    const bool premultiplied = _texture && _texture->hasPremultipliedAlpha();
    _blendFunc.src = premultiplied ? GL_ONE : GL_SRC_ALPHA;
    _blendFunc.dst = GL_ONE_MINUS_SRC_ALPHA;
    setOpacityModifyRGB(premultiplied);
}

void Sprite::setSpriteFrame(SpriteFrame* spriteFrame)
{
    if (!spriteFrame) {
        logMessage("Sprite::setSpriteFrame: null sprite frame; the sprite keeps its frame");
        return;
    }
    // Stored before setTextureRect, which reads it to place the trimmed rect within the content
    // size.
    _unflippedOffsetPositionFromCenter = spriteFrame->getOffset();
    Texture2D* texture = spriteFrame->getTexture();
    if (texture != _texture) {
        setTexture(texture);
    }
    _rectRotated = spriteFrame->isRotated();
    // The frame's untrimmed size becomes the content size, so a trimmed frame keeps its full
    // layout size.
    setTextureRect(spriteFrame->getRect(), _rectRotated, spriteFrame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& spriteFrameName)
{
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(spriteFrameName);
    if (!frame) {
        logMessage("Sprite::setSpriteFrame: unknown sprite frame '%s'; the sprite keeps its frame",
            spriteFrameName.c_str());
        return;
    }
    setSpriteFrame(frame);
}

bool Sprite::isFrameDisplayed(SpriteFrame* spriteFrame) const
{
    if (!spriteFrame) {
        return false;
    }
    const Texture2D* frameTexture = spriteFrame->getTexture();
    const GLuint frameName = frameTexture ? frameTexture->getName() : 0;
    const GLuint ownName = _texture ? _texture->getName() : 0;
    // Rect, GL texture name (0 standing for no texture on either side) and offset must all match;
    // the same rect on another texture does not.
    return spriteFrame->getRect().equals(_rect) && frameName == ownName
        && spriteFrame->getOffset().equals(_unflippedOffsetPositionFromCenter);
}

SpriteFrame* Sprite::getSpriteFrame() const
{
    // Rect, offset and content size are kept in points; the new frame gets them in pixels, so at
    // scale 2 a 32 x 32 rect becomes 64 x 64.
    const float scale = Director::getInstance()->getContentScaleFactor();
    const Rect rect(_rect.origin.x * scale, _rect.origin.y * scale, _rect.size.width * scale,
        _rect.size.height * scale);
    const Vec2 offset(_unflippedOffsetPositionFromCenter.x * scale, _unflippedOffsetPositionFromCenter.y * scale);
    const Size size(_contentSize.width * scale, _contentSize.height * scale);
    return SpriteFrame::createWithTexture(_texture, rect, _rectRotated, offset, size);
}

void Sprite::setDisplayFrameWithAnimationName(const std::string& animationName, long frameIndex)
{
    Animation* animation = AnimationCache::getInstance()->getAnimation(animationName);
    if (!animation) {
        logMessage("Sprite::setDisplayFrameWithAnimationName: unknown animation '%s'", animationName.c_str());
        return;
    }
    const Vector<AnimationFrame*>& frames = animation->getFrames();
    // Rejects negative indexes and those at or past the end: with 5 frames, 0 to 4 pass and 5 is
    // logged.
    if (frameIndex < 0 || static_cast<std::size_t>(frameIndex) >= frames.size()) {
        logMessage("Sprite::setDisplayFrameWithAnimationName: animation '%s' has no frame %ld (%zu frames)",
            animationName.c_str(), frameIndex, frames.size());
        return;
    }
    setSpriteFrame(frames.at(static_cast<std::size_t>(frameIndex))->getSpriteFrame());
}

// Geometry

void Sprite::setTextureRect(const Rect& rect)
{
    setTextureRect(rect, false, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize)
{
    _rectRotated = rotated;
    // Content size is the untrimmed size and the vertex rect the trimmed one; their difference
    // centres the image.
    setContentSize(untrimmedSize);
    setVertexRect(rect);
    setTextureCoords(rect);

    // Flips mirror the frame offset: content 64 x 64, rect 32 x 48 and offset (4, -2) give an
    // offset position of (4 + 16, -2 + 8) = (20, 6), and flipped on X the x becomes -4 + 16 = 12.
    Vec2 relativeOffset = _unflippedOffsetPositionFromCenter;
    if (_flippedX) {
        relativeOffset.x = -relativeOffset.x;
    }
    if (_flippedY) {
        relativeOffset.y = -relativeOffset.y;
    }
    _offsetPosition.x = relativeOffset.x + (_contentSize.width - _rect.size.width) / 2.0f;
    _offsetPosition.y = relativeOffset.y + (_contentSize.height - _rect.size.height) / 2.0f;

    // In a batch updateTransform rewrites the atlas quad, so only the dirty flag is set; alone,
    // the local corners are written now.
    if (_batchNode) {
        setDirty(true);
    } else {
        setQuadPositionsFromRect();
    }
}

void Sprite::setQuadPositionsFromRect()
{
    // Local corners: the offset position is the lower-left corner, the rect's size gives the
    // others, all at z 0.
    const float x1 = _offsetPosition.x;
    const float y1 = _offsetPosition.y;
    const float x2 = x1 + _rect.size.width;
    const float y2 = y1 + _rect.size.height;
    _quad.bl.vertices = Vec3(x1, y1, 0.0f);
    _quad.br.vertices = Vec3(x2, y1, 0.0f);
    _quad.tl.vertices = Vec3(x1, y2, 0.0f);
    _quad.tr.vertices = Vec3(x2, y2, 0.0f);
}

void Sprite::setTextureCoords(const Rect& rect)
{
    // The rect is in points and the texture in pixels: at scale 2 a rect at (10, 20) of 30 x 40
    // becomes (20, 40) of 60 x 80, so in a 256 x 256 texture left = 20/256, right = 80/256, top =
    // 40/256 and bottom = 120/256.
    const float scale = Director::getInstance()->getContentScaleFactor();
    const float x = rect.origin.x * scale;
    const float y = rect.origin.y * scale;
    const float width = rect.size.width * scale;
    const float height = rect.size.height * scale;

    // In a batch the coordinates index into the batch node's texture.
    Texture2D* texture = _batchNode ? _batchNode->getTexture() : _texture;
    if (!texture) {
        return;
    }
    const auto atlasWidth = static_cast<float>(texture->getPixelsWide());
    const auto atlasHeight = static_cast<float>(texture->getPixelsHigh());
    // With a zero pixel size the coordinates are left as they were instead of dividing by zero.
    if (atlasWidth <= 0.0f || atlasHeight <= 0.0f) {
        return;
    }

    // A rotated rect lies turned in the texture, so its height spans the texture's x axis and its
    // width the y axis; here a flip on X swaps top and bottom and a flip on Y swaps left and
    // right.
    if (_rectRotated) {
        float left = x / atlasWidth;
        float right = (x + height) / atlasWidth;
        float top = y / atlasHeight;
        float bottom = (y + width) / atlasHeight;
        if (_flippedX) {
            std::swap(top, bottom);
        }
        if (_flippedY) {
            std::swap(left, right);
        }
        _quad.bl.texCoords = { left, top };
        _quad.br.texCoords = { left, bottom };
        _quad.tl.texCoords = { right, top };
        _quad.tr.texCoords = { right, bottom };
    } else {
        float left = x / atlasWidth;
        float right = (x + width) / atlasWidth;
        float top = y / atlasHeight;
        float bottom = (y + height) / atlasHeight;
        // Each flip swaps the coordinate pair of its own axis, mirroring the image without moving
        // the quad.
        if (_flippedX) {
            std::swap(left, right);
        }
        if (_flippedY) {
            std::swap(top, bottom);
        }
        _quad.bl.texCoords = { left, bottom };
        _quad.br.texCoords = { right, bottom };
        _quad.tl.texCoords = { left, top };
        _quad.tr.texCoords = { right, top };
    }
}

void Sprite::setFlippedY(bool flippedY)
{
    // An unchanged flag does nothing; otherwise setTextureRect reruns with the current rect so the
    // offset and texture coordinates both take the new flip.
    if (_flippedY == flippedY) {
        return;
    }
    _flippedY = flippedY;
    setTextureRect(_rect, _rectRotated, _contentSize);
}

// Colour

void Sprite::setOpacityModifyRGB(bool modify)
{
    if (_opacityModifyRGB == modify) {
        return;
    }
    _opacityModifyRGB = modify;
    updateColor();
}

void Sprite::updateColor()
{
    // With opacity-modify on, the RGB is scaled by opacity: (200, 100, 50) at opacity 128 gives
    // factor 0.502 and (100, 50, 25).
    Color4B colour(_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity);
    if (_opacityModifyRGB) {
        const float factor = static_cast<float>(_displayedOpacity) / 255.0f;
        colour.r = static_cast<uint8_t>(static_cast<float>(colour.r) * factor);
        colour.g = static_cast<uint8_t>(static_cast<float>(colour.g) * factor);
        colour.b = static_cast<uint8_t>(static_cast<float>(colour.b) * factor);
    }
    _quad.bl.colors = colour;
    _quad.br.colors = colour;
    _quad.tl.colors = colour;
    _quad.tr.colors = colour;

    // In a batch the atlas slot is written at once when the sprite has an index; without one it is
    // marked dirty for updateTransform to write later.
    if (_batchNode) {
        if (_atlasIndex != -1 && _textureAtlas) {
            _textureAtlas->updateQuad(&_quad, _atlasIndex);
        } else {
            setDirty(true);
        }
    }
}

// Drawing

// Whether the sprite draws this frame. A transform change repeats the
// visibility test; with the skip flag the sprite draws even when its last test
// failed.
template <class Placement>
[[gnu::always_inline]] inline bool Sprite::passesVisibility(
    Renderer* renderer, uint32_t flags, const Placement& placement)
{
    // The bounds test runs only when the transform changed and the skip flag is off; otherwise the
    // last result in _insideBounds stands.
    if ((flags & FLAGS_TRANSFORM_DIRTY) && !_skipVisibilityTest) {
        _insideBounds = renderer->checkVisibility(placement, _contentSize);
    }
    return _insideBounds || _skipVisibilityTest;
}

QuadCommand* Sprite::prepareWrapCopy(GLuint textureName, const Mat4& transform)
{
    // The copy keeps its own matrix in _wrapCopy, shifted only in x translation by wrapCopyShift
    // of that translation; the shared _quad is drawn twice with two matrices.
    _wrapCopy->transform = transform;
    _wrapCopy->transform.m[12] += wrapCopyShift(transform.m[12]);
    _wrapCopy->command.initReferencingModelView(
        _globalZOrder, textureName, _glProgramState, _blendFunc, &_quad, 1, _wrapCopy->transform);
    return &_wrapCopy->command;
}

inline void Sprite::drawPlanar(Renderer* renderer, uint32_t flags, const PlanarAffine& modelView)
{
    if (!passesVisibility(renderer, flags, modelView)) {
        return;
    }
    const GLuint textureName = _texture ? _texture->getName() : 0;
    // The command refers to the node's own _modelViewTransform, while the planar model-view goes
    // to the renderer to place the quad.
    _quadCommand.initReferencingModelView(
        _globalZOrder, textureName, _glProgramState, _blendFunc, &_quad, 1, _modelViewTransform);
    renderer->addPlanarQuadInWorldSpace(&_quadCommand, _quad, modelView);

    // Only setDrawWrapCopy turns this on, and it makes _wrapCopy first.
    if (_drawWrapCopy) {
        drawPlanarWrapCopy(renderer, textureName, modelView);
    }
}

void Sprite::drawPlanarWrapCopy(Renderer* renderer, GLuint textureName, const PlanarAffine& modelView)
{
    // The planar copy takes the shifted x translation from the prepared matrix and keeps every
    // other entry of the original.
    QuadCommand* command = prepareWrapCopy(textureName, _modelViewTransform);
    PlanarAffine copy = modelView;
    copy.tx = _wrapCopy->transform.m[12];
    renderer->addPlanarQuadInWorldSpace(command, _quad, copy);
}

void Sprite::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
    // Sprites with children and any subclass go through Node::visit, so the fast paths below serve
    // only a childless plain Sprite.
    if (_hasChildren || typeid(*this) != typeid(Sprite)) {
        Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    if (!_visible) {
        return;
    }
    // A move alone hands the model-view entries straight to the draw.
    if (canPlaceMove(parentTransform, parentFlags)) {
        const PlanarAffine modelView = placeMove(parentTransform);
        drawPlanar(renderer, takeMoveFlags(parentFlags), modelView);
        return;
    }
    // Otherwise full flag processing refreshes _modelViewTransform; the qualified call reaches
    // Sprite::draw without virtual dispatch.
    const uint32_t flags = processParentFlagsInFull(parentTransform, parentFlags);
    Sprite::draw(renderer, _modelViewTransform, flags);
}

void Sprite::draw(Renderer* renderer, const Mat4& transform, uint32_t flags)
{
    // The sprite's own matrices stay as they are until the frame is rendered;
    // a matrix passed by a caller may not.
    if (&transform == &_modelViewTransform && _modelViewPlanar) {
        drawPlanar(renderer, flags, PlanarAffine::of(transform));
        return;
    }
    if (!passesVisibility(renderer, flags, transform)) {
        return;
    }
    const GLuint textureName = _texture ? _texture->getName() : 0;
    const bool ownMatrix = &transform == &_modelViewTransform;
    if (ownMatrix) {
        _quadCommand.initReferencingModelView(
            _globalZOrder, textureName, _glProgramState, _blendFunc, &_quad, 1, transform);
    } else {
        _quadCommand.init(_globalZOrder, textureName, _glProgramState, _blendFunc, &_quad, 1, transform);
    }
    renderer->addQuadCommandInWorldSpace(&_quadCommand);

    if (_drawWrapCopy) {
        renderer->addQuadCommandInWorldSpace(prepareWrapCopy(textureName, transform));
    }
}

void Sprite::updateTransform()
{
    // Only a dirty sprite recomputes its quad; Node::updateTransform at the end runs whether or
    // not this one was dirty.
    if (_spriteDirty) {
        Sprite* parent = parentSprite(_parent, _batchNode);
        // A hidden sprite, or a child of one found hidden, collapses its quad to zero at the
        // origin, also in the atlas, and sets _shouldBeHidden so its own children hide in turn.
        if (!_visible || (parent && parent->_shouldBeHidden)) {
            _quad.bl.vertices = Vec3();
            _quad.br.vertices = Vec3();
            _quad.tl.vertices = Vec3();
            _quad.tr.vertices = Vec3();
            _shouldBeHidden = true;
            if (_textureAtlas) {
                _textureAtlas->updateQuad(&_quad, _atlasIndex);
            }
        } else {
            _shouldBeHidden = false;
            float x;
            float y;
            // The entries of an unturned, unscaled matrix, kept by the translation-only path.
            float cr = 1.0f;
            float sr = 0.0f;
            float cr2 = 1.0f;
            float sr2 = 0.0f;
            if (!parent && !_hasChildren && _transformDirty && _onlyMoved && _planarMove.unturned) {
                // A move of a sprite that neither turns nor scales needs only
                // its translation; the node-to-parent matrix stays to be
                // brought up to date when it is asked for.
                float translation[3];
                planarTranslation(translation);
                x = translation[0];
                y = translation[1];
            } else {
                // Only children read the stored matrix (a sprite that gets one
                // is marked dirty, so it is stored before the child reads it).
                Mat4 product;
                const Mat4* toBatch = &getNodeToParentTransform();
                if (parent) {
                    product = parent->_transformToBatch * *toBatch;
                    toBatch = &product;
                }
                if (_hasChildren) {
                    _transformToBatch = *toBatch;
                }
                // Column-major entries: 12 and 13 are the translation, 0 and 1 the x axis, 4 and 5
                // the y axis; sr2 holds -m[4], so each corner's x is x * m[0] + y * m[4] + m[12].
                const float* m = toBatch->m;
                x = m[12];
                y = m[13];
                cr = m[0];
                sr = m[1];
                cr2 = m[5];
                sr2 = -m[4];
            }

            const float x1 = _offsetPosition.x;
            const float y1 = _offsetPosition.y;
            const float x2 = x1 + _rect.size.width;
            const float y2 = y1 + _rect.size.height;
            const float z = _positionZ;
            // Each corner from its coordinates, so that no position goes
            // through memory between its computation and its stores.
            struct Corner {
                float x;
                float y;
            };
            // With translation (10, 20), no turn or scale, offset (0, 0) and a 32 x 16 rect, bl is
            // (10, 20) and tr is (42, 36).
            const Corner bl { x1 * cr - y1 * sr2 + x, x1 * sr + y1 * cr2 + y };
            const Corner br { x2 * cr - y1 * sr2 + x, x2 * sr + y1 * cr2 + y };
            const Corner tr { x2 * cr - y2 * sr2 + x, x2 * sr + y2 * cr2 + y };
            const Corner tl { x1 * cr - y2 * sr2 + x, x1 * sr + y2 * cr2 + y };
            const auto place = [z](V3F_C4B_T2F& vertex, Corner corner) {
                vertex.vertices.x = corner.x;
                vertex.vertices.y = corner.y;
                vertex.vertices.z = z;
            };
            // The atlas copy takes the new positions and the quad's colours
            // and texture coordinates before the quad itself is written:
            // copying the quad just written would wait for its stores.
            if (_textureAtlas) {
                // quadToUpdate may give no slot, and then only the sprite's own quad is written.
                if (V3F_C4B_T2F_Quad* slot = _textureAtlas->quadToUpdate(_atlasIndex)) {
                    for (auto [to, from] : { std::pair(&slot->tl, &_quad.tl), std::pair(&slot->bl, &_quad.bl),
                             std::pair(&slot->tr, &_quad.tr), std::pair(&slot->br, &_quad.br) }) {
                        to->colors = from->colors;
                        to->texCoords = from->texCoords;
                    }
                    place(slot->tl, tl);
                    place(slot->bl, bl);
                    place(slot->tr, tr);
                    place(slot->br, br);
                }
            }
            place(_quad.tl, tl);
            place(_quad.bl, bl);
            place(_quad.tr, tr);
            place(_quad.br, br);
        }
        // Both flags are cleared after writing, so another call recomputes nothing until a setter
        // marks the sprite again.
        _spriteRecursiveDirty = false;
        setDirty(false);
    }
    Node::updateTransform();
}

// Batch bookkeeping

void Sprite::setBatchNode(SpriteBatchNode* batchNode)
{
    // Joining a batch starts the stored matrix at identity and takes the batch's atlas; leaving
    // clears the atlas index and dirty flags and puts local corners back into _quad for drawing
    // alone.
    _batchNode = batchNode;
    if (_batchNode) {
        _transformToBatch = Mat4::IDENTITY;
        _textureAtlas = _batchNode->getTextureAtlas();
    } else {
        _atlasIndex = -1;
        _textureAtlas = nullptr;
        _spriteRecursiveDirty = false;
        setDirty(false);
        setQuadPositionsFromRect();
    }
}

void Sprite::markBatchDirty()
{
    // Returns early when already marked, so a run of setters in one frame marks the children once.
    if (_spriteRecursiveDirty) {
        return;
    }
    _spriteRecursiveDirty = true;
    setDirty(true);
    if (_hasChildren) {
        setDirtyRecursively(true);
    }
}

void Sprite::setDirtyRecursively(bool dirty)
{
    // The flag passed applies to this sprite; every Sprite descendant is marked dirty regardless,
    // and children that are not Sprites are not descended into.
    _spriteRecursiveDirty = dirty;
    setDirty(dirty);
    for (Node* child : _children) {
        if (auto* sprite = dynamic_cast<Sprite*>(child)) {
            sprite->setDirtyRecursively(true);
        }
    }
}

void Sprite::setReorderChildDirtyRecursively()
{
    // Stops at the first sprite already marked, since those above it were marked along with it.
    if (_reorderChildDirty) {
        return;
    }
    _reorderChildDirty = true;
    // Each sprite up to the batch node marks the ones above it in turn.
    if (Sprite* parent = parentSprite(_parent, _batchNode)) {
        parent->setReorderChildDirtyRecursively();
    }
}

bool Sprite::addChildToBatch(Node* child)
{
    // A child the batch node refuses is not added at all: addChild returns before Node::addChild.
    if (!_batchNode->acceptsSubtree(child)) {
        return false;
    }
    // The cast takes the child as a Sprite once acceptsSubtree has passed it.
    _batchNode->appendChild(static_cast<Sprite*>(child));
    setReorderChildDirtyRecursively();
    // Stores the matrix to the batch for the child at the next update.
    setDirty(true);
    return true;
}

void Sprite::addChild(Node* child, int localZOrder, int tag)
{
    if (_batchNode && !addChildToBatch(child)) {
        return;
    }
    Node::addChild(child, localZOrder, tag);
}

void Sprite::addChild(Node* child, int localZOrder, const std::string& name)
{
    if (_batchNode && !addChildToBatch(child)) {
        return;
    }
    Node::addChild(child, localZOrder, name);
}

void Sprite::removeChild(Node* child, bool cleanup)
{
    // A null child or one with another parent is ignored before the atlas is touched.
    if (!child || child->getParent() != this) {
        return;
    }
    if (_batchNode) {
        // Taken out of the atlas before Node::removeChild detaches it.
        _batchNode->removeSpriteFromAtlas(static_cast<Sprite*>(child));
    }
    Node::removeChild(child, cleanup);
}

void Sprite::removeAllChildrenWithCleanup(bool cleanup)
{
    if (_batchNode) {
        // Only Sprite children have atlas entries; other children are left to Node.
        for (Node* child : _children) {
            if (auto* sprite = dynamic_cast<Sprite*>(child)) {
                _batchNode->removeSpriteFromAtlas(sprite);
            }
        }
    }
    Node::removeAllChildrenWithCleanup(cleanup);
}

void Sprite::reorderChild(Node* child, int localZOrder)
{
    if (!child || child->getParent() != this) {
        return;
    }
    // Marks this sprite, the sprites above it and the batch node once; later reorders in the same
    // frame find the flag set and skip this.
    if (_batchNode && !_reorderChildDirty) {
        setReorderChildDirtyRecursively();
        _batchNode->_reorderChildDirty = true;
    }
    Node::reorderChild(child, localZOrder);
}

void Sprite::sortAllChildren()
{
    // Nothing to do until a reorder marked this sprite; in a batch the children sort their own
    // children too, each skipping when unmarked.
    if (!_reorderChildDirty) {
        return;
    }
    Node::sortAllChildren();
    if (_batchNode) {
        for (Node* child : _children) {
            child->sortAllChildren();
        }
    }
    _reorderChildDirty = false;
}

// Transform setters

void Sprite::setScaleX(float scaleX)
{
    // Every transform setter below follows the Node change with markBatchDirty so updateTransform
    // recomputes the atlas quad; the flags are set outside a batch as well.
    Node::setScaleX(scaleX);
    markBatchDirty();
}

void Sprite::setScaleY(float scaleY)
{
    Node::setScaleY(scaleY);
    markBatchDirty();
}

void Sprite::setScale(float scaleX, float scaleY)
{
    Node::setScale(scaleX, scaleY);
    markBatchDirty();
}

void Sprite::setScale(float scale)
{
    Node::setScale(scale);
    markBatchDirty();
}

void Sprite::setPosition(float x, float y)
{
    Node::setPosition(x, y);
    markBatchDirty();
}

void Sprite::setPosition(const Vec2& position)
{
    Node::setPosition(position);
    markBatchDirty();
}

void Sprite::setPositionZ(float positionZ)
{
    // The z value goes into every corner as _positionZ in updateTransform.
    Node::setPositionZ(positionZ);
    markBatchDirty();
}

void Sprite::setSkewX(float skewX)
{
    Node::setSkewX(skewX);
    markBatchDirty();
}

void Sprite::setSkewY(float skewY)
{
    Node::setSkewY(skewY);
    markBatchDirty();
}

void Sprite::setAnchorPoint(const Vec2& anchorPoint)
{
    Node::setAnchorPoint(anchorPoint);
    markBatchDirty();
}

void Sprite::setVisible(bool visible)
{
    // Visibility is part of the batch quad: updateTransform collapses a hidden sprite's corners.
    Node::setVisible(visible);
    markBatchDirty();
}

void Sprite::setRotation(float rotation)
{
    Node::setRotation(rotation);
    markBatchDirty();
}

void Sprite::setRotationSkewX(float rotationX)
{
    Node::setRotationSkewX(rotationX);
    markBatchDirty();
}

void Sprite::setRotationSkewY(float rotationY)
{
    Node::setRotationSkewY(rotationY);
    markBatchDirty();
}

void Sprite::setIgnoreAnchorPointForPosition(bool ignore)
{
    Node::setIgnoreAnchorPointForPosition(ignore);
}

} // namespace engine
