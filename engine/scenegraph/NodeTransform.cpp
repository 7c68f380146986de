/*
 * Keeps each node's node-to-parent matrix in `_transform` and rebuilds it only when a setter has
 * marked it dirty. Each setter stores a value and marks only when it differs.
 * `getNodeToParentTransform` returns the cached matrix, applies a pure move in place, or runs
 * `computeNodeToParentTransform`. That function's planar branch also records `_planarMove` so
 * later moves are cheap. On a visit, `processParentFlagsInFull` multiplies the parent's matrix by
 * this one into `_modelViewTransform` and hands dirty bits down, so children recompose in the same
 * walk. Colour and opacity keep a real value and a displayed one scaled by the parent's displayed
 * value, recursing while cascading is enabled.
 */
#include "engine/scenegraph/Node.h"

#include "engine/director/Director.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/math/MathBase.h"
#include "engine/events/Touch.h"

#include <cmath>
#include <cstddef>

// Node placement: the setters that mark the transform, the node-to-parent and
// world matrices, point conversion, the visit, and colour and opacity.

namespace engine {

namespace {

// How many children ahead a visit asks the cache for a child's fields.
constexpr std::size_t VISIT_PREFETCH_DISTANCE = 8;

// Elements 0, 1 and 4, 5 are the x and y of the first two columns, and 12, 13 the translation.
// Every z row and column term is dropped, so a matrix with a 3-D rotation loses its depth terms
// here.
AffineTransform affineOf(const Mat4& m)
{
    AffineTransform t;
    t.a = m.m[0];
    t.b = m.m[1];
    t.c = m.m[4];
    t.d = m.m[5];
    t.tx = m.m[12];
    t.ty = m.m[13];
    return t;
}

// Stores the value; false when the field held it already.
template <typename T> bool assignIfChanged(T& field, const T& value)
{
    // Compares with operator==, so for floats -0 and +0 count as unchanged, while a NaN value
    // never compares equal and is stored and reported as a change each time.
    if (field == value) {
        return false;
    }
    field = value;
    return true;
}

// The matrix applied to (x, y, 0, 1), keeping x and y.
Vec2 transformPoint(const Mat4& transform, const Vec2& point)
{
    Vec3 result;
    transform.transformPoint(Vec3(point.x, point.y, 0), &result);
    return Vec2(result.x, result.y);
}

// Stores the linear part of the node-to-parent matrix of a node turned only in
// its plane (the translation is written apart). Around the anchor, the anchor
// translations the general path puts on either side of a 3-D rotation cancel
// but for rounding; adding 0 turns -0 into +0 as those products do.
void writePlanarLinearPart(Mat4& transform, float a, float b, float c, float d, float scaleZ, bool aroundAnchor)
{
    float* out = transform.m;
    // Entries 12, 13 and 14 are not written here; they hold the translation, which
    // placePlanarTranslation writes.
    out[2] = out[3] = out[6] = out[7] = out[8] = out[9] = out[11] = 0.0f;
    out[15] = 1.0f;
    // Adding -0 leaves every value as it is, sign included.
    const float zero = aroundAnchor ? 0.0f : -0.0f;
    out[0] = zero + a;
    out[1] = zero + b;
    out[4] = zero + c;
    out[5] = zero + d;
    out[10] = zero + scaleZ;
}

} // namespace

// Scale

void Node::setScaleX(float scaleX)
{
    if (assignIfChanged(_scaleX, scaleX)) {
        markTransformDirty();
    }
}

void Node::setScaleY(float scaleY)
{
    if (assignIfChanged(_scaleY, scaleY)) {
        markTransformDirty();
    }
}

void Node::setScaleZ(float scaleZ)
{
    if (assignIfChanged(_scaleZ, scaleZ)) {
        markTransformDirty();
    }
}

// Leaves `_scaleZ` as it is, unlike the one-argument form.
void Node::setScale(float scaleX, float scaleY)
{
    if (_scaleX == scaleX && _scaleY == scaleY) {
        return;
    }
    _scaleX = scaleX;
    _scaleY = scaleY;
    markTransformDirty();
}

void Node::setScale(float scale)
{
    // Returns early only when all three scales already match.
    if (_scaleX == scale && _scaleY == scale && _scaleZ == scale) {
        return;
    }
    _scaleX = _scaleY = _scaleZ = scale;
    markTransformDirty();
}

// Position

void Node::setNormalizedPosition(const Vec2& position)
{
    // The position in points is not set here; processParentFlagsInFull derives it from the
    // parent's content size on a visit whose flags carry FLAGS_CONTENT_SIZE_DIRTY.
    if (_normalizedPosition.equals(position)) {
        return;
    }
    _normalizedPosition = position;
    _usingNormalizedPosition = true;
    markTransformDirty();
}

void Node::getPosition(float* x, float* y) const
{
    if (x) {
        *x = _position.x;
    }
    if (y) {
        *y = _position.y;
    }
}

void Node::setPosition3D(const Vec3& position)
{
    // Stores z straight into the field, so unlike setPositionZ it neither marks the transform
    // itself nor changes the global z order; any marking comes from setPosition.
    _positionZ = position.z;
    setPosition(Vec2(position.x, position.y));
}

void Node::setPositionZ(float positionZ)
{
    if (_positionZ == positionZ) {
        return;
    }
    markTransformDirty();
    _positionZ = positionZ;
    // The z position doubles as the global z order.
    setGlobalZOrder(positionZ);
}

// Skew

void Node::setSkewX(float skewX)
{
    if (assignIfChanged(_skewX, skewX)) {
        markTransformDirty();
    }
}

void Node::setSkewY(float skewY)
{
    if (assignIfChanged(_skewY, skewY)) {
        markTransformDirty();
    }
}

// Anchor, content size, visibility

void Node::setAnchorPoint(const Vec2& anchorPoint)
{
    if (_anchorPoint.equals(anchorPoint)) {
        return;
    }
    _anchorPoint = anchorPoint;
    // Anchor in points is content size times the normalized anchor: a 100 by 50 node with anchor
    // (0.5, 0.5) gets (50, 25).
    _anchorPointInPoints.set(_contentSize.width * anchorPoint.x, _contentSize.height * anchorPoint.y);
    markTransformDirty();
}

void Node::setContentSize(const Size& contentSize)
{
    if (_contentSize.equals(contentSize)) {
        return;
    }
    _contentSize = contentSize;
    _anchorPointInPoints.set(_contentSize.width * _anchorPoint.x, _contentSize.height * _anchorPoint.y);
    // Becomes FLAGS_CONTENT_SIZE_DIRTY on the next visit and is passed down, so children with
    // normalized positions re-derive their points.
    _contentSizeDirty = true;
    markTransformDirty();
}

void Node::setVisible(bool visible)
{
    // Becoming visible marks the transform: the subtree was not visited meanwhile.
    if (assignIfChanged(_visible, visible) && visible) {
        markTransformDirty();
    }
}

// Rotation

void Node::setRotation(float rotation)
{
    // Sets both angles; equal values give a plain rotation in the plane, different ones the
    // rotation-skew that computeNodeToParentTransform builds.
    if (_rotationZ_X == rotation) {
        return;
    }
    _rotationZ_X = _rotationZ_Y = rotation;
    markTransformDirty();
}

void Node::setRotation3D(const Vec3& rotation)
{
    if (_rotationX == rotation.x && _rotationY == rotation.y && _rotationZ_X == rotation.z) {
        return;
    }
    markTransformDirty();
    _rotationX = rotation.x;
    _rotationY = rotation.y;
    _rotationZ_X = _rotationZ_Y = rotation.z;
}

void Node::setRotationSkewX(float rotationX)
{
    if (assignIfChanged(_rotationZ_X, rotationX)) {
        markTransformDirty();
    }
}

void Node::setRotationSkewY(float rotationY)
{
    if (assignIfChanged(_rotationZ_Y, rotationY)) {
        markTransformDirty();
    }
}

void Node::setIgnoreAnchorPointForPosition(bool ignore)
{
    if (assignIfChanged(_ignoreAnchorPointForPosition, ignore)) {
        markTransformDirty();
    }
}

// Drawing

void Node::draw()
{
    // Uses the model-view matrix left by the last visit, without recomputing it.
    draw(Director::getInstance()->getRenderer(), _modelViewTransform, FLAGS_TRANSFORM_DIRTY);
}

// Draws nothing; a plain node only places its children.
void Node::draw(Renderer*, const Mat4&, uint32_t)
{
}

void Node::visit()
{
    Director* director = Director::getInstance();
    // Starts from the director's current model-view matrix and forces FLAGS_TRANSFORM_DIRTY, so
    // every visible node in the subtree recomposes.
    visit(director->getRenderer(), director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW),
        FLAGS_TRANSFORM_DIRTY);
}

