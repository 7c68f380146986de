#pragma once

#include "engine/foundation/Ref.h"
#include "engine/foundation/Scheduler.h"
#include "engine/foundation/Types.h"
#include "engine/foundation/Vector.h"
#include "engine/foundation/math/AffineTransform.h"
#include "engine/foundation/math/Mat4.h"
#include "engine/foundation/math/Rect.h"
#include "engine/foundation/math/Size.h"
#include "engine/foundation/math/Vec2.h"
#include "engine/foundation/math/Vec3.h"
#include "engine/scenegraph/NodeHeap.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

namespace engine {

class Action;
class ActionManager;
class Component;
class ComponentContainer;
class EventDispatcher;
class GLProgram;
class GLProgramState;
class Renderer;
class Scene;
class Touch;

// The element of the scene graph: an ordered list of children, a tag and a name,
// a placement (position, scale, rotation, skew, anchor, content size) and a
// colour and opacity that it can pass down to its children.
//
// Reference counted: create() returns an autoreleased node; a parent retains each
// child while it holds it, and the parent pointer is not retained. Units are
// points and degrees; a positive rotation turns the node clockwise on screen.
//
// A node takes the Director's Scheduler, ActionManager and EventDispatcher at
// construction (retained) and forwards scheduling, actions and listener pausing
// to them. It is "running" from onEnter() to onExit(), while it is in the
// running scene's tree; callbacks and actions registered while it is not running
// wait, paused, until it enters. Matrices are cached: the node-to-parent matrix
// is rebuilt only after a change, the model-view matrix only in a visit after a
// change of this node or an ancestor. Main thread only.
class Node : public Ref {
public:
    // Bits of the flags passed down a visit and to draw().
    static constexpr uint32_t FLAGS_TRANSFORM_DIRTY = 1;
    static constexpr uint32_t FLAGS_CONTENT_SIZE_DIRTY = 2;

    static constexpr int INVALID_TAG = -1;

    // An autoreleased node, or null when init() fails.
    static Node* create();

    // Nodes live in the node heap (NodeHeap.h): aligned to cache lines, side
    // by side in the order they were made.
    static void* operator new(std::size_t size) { return nodeheap::allocate(size); }
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept
    {
        return nodeheap::allocate(size, std::nothrow);
    }
    static void operator delete(void* block, std::size_t size) noexcept { nodeheap::release(block, size); }

    // Releases the children (their parent pointers are cleared first), the user
    // object, the program state and the services, and removes this node's
    // timers and event listeners.
    ~Node() override;

    // "<Node | Tag = %d" (no closing bracket).
    virtual std::string getDescription() const;

    // Z order among siblings: lower is drawn first; negative values are drawn
    // before (under) the parent. Changing it re-sorts the siblings at the next
    // visit; the node then comes after every sibling of the same z.
    virtual void setLocalZOrder(int localZOrder);
    virtual void setZOrder(int localZOrder) { setLocalZOrder(localZOrder); }
    // Stores the value and nothing else (used by the parent's reorderChild).
    virtual void storeLocalZOrder(int localZOrder) { _localZOrder = localZOrder; }
    virtual int getLocalZOrder() const { return _localZOrder; }
    virtual int getZOrder() const { return getLocalZOrder(); }
    // Passed to the render commands this node submits.
    virtual void setGlobalZOrder(float globalZOrder);
    virtual float getGlobalZOrder() const { return _globalZOrder; }

    // Scales default to 1.
    virtual void setScaleX(float scaleX);
    virtual float getScaleX() const { return _scaleX; }
    virtual void setScaleY(float scaleY);
    virtual float getScaleY() const { return _scaleY; }
    virtual void setScaleZ(float scaleZ);
    virtual float getScaleZ() const { return _scaleZ; }
    // X and Y; Z is unchanged.
    virtual void setScale(float scaleX, float scaleY);
    // X, Y and Z.
    virtual void setScale(float scale);
    // Scale X.
    virtual float getScale() const { return _scaleX; }

