#pragma once

#include "engine/foundation/math/Mat4.h"
#include "engine/foundation/math/Rect.h"
#include "engine/rendering/QuadCommand.h"
#include "engine/rendering/VertexTypes.h"
#include "engine/scenegraph/Node.h"
#include "engine/scenegraph/TextureProtocol.h"

#include <memory>
#include <string>

namespace engine {

class SpriteBatchNode;
class SpriteFrame;
class Texture2D;
class TextureAtlas;

// A node that shows one region of a texture as one quad. It draws itself with
// its own quad command, or, while it belongs to a SpriteBatchNode, keeps its quad
// in the batch node's atlas and lets the batch node draw.
//
// The sprite retains its texture; it copies what it shows out of a sprite frame
// and does not hold the frame. Geometry is in points. A null texture is replaced
// by the shared 2 x 2 white texture "/cc_2x2_white_image".
//
// Two switches serve the horizontally wrapping arena: the wrap copy draws the
// quad a second time one arena width (960 points) away, towards the other side
// of the arena; the skip flag draws the sprite without any on-screen test.
// Main thread only.
class Sprite : public Node, public TextureProtocol {
public:
    // Arena width the wrap copy is shifted by, and the half that picks the side.
    static constexpr float WRAP_WIDTH = 960.0f;
    static constexpr float WRAP_HALF_WIDTH = 480.0f;

    // Each returns an autoreleased sprite, or null when its initializer fails.
    // An empty sprite: white texture, zero rect.
    static Sprite* create();
    static Sprite* create(const std::string& filename);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    // Null for a null frame.
    static Sprite* createWithSpriteFrame(SpriteFrame* spriteFrame);
    // Null (logged) for a name the sprite-frame cache does not know.
    static Sprite* createWithSpriteFrameName(const std::string& spriteFrameName);

    ~Sprite() override;

    // "<Sprite | Tag = %d, TextureID = %d>".
    std::string getDescription() const override;

    // Transform setters run the Node operation, then mark the batch quad dirty.
    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    void setScale(float scaleX, float scaleY) override;
    void setScale(float scale) override;
    void setPosition(float x, float y) override;
    void setPosition(const Vec2& position) override;
    void setPositionZ(float positionZ) override;
    void setSkewX(float skewX) override;
    void setSkewY(float skewY) override;
    void setAnchorPoint(const Vec2& anchorPoint) override;
    void setVisible(bool visible) override;
    void setRotation(float rotation) override;
    void setRotationSkewX(float rotationX) override;
    void setRotationSkewY(float rotationY) override;
    void setIgnoreAnchorPointForPosition(bool ignore) override;

    // While batched, children must be sprites (others are refused with a log
    // line) and their quads go into the batch node's atlas.
    using Node::addChild;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void reorderChild(Node* child, int localZOrder) override;
    void sortAllChildren() override;

    // Node's visit. A sprite of this very class without children draws without
    // pushing the Director's model-view stack: nothing in its draw reads it.
    // Subclasses, whose draw may read it, always push it.
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    using Node::visit;
    // Submits the quad (and the wrap copy) unless the last on-screen test
    // failed and the skip flag is clear; the renderer moves it to world space
    // as it is submitted. The test runs only when flags carry
    // FLAGS_TRANSFORM_DIRTY and the skip flag is clear.
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    // Batched: rewrites the quad in the atlas when dirty, then the children.
    void updateTransform() override;
    // Asks the cache for what updateTransform() of a batched sprite that only
    // moved reads and writes (one that turns or scales reads its node-to-parent
    // matrix besides); the batch node calls it some sprites ahead.
    void prefetchForBatchUpdate() const
    {
        const char* self = reinterpret_cast<const char*>(this);
        __builtin_prefetch(self);
        __builtin_prefetch(self + 64);
        __builtin_prefetch(&_shouldBeHidden, 1);
        __builtin_prefetch(reinterpret_cast<const char*>(&_quad) + 95, 1);
        __builtin_prefetch(&_batchNode);
    }

    void setOpacityModifyRGB(bool modify) override;
    bool isOpacityModifyRGB() const override { return _opacityModifyRGB; }
    // Copies the displayed colour and opacity into the quad (premultiplied when
    // opacity modifies RGB).
    void updateColor() override;

    // An empty sprite: white texture, zero rect.
    bool init() override;

    SpriteBatchNode* getBatchNode() const { return _batchNode; }
    // Null makes the sprite draw itself again.
    void setBatchNode(SpriteBatchNode* batchNode);

    // The file's texture from the texture cache, with a rect covering it. A file
    // that cannot be loaded is logged and changes nothing.
    void setTexture(const std::string& filename);
    // Rect, rotated flag and untrimmed size, in points.
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    void setTextureRect(const Rect& rect);
    void setVertexRect(const Rect& rect) { _rect = rect; }

    // Shows the frame's region. A null frame is logged and the current frame
    // stays.
    void setSpriteFrame(SpriteFrame* spriteFrame);
    // The frame from the sprite-frame cache; an unknown name is logged and the
    // current frame stays.
    void setSpriteFrame(const std::string& spriteFrameName);
    void setDisplayFrame(SpriteFrame* spriteFrame) { setSpriteFrame(spriteFrame); }
    bool isFrameDisplayed(SpriteFrame* spriteFrame) const;
    // A new autoreleased frame describing what the sprite shows.
    SpriteFrame* getSpriteFrame() const;
    SpriteFrame* getDisplayFrame() const { return getSpriteFrame(); }
    // The frame at the index of the cached animation; an unknown animation or an
    // index outside it is logged and the current frame stays.
    void setDisplayFrameWithAnimationName(const std::string& animationName, long frameIndex);