uint32_t Node::processParentFlagsInFull(const Mat4& parentTransform, uint32_t parentFlags)
{
    uint32_t flags = parentFlags;
    if (_contentSizeDirty) {
        flags |= FLAGS_CONTENT_SIZE_DIRTY;
    }
    if (_transformUpdated) {
        flags |= FLAGS_TRANSFORM_DIRTY;
    }

    // Example: normalized (0.5, 0.25) under a 200 by 100 parent gives position (100, 25). The bit
    // is already in flags, so the matrix step below runs even though `_transformUpdated` was read
    // before this mark.
    if (_usingNormalizedPosition && (flags & FLAGS_CONTENT_SIZE_DIRTY)) {
        if (_parent) {
            const Size& parentSize = _parent->getContentSize();
            _position.set(
                _normalizedPosition.x * parentSize.width, _normalizedPosition.y * parentSize.height);
            markTransformDirty();
        } else {
            logMessage("Node::visit: node %p (tag %d) has a normalized position but no parent; position kept",
                static_cast<void*>(this), _tag);
        }
    }

    if (flags & (FLAGS_TRANSFORM_DIRTY | FLAGS_CONTENT_SIZE_DIRTY)) {
        // A parent passing its own matrix has told whether it is planar.
        const bool fromParent = _parent && &parentTransform == &_parent->_modelViewTransform;
        const bool parentPlanar = fromParent ? _parent->_modelViewPlanar : parentTransform.isPlanarAffine();
        const Mat4* local = &_transform;
        bool localPlanar = true;
        if (_transformDirty && _onlyMoved) {
            // A move of a node turned only in its plane, the commonest change:
            // what getNodeToParentTransform() does for it, without the call.
            applyMoveToTransform();
        } else {
            local = &getNodeToParentTransform();
            // A matrix from the planar path needs no test.
            localPlanar = (local == &_transform && _planarMoveCached) || local->isPlanarAffine();
        }
        // A single non-planar side forces the full 4 by 4 product.
        _modelViewPlanar = parentPlanar && localPlanar;
        _modelViewFromParent = fromParent;
        if (_modelViewPlanar) {
            Mat4::multiplyPlanarAffine(parentTransform, *local, &_modelViewTransform);
        } else {
            Mat4::multiply(parentTransform, *local, &_modelViewTransform);
        }
    }

    // Cleared whether or not the matrix step ran; children learn of changes only through the
    // returned flags.
    _transformUpdated = false;
    _contentSizeDirty = false;
    return flags;
}