    // In the parent's space. Setting a position stops the use of a normalized one.
    virtual void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    virtual void setPosition(const Vec2& position)
    {
        if (_position.equals(position)) {
            return;
        }
        _position = position;
        // A clean matrix of a node turned only in its plane needs no more
        // than a new translation.
        if (!_transformDirty) {
            _onlyMoved = _planarMoveCached;
        }
        _inverseDirty = true;
        _transformDirty = true;
        _transformUpdated = true;
        _usingNormalizedPosition = false;
    }
    // Fractions of the parent's content size, turned into a position at the
    // next visit after the parent's (or this node's) content size changes.
    virtual void setNormalizedPosition(const Vec2& position);
    virtual void getPosition(float* x, float* y) const;
    virtual const Vec2& getPosition() const { return _position; }
    virtual const Vec2& getNormalizedPosition() const { return _normalizedPosition; }
    virtual void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    virtual float getPositionX() const { return _position.x; }
    virtual void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    virtual float getPositionY() const { return _position.y; }
    // z is stored without marking the transform; x and y go through setPosition.
    virtual void setPosition3D(const Vec3& position);
    virtual Vec3 getPosition3D() const { return Vec3(_position.x, _position.y, _positionZ); }
    // Also becomes the global z order.
    virtual void setPositionZ(float positionZ);
    virtual void setVertexZ(float vertexZ) { setPositionZ(vertexZ); }
    virtual float getPositionZ() const { return _positionZ; }
    virtual float getVertexZ() const { return getPositionZ(); }

    // Degrees: skew X tilts the node's Y axis, skew Y its X axis.
    virtual void setSkewX(float skewX);
    virtual float getSkewX() const { return _skewX; }
    virtual void setSkewY(float skewY);
    virtual float getSkewY() const { return _skewY; }

    // Normalised (0..1 across the content); the point of the content placed at
    // the position, and the pivot of scale and rotation. Default (0, 0).
    virtual void setAnchorPoint(const Vec2& anchorPoint);
    virtual const Vec2& getAnchorPoint() const { return _anchorPoint; }
    // Anchor point x content size.
    virtual const Vec2& getAnchorPointInPoints() const { return _anchorPointInPoints; }
    virtual void setContentSize(const Size& contentSize);
    virtual const Size& getContentSize() const { return _contentSize; }
    // An invisible node and its subtree are not visited or drawn.
    virtual void setVisible(bool visible);
    virtual bool isVisible() const { return _visible; }

    // Turns the whole node (both rotation Z-X and Z-Y).
    virtual void setRotation(float rotation);
    // Rotation Z-X.
    virtual float getRotation() const { return _rotationZ_X; }
    // (about X, about Y, in-plane); setting it sets both in-plane rotations.
    virtual void setRotation3D(const Vec3& rotation);
    virtual Vec3 getRotation3D() const { return Vec3(_rotationX, _rotationY, _rotationZ_X); }
    // Rotation Z-X only: turns the node's Y axis.
    virtual void setRotationSkewX(float rotationX);
    virtual void setRotationX(float rotationX) { setRotationSkewX(rotationX); }
    virtual float getRotationSkewX() const { return _rotationZ_X; }
    virtual float getRotationX() const { return getRotationSkewX(); }
    // Rotation Z-Y only: turns the node's X axis.
    virtual void setRotationSkewY(float rotationY);
    virtual void setRotationY(float rotationY) { setRotationSkewY(rotationY); }
    virtual float getRotationSkewY() const { return _rotationZ_Y; }
    virtual float getRotationY() const { return getRotationSkewY(); }

    // When set, the position names the node's lower-left corner instead of its
    // anchor point.
    virtual void setIgnoreAnchorPointForPosition(bool ignore);
    virtual bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }

    // Adds and retains the child. The name forms set the child's name, the tag
    // form its tag; the short forms keep the child's own z order and name. A
    // null child, one that already has a parent, or this node or one of its
    // ancestors is refused with a log line.
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual void addChild(Node* child, int localZOrder, int tag)
    {
        addChildHelper(child, localZOrder, tag, "", true);
    }
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child);

    // First child in list order with the tag / name, or null.
    virtual Node* getChildByTag(int tag) const;
    virtual Node* getChildByName(const std::string& name) const;
    // Calls the callback for every child whose name matches the path until it
    // returns true. Path components are ECMAScript regular expressions matched
    // against whole names; "/" descends one level; a leading "//" searches every
    // depth; a trailing "/.." matches one level further down below every child
    // whose name is alphanumeric. An invalid expression is logged and matches
    // nothing. The callback may remove children: those removed are not passed
    // to it afterwards, and those added are not walked.
    virtual void enumerateChildren(const std::string& path, const std::function<bool(Node*)>& callback) const;

    virtual Vector<Node*>& getChildren() { return _children; }
    virtual const Vector<Node*>& getChildren() const { return _children; }
    virtual int getChildrenCount() const { return static_cast<int>(_children.size()); }
    // Stores the parent (not retained) and marks the transform; the parent's
    // list is not changed.
    virtual void setParent(Node* parent);
    virtual Node* getParent() { return _parent; }
    virtual const Node* getParent() const { return _parent; }

    virtual void removeFromParent() { removeFromParentAndCleanup(true); }
    virtual void removeFromParentAndCleanup(bool cleanup);
    // Nothing when the child is not in the list. With cleanup the child's
    // actions and callbacks end for good.
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    // Each child leaves in list order, once, even when an exit removes siblings;
    // children added by the exits stay.
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    // Gives a child of this node a new local z; it comes after its equals.
    virtual void reorderChild(Node* child, int localZOrder);
    // Sorts by (local z, arrival) when the order is dirty; the visit calls it.
    virtual void sortAllChildren();

    virtual int getTag() const { return _tag; }
    virtual void setTag(int tag) { _tag = tag; }
    virtual std::string getName() const { return _name; }
    // Stores the name and its 32-bit FNV-1a hash.
    virtual void setName(const std::string& name);
    // Not owned.
    virtual void* getUserData() { return _userData; }
    virtual const void* getUserData() const { return _userData; }
    virtual void setUserData(void* userData) { _userData = userData; }
    // Retained.
    virtual Ref* getUserObject() { return _userObject; }
    virtual const Ref* getUserObject() const { return _userObject; }
    virtual void setUserObject(Ref* userObject);

    virtual bool isRunning() const { return _running; }
    // Enters the children, then resumes this node's callbacks, actions and
    // listeners and marks it running.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    // Pauses this node, clears running, then exits the children.
    virtual void onExit();
    virtual void onExitTransitionDidStart();
    // Stops every action and callback of this node and its subtree.
    virtual void cleanup();

    // Draws with the Director's renderer, this node's model-view matrix and flags 1.
    virtual void draw();
    // Submits this node's render commands; empty in Node.
    virtual void draw(Renderer* renderer, const Mat4& transform, uint32_t flags);
    // Visits with the Director's renderer, the model-view stack top and flags 1.
    virtual void visit();
    // Updates the model-view matrix when needed, then visits the children of
    // negative z, draws this node and visits the rest, in sorted order.
    virtual void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags);

    // The scene at the root of this node's tree, or null.
    virtual Scene* getScene() { return _parent ? _parent->getScene() : nullptr; }
    // The content rectangle's axis-aligned bounds in the parent's space.
    virtual Rect getBoundingBox() const;
    virtual Rect boundingBox() const { return getBoundingBox(); }

    // Changing a service moves nothing over: this node's listeners, callbacks or
    // actions on the old one are removed first.
    virtual void setEventDispatcher(EventDispatcher* dispatcher);
    virtual EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }
    virtual void setActionManager(ActionManager* actionManager);
    virtual ActionManager* getActionManager() { return _actionManager; }
    virtual const ActionManager* getActionManager() const { return _actionManager; }
    virtual void setScheduler(Scheduler* scheduler);
    virtual Scheduler* getScheduler() { return _scheduler; }
    virtual const Scheduler* getScheduler() const { return _scheduler; }

    // The per-frame update registered by scheduleUpdate(); dt in seconds. In
    // Node it updates the components.
    virtual void update(float dt);
    virtual void updateTransform();

    // Node space to parent space; rebuilt when dirty.
    virtual const Mat4& getNodeToParentTransform() const;
    virtual AffineTransform getNodeToParentAffineTransform() const;
    // Replaces the cached matrix until the next change.
    virtual void setNodeToParentTransform(const Mat4& transform);
    virtual AffineTransform nodeToParentTransform() const { return getNodeToParentAffineTransform(); }
    virtual const Mat4& getParentToNodeTransform() const;
    virtual AffineTransform getParentToNodeAffineTransform() const;
    virtual AffineTransform parentToNodeTransform() const { return getParentToNodeAffineTransform(); }
    // Node space to the root's parent space (the Director's stack not included).
    virtual Mat4 getNodeToWorldTransform() const;
    virtual AffineTransform getNodeToWorldAffineTransform() const;
    virtual AffineTransform nodeToWorldTransform() const { return getNodeToWorldAffineTransform(); }
    virtual Mat4 getWorldToNodeTransform() const { return getNodeToWorldTransform().getInversed(); }
    virtual AffineTransform getWorldToNodeAffineTransform() const;
    virtual AffineTransform worldToNodeTransform() const { return getWorldToNodeAffineTransform(); }

    // The component container is created on the first addition; false when a
    // component of the same name is there already (or the component is null).
    virtual bool addComponent(Component* component);
    virtual bool removeComponent(const std::string& name);
    virtual void removeAllComponents();

    // Real opacity and colour are what was set; displayed ones include what
    // the parent passes down when it cascades.
    virtual uint8_t getOpacity() const { return _realOpacity; }
    virtual uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
    virtual void setOpacity(uint8_t opacity);
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual bool isCascadeOpacityEnabled() const { return _cascadeOpacityEnabled; }
    virtual void setCascadeOpacityEnabled(bool cascadeOpacityEnabled);
    virtual const Color3B& getColor() const { return _realColor; }
    virtual const Color3B& getDisplayedColor() const { return _displayedColor; }
    virtual void setColor(const Color3B& color);
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual bool isCascadeColorEnabled() const { return _cascadeColorEnabled; }
    virtual void setCascadeColorEnabled(bool cascadeColorEnabled);
    virtual void setOpacityModifyRGB(bool value);
    virtual bool isOpacityModifyRGB() const { return false; }

    virtual bool init() { return true; }

    virtual void updateCascadeOpacity();
    virtual void disableCascadeOpacity();
    virtual void updateCascadeColor();
    virtual void disableCascadeColor();
    // Copies the displayed colour and opacity into what is drawn; empty in Node.
    virtual void updateColor();

    // Post-multiplied onto the node-to-parent matrix; null stops using one.
    void setAdditionalTransform(const Mat4* additionalTransform);
    // Parent matrix x node-to-parent matrix.
    Mat4 transform(const Mat4& parentTransform) const { return parentTransform * getNodeToParentTransform(); }
    // The matrix computed by the last visit.
    const Mat4& getModelViewTransform() const { return _modelViewTransform; }

    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The touch's scene location in node space; null gives (0, 0) with a log line.
    Vec2 convertTouchToNodeSpace(Touch* touch) const;

    // Stores the arrival order as given; the global counter is not touched.
    void setArrivalOrder(int orderOfArrival) { _orderOfArrival = orderOfArrival; }
    int getArrivalOrder() const { return _orderOfArrival; }

    // Shader state; retained. setGLProgram takes the shared state of the program.
    void setGLProgramState(GLProgramState* glProgramState);
    GLProgramState* getGLProgramState() const { return _glProgramState; }
    void setGLProgram(GLProgram* glProgram);
    GLProgram* getGLProgram() const;

    // Timers of member functions through this node's scheduler. Registered on a
    // node that is not running, they wait for it to enter.
    void schedule(SEL_SCHEDULE selector);
    void schedule(SEL_SCHEDULE selector, float interval);
    void schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay);
    // One call after the delay (seconds).
    void scheduleOnce(SEL_SCHEDULE selector, float delay);
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unschedule(SEL_SCHEDULE selector);
    void unscheduleAllCallbacks();
    void unscheduleUpdate();
    bool isScheduled(SEL_SCHEDULE selector) const;

    // Runs the action on this node (paused until the node runs); returns it.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    int getNumberOfRunningActions() const;

    // Pauses / resumes this node's callbacks, actions and event listeners (not
    // its children's).
    void pause();
    void resume();
    void pauseSchedulerAndActions() { pause(); }

    // Called first by the matching notification when set.
    void setOnEnterCallback(const std::function<void()>& callback) { _onEnterCallback = callback; }
    void setOnExitCallback(const std::function<void()>& callback) { _onExitCallback = callback; }
    void setOnEnterTransitionDidFinishCallback(const std::function<void()>& callback)
    {
        _onEnterTransitionDidFinishCallback = callback;
    }
    void setOnExitTransitionDidStartCallback(const std::function<void()>& callback)
    {
        _onExitTransitionDidStartCallback = callback;
    }