    bool isDirty() const { return _spriteDirty; }
    void setDirty(bool dirty) { _spriteDirty = dirty; }

    // Wrap copy: see the class comment. Off by default.
    void setDrawWrapCopy(bool drawWrapCopy);
    bool isDrawWrapCopy() const { return _drawWrapCopy; }
    // Draws the sprite wherever it is, without testing; the last test result
    // is kept for isInsideBounds.
    void setSkipVisibilityTest(bool skip) { _skipVisibilityTest = skip; }
    bool isSkipVisibilityTest() const { return _skipVisibilityTest; }

    // The designated initializer; every create() reaches it.
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    bool initWithTexture(Texture2D* texture, const Rect& rect);
    bool initWithTexture(Texture2D* texture);
    // False (logged) for a null frame.
    bool initWithSpriteFrame(SpriteFrame* spriteFrame);
    // False (logged) for an unknown name.
    bool initWithSpriteFrameName(const std::string& spriteFrameName);
    // False (logged) when the file cannot be loaded as a texture.
    bool initWithFile(const std::string& filename, const Rect& rect);
    bool initWithFile(const std::string& filename);

    // Texture coordinates of the rect (points) into the quad.
    void setTextureCoords(const Rect& rect);
    // Straight or premultiplied alpha blending after the texture.
    void updateBlendFunc();
    void setReorderChildDirtyRecursively();
    void setDirtyRecursively(bool dirty);

    void setBlendFunc(const BlendFunc& blendFunc) override { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const override { return _blendFunc; }
    Texture2D* getTexture() const override { return _texture; }
    void setTexture(Texture2D* texture) override;

    // Only the Y flip has a setter; the X flag stays false.
    void setFlippedY(bool flippedY);
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }

    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rectRotated; }
    const Vec2& getOffsetPosition() const { return _offsetPosition; }
    const V3F_C4B_T2F_Quad& getQuad() const { return _quad; }
    TextureAtlas* getTextureAtlas() const { return _textureAtlas; }
    void setTextureAtlas(TextureAtlas* textureAtlas) { _textureAtlas = textureAtlas; }
    // -1 when not set.
    int getAtlasIndex() const { return _atlasIndex; }
    void setAtlasIndex(int atlasIndex) { _atlasIndex = atlasIndex; }
    // The last on-screen test result.
    bool isInsideBounds() const { return _insideBounds; }

protected:
    Sprite();

private:
    // Towards the other side of the arena from an x.
    static float wrapCopyShift(float x) { return x < WRAP_HALF_WIDTH ? WRAP_WIDTH : -WRAP_WIDTH; }
    // draw() with the sprite's own planar model-view matrix, given by its
    // entries. Always inlined: the entries stay in registers (a copy through
    // memory would wait for the stores that just wrote it).
    [[gnu::always_inline]] inline void drawPlanar(
        Renderer* renderer, uint32_t flags, const PlanarAffine& modelView);
    // The visibility step of a draw; Placement is a Mat4 or a PlanarAffine.
    template <class Placement>
    bool passesVisibility(Renderer* renderer, uint32_t flags, const Placement& placement);
    // The wrap copy's command, its matrix `transform` moved across the arena.
    QuadCommand* prepareWrapCopy(GLuint textureName, const Mat4& transform);
    // Its wrap copy, which few sprites draw.
    [[gnu::noinline]] void drawPlanarWrapCopy(
        Renderer* renderer, GLuint textureName, const PlanarAffine& modelView);
    // Batch marking after a transform change.
    void markBatchDirty();
    // Quad positions from the vertex rect and offset, in node space.
    void setQuadPositionsFromRect();
    // Puts the child's subtree into this batched sprite's batch node; false,
    // logged by the batch node, when it may not join.
    bool addChildToBatch(Node* child);

    // What a frame reads of a sprite comes first (a visit asks the cache for
    // it with the node's first lines): its flags, texture and blend, its quad
    // and its quad command, of which a visit writes the first half. What a
    // batched update reads besides the flags and the quad follows, in one line.
    bool _shouldBeHidden = false;
    bool _drawWrapCopy = false;
    bool _skipVisibilityTest = false;
    bool _insideBounds = true;
    bool _rectRotated = false;
    bool _opacityModifyRGB = false;
    Texture2D* _texture = nullptr;
    BlendFunc _blendFunc;
    V3F_C4B_T2F_Quad _quad;
    QuadCommand _quadCommand;
    SpriteBatchNode* _batchNode = nullptr;
    int _atlasIndex = -1;
    TextureAtlas* _textureAtlas = nullptr;
    Vec2 _offsetPosition;
    Rect _rect;

    Mat4 _transformToBatch;
    // The wrap copy's command and matrix, made when the copy is first asked
    // for, so that sprites without one stay smaller.
    struct WrapCopy {
        QuadCommand command;
        Mat4 transform;
    };
    std::unique_ptr<WrapCopy> _wrapCopy;
    Vec2 _unflippedOffsetPositionFromCenter;
    bool _flippedX = false;
    bool _flippedY = false;
};

} // namespace engine