void Node::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
    // A hidden node skips its whole subtree and pushes nothing.
    if (!_visible) {
        return;
    }
    const uint32_t flags = processParentFlags(parentTransform, parentFlags);

    Director* director = Director::getInstance();
    // Draws that read the director's model-view stack see this node's matrix; no return lies
    // between this push and the pop below.
    director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, _modelViewTransform);

    if (!_hasChildren) {
        draw(renderer, _modelViewTransform, flags);
    } else {
        // The split at the first child with a non-negative local z order relies on the sort having
        // put negative ones first; those are visited before this node draws.
        sortAllChildren();
        // By index, re-reading the size: a draw may change the list.
        std::size_t i = 0;
        for (; i < _children.size(); ++i) {
            Node* child = childAt(i);
            if (child->_localZOrder >= 0) {
                break;
            }
            child->visit(renderer, _modelViewTransform, flags);
        }
        draw(renderer, _modelViewTransform, flags);
        for (; i < _children.size(); ++i) {
            // Only the second loop prefetches: with 20 children, visiting child 0 prefetches child
            // 8, and the last 8 prefetch nothing.
            if (i + VISIT_PREFETCH_DISTANCE < _children.size()) {
                childAt(i + VISIT_PREFETCH_DISTANCE)->prefetchForVisit();
            }
            childAt(i)->visit(renderer, _modelViewTransform, flags);
        }
    }

    director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