protected:
    Node();

    // Computes this node's flags for a visit and its model-view matrix when they
    // show a change.
    uint32_t processParentFlags(const Mat4& parentTransform, uint32_t parentFlags)
    {
        if (canPlaceMove(parentTransform, parentFlags)) {
            placeMove(parentTransform);
            return takeMoveFlags(parentFlags);
        }
        return processParentFlagsInFull(parentTransform, parentFlags);
    }
    // The commonest change: a move of a node turned only in its plane, under a
    // parent whose planar matrix is the one the last product used, so that
    // the product changes only in its translation.
    bool canPlaceMove(const Mat4& parentTransform, uint32_t parentFlags) const
    {
        return _transformDirty && _onlyMoved && !_contentSizeDirty && _modelViewFromParent && _modelViewPlanar
            && !(parentFlags & (FLAGS_TRANSFORM_DIRTY | FLAGS_CONTENT_SIZE_DIRTY)) && _parent
            && &parentTransform == &_parent->_modelViewTransform && _parent->_modelViewPlanar;
    }
    // Writes the model-view translation for such a move and returns the
    // model-view entries, in registers for the draw that follows. The
    // node-to-parent matrix itself is left to getNodeToParentTransform(),
    // which writes the same translation when it is asked for.
    [[gnu::always_inline]] PlanarAffine placeMove(const Mat4& parentTransform)
    {
        float translation[3];
        planarTranslation(translation);
        const Vec3 world = Mat4::planarAffineTranslation(parentTransform, translation);
        PlanarAffine placed = PlanarAffine::of(_modelViewTransform);
        placed.tx = world.x;
        placed.ty = world.y;
        placed.tz = world.z;
        float* out = _modelViewTransform.m;
        out[12] = placed.tx;
        out[13] = placed.ty;
        out[14] = placed.tz;
        return placed;
    }
    // The visit's flags after placeMove.
    uint32_t takeMoveFlags(uint32_t parentFlags)
    {
        const uint32_t flags = _transformUpdated ? parentFlags | FLAGS_TRANSFORM_DIRTY : parentFlags;
        _transformUpdated = false;
        return flags;
    }
    // getNodeToParentTransform() after a change other than a move.
    [[gnu::noinline]] const Mat4& computeNodeToParentTransform() const;
    // processParentFlags for every other case.
    uint32_t processParentFlagsInFull(const Mat4& parentTransform, uint32_t parentFlags);
    // The translation of the planar node-to-parent matrix, from the position
    // and _planarMove.
    void planarTranslation(float out[3]) const
    {
        float x = _position.x;
        float y = _position.y;
        if (_ignoreAnchorPointForPosition) {
            x += _anchorPointInPoints.x;
            y += _anchorPointInPoints.y;
        }
        if (_planarMove.hasAnchor) {
            x += _planarMove.anchorX;
            y -= _planarMove.anchorY;
        }
        // x and y are stored together: a reader that loads them as a pair
        // then takes them straight from the store.
        float placed[2] = { x, y };
        float z = _positionZ;
        if (!_ignoreAnchorPointForPosition) {
            placed[0] = _planarMove.backX + (_planarMove.forwardX + x);
            placed[1] = _planarMove.backY + (_planarMove.forwardY + y);
            z = 0.0f + _positionZ;
        }
        std::memcpy(out, placed, sizeof(placed));
        out[2] = z;
    }
    // Writes that translation into the node-to-parent matrix.
    void placePlanarTranslation() const { planarTranslation(_transform.m + 12); }
    // Brings the node-to-parent matrix up to date after a move alone.
    void applyMoveToTransform() const
    {
        placePlanarTranslation();
        _onlyMoved = false;
        _transformDirty = false;
    }
    // Sets the inverse-dirty, transform-dirty and transform-updated flags.
    void markTransformDirty()
    {
        _inverseDirty = true;
        _transformDirty = true;
        _transformUpdated = true;
        _onlyMoved = false;
    }

    void addChildHelper(Node* child, int localZOrder, int tag, const std::string& name, bool setTag);
    void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, std::size_t index, bool cleanup);
    // Whether the callback stopped the search.
    bool enumerateMatchingChildren(const std::string& path, const std::function<bool(Node*)>& callback) const;
    static bool enumerateDescendants(
        const Node* node, const std::string& path, const std::function<bool(Node*)>& callback);

    // What a move writes comes first, in the cache line of the vtable pointer
    // (the node heap aligns nodes to cache lines): position, flags and orders.
    // The second line holds what a visit of a leaf reads besides: the parent,
    // the planar-move cache, content size and program state. The model-view
    // matrix (a visit's) and the node-to-parent matrix (read when a node turns
    // or scales; a move alone leaves it to be brought up to date when asked
    // for) take a line each; the children, which a leaf's visit finds through
    // _hasChildren, come after them.
    Vec2 _position;
    bool _usingNormalizedPosition = false;
    // Starts set, so the first visit applies a normalized position.
    bool _contentSizeDirty = true;
    mutable bool _transformDirty = true;
    mutable bool _inverseDirty = true;
    bool _useAdditionalTransform = false;
    bool _transformUpdated = true;
    bool _visible = true;
    bool _ignoreAnchorPointForPosition = false;
    bool _reorderChildDirty = false;
    // Whether _modelViewTransform is planar affine (Mat4::isPlanarAffine); set
    // with it by the visit, read by the children's visits.
    bool _modelViewPlanar = false;
    // Whether the last visit that computed _modelViewTransform took the
    // parent's own model-view matrix.
    bool _modelViewFromParent = false;
    // _planarMove describes _transform.
    mutable bool _planarMoveCached = false;
    // Only the position (and its z) changed since _transform was computed.
    mutable bool _onlyMoved = false;
    // A sprite's batch marks (Sprite::isDirty and its recursive twin), kept
    // here where a move finds them.
    bool _spriteDirty = false;
    bool _spriteRecursiveDirty = false;
    // !_children.empty(), kept by insertChild and detachChild where a move
    // finds it.
    bool _hasChildren = false;
    float _positionZ = 0.0f;
    float _globalZOrder = 0.0f;
    int _localZOrder = 0;

    // What the last planar node-to-parent matrix took from everything but the
    // position, so that a move alone rewrites only the translation.
    struct PlanarMove {
        // x += anchorX and y -= anchorY put the anchor point at the position.
        float anchorX = 0.0f;
        float anchorY = 0.0f;
        // Around the anchor, translation = back + (forward + placed position).
        float forwardX = 0.0f;
        float forwardY = 0.0f;
        float backX = 0.0f;
        float backY = 0.0f;
        bool hasAnchor = false;
        // The matrix neither turns nor scales in its plane (entries 0, 1, 4
        // and 5 are those of the identity).
        bool unturned = false;
    };
    Node* _parent = nullptr;
    mutable PlanarMove _planarMove;
    int _orderOfArrival = 0;
    Size _contentSize;
    Vec2 _anchorPointInPoints;
    GLProgramState* _glProgramState = nullptr;
    Mat4 _modelViewTransform;
    mutable Mat4 _transform;
    Vector<Node*> _children;

    // Placement inputs and everything else a frame does not read of a moving
    // node.
    float _rotationX = 0.0f;
    float _rotationY = 0.0f;
    float _rotationZ_X = 0.0f;
    float _rotationZ_Y = 0.0f;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    float _scaleZ = 1.0f;
    float _skewX = 0.0f;
    float _skewY = 0.0f;
    Vec2 _anchorPoint;
    Vec2 _normalizedPosition;
    mutable Mat4 _inverse;
    Mat4 _additionalTransform;

    int _tag = INVALID_TAG;
    std::string _name;
    uint32_t _hashOfName = 0;
    void* _userData = nullptr;
    Ref* _userObject = nullptr;

    Scheduler* _scheduler = nullptr;
    ActionManager* _actionManager = nullptr;
    EventDispatcher* _eventDispatcher = nullptr;

    bool _running = false;
    bool _isTransitionFinished = false;

    ComponentContainer* _componentContainer = nullptr;

    uint8_t _displayedOpacity = 255;
    uint8_t _realOpacity = 255;
    Color3B _displayedColor { 255, 255, 255 };
    Color3B _realColor { 255, 255, 255 };
    bool _cascadeColorEnabled = false;
    bool _cascadeOpacityEnabled = false;

    std::function<void()> _onEnterCallback;
    std::function<void()> _onExitCallback;
    std::function<void()> _onEnterTransitionDidFinishCallback;
    std::function<void()> _onExitTransitionDidStartCallback;

    // Asks the cache for what a visit of this node reads: its first two lines
    // (vtable pointer, placement, flags, content size, program state), the
    // model-view matrix and the first fields of a subclass (a sprite's quad
    // and command).
    void prefetchForVisit() const
    {
        const char* node = reinterpret_cast<const char*>(this);
        __builtin_prefetch(node);
        __builtin_prefetch(node + 64);
        __builtin_prefetch(&_modelViewTransform);
        // A subclass's first fields start in the line where the node's end.
        const char* subclass = node + (sizeof(Node) & ~std::size_t { 63 });
        for (int line = 0; line < 3; ++line) {
            __builtin_prefetch(subclass + 64 * line);
        }
    }

private:
    // The child at an index below getChildrenCount().
    Node* childAt(std::size_t index) const
    {
        return *(_children.begin() + static_cast<std::ptrdiff_t>(index));
    }
    // Calls f(child) for each child by index, re-reading the count: f may change
    // the list.
    template <typename F> void forEachChild(F&& f) const
    {
        for (std::size_t i = 0; i < _children.size(); ++i) {
            f(childAt(i));
        }
    }

    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
};

} // namespace engine