Rect Node::getBoundingBox() const
{
    // Uses the affine form, so only the 2-D part of the node-to-parent matrix places the content
    // rectangle.
    const Rect rect(0, 0, _contentSize.width, _contentSize.height);
    return RectApplyAffineTransform(rect, getNodeToParentAffineTransform());
}

void Node::updateTransform()
{
    // Only recurses; a node that needs work here does it in its own override.
    if (_hasChildren) {
        forEachChild([](Node* child) { child->updateTransform(); });
    }
}

// Transforms

const Mat4& Node::getNodeToParentTransform() const
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    static_assert(offsetof(Node, _glProgramState) < 128 && offsetof(Node, _modelViewTransform) == 128
            && offsetof(Node, _transform) == 192,
        "a leaf's visit reads two lines before its matrix, and each matrix keeps a line of its own");
#pragma GCC diagnostic pop
    // Three cases: clean returns the cache, a pure move patches the translation, anything else
    // recomputes.
    if (!_transformDirty) {
        return _transform;
    }
    if (_onlyMoved) {
        applyMoveToTransform();
        return _transform;
    }
    return computeNodeToParentTransform();
}

// Apart from getNodeToParentTransform(), so that a move alone does not pay for
// this path's frame.
const Mat4& Node::computeNodeToParentTransform() const
{
    float x = _position.x;
    float y = _position.y;
    const float z = _positionZ;
    // With the anchor ignored for position, the position names the content's origin, shifted by
    // the anchor in points.
    if (_ignoreAnchorPointForPosition) {
        x += _anchorPointInPoints.x;
        y += _anchorPointInPoints.y;
    }

    float cx = 1.0f;
    float sx = 0.0f;
    float cy = 1.0f;
    float sy = 0.0f;
    // Skipping the trigonometry when both angles are zero keeps cos 1 and sin 0 exact. Angles are
    // negated, so a positive angle turns clockwise.
    if (_rotationZ_X != 0.0f || _rotationZ_Y != 0.0f) {
        const float radiansX = -_rotationZ_X * kDegreesToRadians;
        const float radiansY = -_rotationZ_Y * kDegreesToRadians;
        cx = static_cast<float>(std::cos(static_cast<double>(radiansX)));
        sx = static_cast<float>(std::sin(static_cast<double>(radiansX)));
        cy = static_cast<float>(std::cos(static_cast<double>(radiansY)));
        sy = static_cast<float>(std::sin(static_cast<double>(radiansY)));
    }

    const bool needsSkew = _skewX != 0.0f || _skewY != 0.0f;
    const float ax = _anchorPointInPoints.x;
    const float ay = _anchorPointInPoints.y;
    const float sax = ax * _scaleX;
    const float say = ay * _scaleY;
    const bool hasAnchor = !_anchorPointInPoints.equals(Vec2::ZERO);
    // These are the scaled anchor run through the linear part: anchorX is minus its x, anchorY its
    // y. Example: no rotation, scale 2, anchor (50, 25) gives anchorX -100 and anchorY 50, and
    // position (10, 10) becomes translation (-90, -40).
    const float anchorX = sx * say - cy * sax;
    const float anchorY = sy * sax + cx * say;

    const float a = _scaleX * cy;
    const float b = _scaleX * sy;
    const float c = -(_scaleY * sx);
    const float d = _scaleY * cx;

    if (_rotationX == 0.0f && _rotationY == 0.0f && !needsSkew && !_useAdditionalTransform) {
        // translate(sax, say) and translate(-sax, -say) written out with the
        // sums Mat4::translate forms, so that the result is that of the
        // general path bit for bit.
        _planarMove = { anchorX, anchorY, (0.0f + a * sax) + c * say, (0.0f + b * sax) + d * say,
            (0.0f + a * -sax) + c * -say, (0.0f + b * -sax) + d * -say, hasAnchor,
            a == 1.0f && b == 0.0f && c == 0.0f && d == 1.0f };
        // The anchor-cancelling sign treatment applies only when the anchor is not ignored,
        // matching when the general path translates about it.
        writePlanarLinearPart(_transform, a, b, c, d, _scaleZ, !_ignoreAnchorPointForPosition);
        placePlanarTranslation();
        // Lets a later move reuse `_planarMove`, and lets processParentFlagsInFull skip the planar
        // test on this matrix.
        _planarMoveCached = true;
        _transformDirty = false;
        return _transform;
    }

    // Puts the content's anchor point at the position.
    if (!needsSkew && hasAnchor) {
        x += anchorX;
        y -= anchorY;
    }

    // Arguments are in row order: the first row is a, c, 0, x, so x lands in element 12.
    Mat4 m(a, c, 0, x, b, d, 0, y, 0, 0, _scaleZ, z, 0, 0, 0, 1);

    // A 3-D rotation turns about the anchor point.
    if (!_ignoreAnchorPointForPosition) {
        // The two translations cancel but for rounding when there is no 3-D rotation between them.
        m.translate(sax, say, 0);
    }
    if (_rotationY != 0.0f) {
        Mat4 rotation;
        Mat4::createRotationY(_rotationY * kDegreesToRadians, &rotation);
        m.multiply(rotation);
    }
    if (_rotationX != 0.0f) {
        Mat4 rotation;
        Mat4::createRotationX(_rotationX * kDegreesToRadians, &rotation);
        m.multiply(rotation);
    }
    if (!_ignoreAnchorPointForPosition) {
        m.translate(-sax, -say, 0);
    }

    if (needsSkew) {
        const auto tanOf = [](float degrees) {
            return static_cast<float>(std::tan(static_cast<double>(degrees * kDegreesToRadians)));
        };
        // In row order, x' = x + tan(skewY)·y and y' = tan(skewX)·x + y; skewX of 45 degrees gives
        // y' = x + y.
        const Mat4 skew(1, tanOf(_skewY), 0, 0, tanOf(_skewX), 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
        m.multiply(skew);
        if (hasAnchor) {
            // Subtracts the anchor run through the final linear part, skew included, so the anchor
            // lands on the position. This is why the earlier anchor shift is skipped when skewing.
            m.m[12] -= m.m[0] * ax + m.m[4] * ay;
            m.m[13] -= m.m[1] * ax + m.m[5] * ay;
        }
    }

    if (_useAdditionalTransform) {
        // Multiplied on the right, so it acts in node space before scale, rotation and skew.
        m.multiply(_additionalTransform);
    }

    _transform = m;
    // Keeps later planar tests from trusting a `_planarMove` left over from an earlier planar
    // matrix.
    _planarMoveCached = false;
    _transformDirty = false;
    return _transform;
}

AffineTransform Node::getNodeToParentAffineTransform() const
{
    return affineOf(getNodeToParentTransform());
}

void Node::setNodeToParentTransform(const Mat4& transform)
{
    _transform = transform;
    _planarMoveCached = false;
    _onlyMoved = false;
    _transformDirty = false;
    // Marks the next visit to recompose `_modelViewTransform` from this fixed matrix.
    _transformUpdated = true;
}

const Mat4& Node::getParentToNodeTransform() const
{
    // Cached until `_inverseDirty` is set again; getInversed runs only then.
    if (_inverseDirty) {
        _inverse = getNodeToParentTransform().getInversed();
        _inverseDirty = false;
    }
    return _inverse;
}

AffineTransform Node::getParentToNodeAffineTransform() const
{
    return affineOf(getParentToNodeTransform());
}

Mat4 Node::getNodeToWorldTransform() const
{
    Mat4 result = getNodeToParentTransform();
    // Multiplies each ancestor on the left, giving root times each ancestor down to this node. The
    // cost grows with depth, and the director's base matrix is not included.
    for (const Node* ancestor = _parent; ancestor; ancestor = ancestor->_parent) {
        result = ancestor->getNodeToParentTransform() * result;
    }
    return result;
}

AffineTransform Node::getNodeToWorldAffineTransform() const
{
    AffineTransform result = getNodeToParentAffineTransform();
    for (const Node* ancestor = _parent; ancestor; ancestor = ancestor->_parent) {
        // Same order as the 4 by 4 walk, in the affine concatenation's argument order; any 3-D
        // terms are dropped at each level.
        result = AffineTransformConcat(result, ancestor->getNodeToParentAffineTransform());
    }
    return result;
}

AffineTransform Node::getWorldToNodeAffineTransform() const
{
    return AffineTransformInvert(getNodeToWorldAffineTransform());
}

void Node::setAdditionalTransform(const Mat4* additionalTransform)
{
    if (additionalTransform) {
        _additionalTransform = *additionalTransform;
        _useAdditionalTransform = true;
    } else {
        _useAdditionalTransform = false;
    }
    markTransformDirty();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const
{
    return transformPoint(getWorldToNodeTransform(), worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const
{
    return transformPoint(getNodeToWorldTransform(), nodePoint);
}

Vec2 Node::convertTouchToNodeSpace(Touch* touch) const
{
    // A null touch is logged and maps to the origin.
    if (!touch) {
        logMessage("Node::convertTouchToNodeSpace: null touch for node %p", static_cast<const void*>(this));
        return Vec2::ZERO;
    }
    return convertToNodeSpace(touch->getLocation());
}

// Colour and opacity

void Node::setOpacity(uint8_t opacity)
{
    // The displayed value is set first, then recomputed against the parent if the parent cascades.
    _displayedOpacity = _realOpacity = opacity;
    updateCascadeOpacity();
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity)
{
    // Integer arithmetic: real 128 under parent 128 gives 16384 / 255 = 64, and 255 under 255
    // stays 255.
    _displayedOpacity = static_cast<uint8_t>(_realOpacity * parentOpacity / 255);
    updateColor();
    if (_cascadeOpacityEnabled) {
        forEachChild([this](Node* child) { child->updateDisplayedOpacity(_displayedOpacity); });
    }
}

void Node::setCascadeOpacityEnabled(bool cascadeOpacityEnabled)
{
    // An unchanged setting does nothing, so children are not recomputed.
    if (!assignIfChanged(_cascadeOpacityEnabled, cascadeOpacityEnabled)) {
        return;
    }
    if (cascadeOpacityEnabled) {
        updateCascadeOpacity();
    } else {
        // Restores this node's own value, and each child is recomputed against 255, which yields
        // that child's real opacity.
        disableCascadeOpacity();
    }
}

void Node::setColor(const Color3B& color)
{
    _displayedColor = _realColor = color;
    updateCascadeColor();
}

void Node::updateDisplayedColor(const Color3B& parentColor)
{
    // Each channel scales like opacity: real 200 under parent 128 gives 25600 / 255 = 100.
    _displayedColor.r = static_cast<uint8_t>(_realColor.r * parentColor.r / 255);
    _displayedColor.g = static_cast<uint8_t>(_realColor.g * parentColor.g / 255);
    _displayedColor.b = static_cast<uint8_t>(_realColor.b * parentColor.b / 255);
    updateColor();
    if (_cascadeColorEnabled) {
        forEachChild([this](Node* child) { child->updateDisplayedColor(_displayedColor); });
    }
}

void Node::setCascadeColorEnabled(bool cascadeColorEnabled)
{
    if (!assignIfChanged(_cascadeColorEnabled, cascadeColorEnabled)) {
        return;
    }
    if (cascadeColorEnabled) {
        updateCascadeColor();
    } else {
        disableCascadeColor();
    }
}

void Node::setOpacityModifyRGB(bool)
{
}

void Node::updateCascadeOpacity()
{
    // The parent's displayed value counts only while the parent cascades; otherwise full opacity
    // is used.
    uint8_t parentOpacity = 255;
    if (_parent && _parent->isCascadeOpacityEnabled()) {
        parentOpacity = _parent->getDisplayedOpacity();
    }
    updateDisplayedOpacity(parentOpacity);
}

void Node::disableCascadeOpacity()
{
    _displayedOpacity = _realOpacity;
    forEachChild([](Node* child) { child->updateDisplayedOpacity(255); });
}

void Node::updateCascadeColor()
{
    Color3B parentColor(255, 255, 255);
    if (_parent && _parent->isCascadeColorEnabled()) {
        parentColor = _parent->getDisplayedColor();
    }
    updateDisplayedColor(parentColor);
}

void Node::disableCascadeColor()
{
    // Children are recomputed against white, which yields each child's real colour.
    forEachChild([](Node* child) { child->updateDisplayedColor(Color3B(255, 255, 255)); });
}

// Called after every change to the displayed colour or opacity; it does nothing here.
void Node::updateColor()
{
}

} // namespace engine
