// GCC 12 with the sanitizers reports false maybe-uninitialized warnings inside
// libstdc++'s <regex>; they are silenced for the headers only.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include "engine/scenegraph/Node.h"

#include "engine/foundation/Director.h"
#include "engine/foundation/EventDispatcher.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/String.h"
#include "engine/foundation/Touch.h"
#include "engine/rendering/GLProgramState.h"
#include "engine/scenegraph/ActionManager.h"
#include "engine/scenegraph/ComponentContainer.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <regex>
#pragma GCC diagnostic pop

namespace engine {

namespace {

constexpr float kDegreesToRadians = 0.017453292f;

// Stamped on a child when it is added or reordered; every stamp is new.
int s_globalOrderOfArrival = 1;

uint32_t fnv1a(const std::string& text)
{
    uint32_t hash = 2166136261u;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

bool childComesFirst(const Node* a, const Node* b)
{
    return a->getLocalZOrder() < b->getLocalZOrder()
        || (a->getLocalZOrder() == b->getLocalZOrder() && a->getArrivalOrder() < b->getArrivalOrder());
}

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

} // namespace

Node::Node()
{
    Director* director = Director::getInstance();
    _actionManager = director->getActionManager();
    _actionManager->retain();
    _scheduler = director->getScheduler();
    _scheduler->retain();
    _eventDispatcher = director->getEventDispatcher();
    _eventDispatcher->retain();
}

Node* Node::create()
{
    auto* node = new (std::nothrow) Node();
    if (node && node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

Node::~Node()
{
    if (_userObject) {
        _userObject->release();
    }
    if (_glProgramState) {
        _glProgramState->release();
    }
    for (Node* child : _children) {
        child->_parent = nullptr;
    }

    removeAllComponents();
    delete _componentContainer;
    _componentContainer = nullptr;

    // A timer left behind would call into this node after it is gone.
    _scheduler->unscheduleAllForTarget(this);
    _actionManager->release();
    _scheduler->release();

    _eventDispatcher->removeEventListenersForTarget(this, false);
    _eventDispatcher->release();
}

std::string Node::getDescription() const
{
    return StringUtils::format("<Node | Tag = %d", _tag);
}

void Node::markTransformDirty()
{
    _inverseDirty = true;
    _transformDirty = true;
    _transformUpdated = true;
}

// Z order

void Node::setLocalZOrder(int localZOrder)
{
    if (_localZOrder == localZOrder) {
        return;
    }
    _localZOrder = localZOrder;
    if (_parent) {
        _parent->reorderChild(this, localZOrder);
    }
    _eventDispatcher->setDirtyForNode(this);
}

void Node::setGlobalZOrder(float globalZOrder)
{
    if (_globalZOrder == globalZOrder) {
        return;
    }
    _globalZOrder = globalZOrder;
    _eventDispatcher->setDirtyForNode(this);
}

// Scale

void Node::setScaleX(float scaleX)
{
    if (_scaleX == scaleX) {
        return;
    }
    _scaleX = scaleX;
    markTransformDirty();
}

void Node::setScaleY(float scaleY)
{
    if (_scaleY == scaleY) {
        return;
    }
    _scaleY = scaleY;
    markTransformDirty();
}

void Node::setScaleZ(float scaleZ)
{
    if (_scaleZ == scaleZ) {
        return;
    }
    _scaleZ = scaleZ;
    markTransformDirty();
}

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
    if (_scaleX == scale && _scaleY == scale && _scaleZ == scale) {
        return;
    }
    _scaleX = _scaleY = _scaleZ = scale;
    markTransformDirty();
}

// Position

void Node::setPosition(const Vec2& position)
{
    if (_position.equals(position)) {
        return;
    }
    _position = position;
    markTransformDirty();
    _usingNormalizedPosition = false;
}

void Node::setNormalizedPosition(const Vec2& position)
{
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
    setGlobalZOrder(positionZ);
}

// Skew

void Node::setSkewX(float skewX)
{
    if (_skewX == skewX) {
        return;
    }
    _skewX = skewX;
    markTransformDirty();
}

void Node::setSkewY(float skewY)
{
    if (_skewY == skewY) {
        return;
    }
    _skewY = skewY;
    markTransformDirty();
}

// Anchor, content size, visibility

void Node::setAnchorPoint(const Vec2& anchorPoint)
{
    if (_anchorPoint.equals(anchorPoint)) {
        return;
    }
    _anchorPoint = anchorPoint;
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
    _contentSizeDirty = true;
    markTransformDirty();
}

void Node::setVisible(bool visible)
{
    if (_visible == visible) {
        return;
    }
    _visible = visible;
    if (_visible) {
        markTransformDirty();
    }
}

// Rotation

void Node::setRotation(float rotation)
{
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
    if (_rotationZ_X == rotationX) {
        return;
    }
    _rotationZ_X = rotationX;
    markTransformDirty();
}

void Node::setRotationSkewY(float rotationY)
{
    if (_rotationZ_Y == rotationY) {
        return;
    }
    _rotationZ_Y = rotationY;
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore)
{
    if (_ignoreAnchorPointForPosition == ignore) {
        return;
    }
    _ignoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

// Children

void Node::addChild(Node* child, int localZOrder, const std::string& name)
{
    addChildHelper(child, localZOrder, INVALID_TAG, name, false);
}

void Node::addChild(Node* child, int localZOrder)
{
    if (!child) {
        logMessage(
            "Node::addChild: refused a null child of node %p (tag %d)", static_cast<void*>(this), _tag);
        return;
    }
    addChild(child, localZOrder, child->_name);
}

void Node::addChild(Node* child)
{
    if (!child) {
        logMessage(
            "Node::addChild: refused a null child of node %p (tag %d)", static_cast<void*>(this), _tag);
        return;
    }
    addChild(child, child->_localZOrder, child->_name);
}

void Node::addChildHelper(Node* child, int localZOrder, int tag, const std::string& name, bool setTag)
{
    if (!child) {
        logMessage(
            "Node::addChild: refused a null child of node %p (tag %d)", static_cast<void*>(this), _tag);
        return;
    }
    if (child->_parent) {
        logMessage("Node::addChild: node %p (tag %d) already has parent %p; not added to %p",
            static_cast<void*>(child), child->_tag, static_cast<void*>(child->_parent),
            static_cast<void*>(this));
        return;
    }
    for (const Node* ancestor = this; ancestor; ancestor = ancestor->_parent) {
        if (ancestor == child) {
            logMessage("Node::addChild: node %p (tag %d) is node %p or one of its ancestors; not added",
                static_cast<void*>(child), child->_tag, static_cast<void*>(this));
            return;
        }
    }

    if (_children.empty()) {
        _children.reserve(4);
    }
    insertChild(child, localZOrder);
    if (setTag) {
        child->setTag(tag);
    } else {
        child->setName(name);
    }
    child->setParent(this);
    child->setArrivalOrder(s_globalOrderOfArrival++);

    if (_running) {
        child->onEnter();
        if (_isTransitionFinished) {
            child->onEnterTransitionDidFinish();
        }
    }
    if (_cascadeColorEnabled) {
        updateCascadeColor();
    }
    if (_cascadeOpacityEnabled) {
        updateCascadeOpacity();
    }
}

void Node::insertChild(Node* child, int localZOrder)
{
    _transformUpdated = true;
    _reorderChildDirty = true;
    _children.pushBack(child);
    child->storeLocalZOrder(localZOrder);
}

Node* Node::getChildByTag(int tag) const
{
    for (Node* child : _children) {
        if (child->_tag == tag) {
            return child;
        }
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const
{
    const uint32_t hash = fnv1a(name);
    for (Node* child : _children) {
        if (child->_hashOfName == hash && child->_name == name) {
            return child;
        }
    }
    return nullptr;
}

void Node::enumerateChildren(const std::string& path, const std::function<bool(Node*)>& callback) const
{
    std::size_t start = 0;
    std::size_t length = path.length();
    bool recursive = false;
    if (path.length() >= 3 && path.compare(0, 2, "//") == 0) {
        recursive = true;
        start = 2;
        length -= 2;
    }
    bool fromParent = false;
    if (path.length() > 3 && path.compare(path.length() - 3, 3, "/..") == 0) {
        fromParent = true;
        // "//.." overlaps its own prefix: nothing is left of it.
        length = length >= 3 ? length - 3 : 0;
    }

    std::string remaining = path.substr(start, length);
    if (fromParent) {
        remaining.insert(0, "[[:alnum:]]+/");
    }

    if (recursive) {
        enumerateDescendants(this, remaining, callback);
    } else {
        enumerateMatchingChildren(remaining, callback);
    }
}

bool Node::enumerateMatchingChildren(
    const std::string& path, const std::function<bool(Node*)>& callback) const
{
    if (_children.empty()) {
        return false;
    }
    const std::size_t slash = path.find('/');
    const std::string pattern = path.substr(0, slash);
    const bool hasRemainder = slash != std::string::npos;
    const std::string remainder = hasRemainder ? path.substr(slash + 1) : std::string();

    std::regex expression;
    try {
        expression.assign(pattern, std::regex::ECMAScript);
    } catch (const std::regex_error& error) {
        logMessage("Node::enumerateChildren: invalid pattern '%s' (%s)", pattern.c_str(), error.what());
        return true;
    }

    for (Node* child : _children) {
        if (!std::regex_match(child->_name, expression)) {
            continue;
        }
        if (!hasRemainder) {
            if (callback(child)) {
                return true;
            }
        } else if (child->enumerateMatchingChildren(remainder, callback)) {
            return true;
        }
    }
    return false;
}

bool Node::enumerateDescendants(
    const Node* node, const std::string& path, const std::function<bool(Node*)>& callback)
{
    if (node->enumerateMatchingChildren(path, callback)) {
        return true;
    }
    for (Node* child : node->_children) {
        if (enumerateDescendants(child, path, callback)) {
            return true;
        }
    }
    return false;
}

void Node::setParent(Node* parent)
{
    _parent = parent;
    markTransformDirty();
}

void Node::removeFromParentAndCleanup(bool cleanup)
{
    if (_parent) {
        _parent->removeChild(this, cleanup);
    }
}

void Node::removeChild(Node* child, bool cleanup)
{
    if (_children.empty()) {
        return;
    }
    const long index = _children.getIndex(child);
    if (index != -1) {
        detachChild(child, static_cast<std::size_t>(index), cleanup);
    }
}

void Node::removeChildByTag(int tag, bool cleanup)
{
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    }
}

void Node::removeChildByName(const std::string& name, bool cleanup)
{
    if (Node* child = getChildByName(name)) {
        removeChild(child, cleanup);
    }
}

void Node::removeAllChildrenWithCleanup(bool cleanup)
{
    // By index: a notification may change the list.
    for (std::size_t i = 0; i < _children.size(); ++i) {
        Node* child = childAt(i);
        if (_running) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) {
            child->cleanup();
        }
        child->setParent(nullptr);
    }
    _children.clear();
}

void Node::detachChild(Node* child, std::size_t index, bool cleanup)
{
    if (_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    child->setParent(nullptr);
    // The notifications above may have moved the child in the list.
    if (index >= _children.size() || childAt(index) != child) {
        const long current = _children.getIndex(child);
        if (current == -1) {
            return;
        }
        index = static_cast<std::size_t>(current);
    }
    _children.erase(index);
}

void Node::reorderChild(Node* child, int localZOrder)
{
    if (!child) {
        return;
    }
    _reorderChildDirty = true;
    child->setArrivalOrder(s_globalOrderOfArrival++);
    child->storeLocalZOrder(localZOrder);
}

void Node::sortAllChildren()
{
    if (!_reorderChildDirty) {
        return;
    }
    if (_children.size() < 2) {
        // Nothing to order.
    } else if (_children.size() <= 32) {
        // Insertion sort: equal children keep their order.
        for (auto it = _children.begin() + 1; it < _children.end(); ++it) {
            Node* moving = *it;
            auto hole = it;
            while (hole != _children.begin() && childComesFirst(moving, *(hole - 1))) {
                *hole = *(hole - 1);
                --hole;
            }
            *hole = moving;
        }
    } else {
        std::sort(_children.begin(), _children.end(), childComesFirst);
    }
    _reorderChildDirty = false;
}

// Tags, names, user data

void Node::setName(const std::string& name)
{
    _name = name;
    _hashOfName = fnv1a(name);
}

void Node::setUserObject(Ref* userObject)
{
    if (userObject) {
        userObject->retain();
    }
    if (_userObject) {
        _userObject->release();
    }
    _userObject = userObject;
}

// Lifecycle

void Node::onEnter()
{
    if (_onEnterCallback) {
        _onEnterCallback();
    }
    _isTransitionFinished = false;
    for (std::size_t i = 0; i < _children.size(); ++i) {
        childAt(i)->onEnter();
    }
    resume();
    _running = true;
}

void Node::onEnterTransitionDidFinish()
{
    if (_onEnterTransitionDidFinishCallback) {
        _onEnterTransitionDidFinishCallback();
    }
    _isTransitionFinished = true;
    for (std::size_t i = 0; i < _children.size(); ++i) {
        childAt(i)->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart()
{
    if (_onExitTransitionDidStartCallback) {
        _onExitTransitionDidStartCallback();
    }
    for (std::size_t i = 0; i < _children.size(); ++i) {
        childAt(i)->onExitTransitionDidStart();
    }
}

void Node::onExit()
{
    if (_onExitCallback) {
        _onExitCallback();
    }
    pause();
    _running = false;
    for (std::size_t i = 0; i < _children.size(); ++i) {
        childAt(i)->onExit();
    }
}

void Node::cleanup()
{
    stopAllActions();
    unscheduleAllCallbacks();
    for (std::size_t i = 0; i < _children.size(); ++i) {
        childAt(i)->cleanup();
    }
}

// Drawing

void Node::draw()
{
    draw(Director::getInstance()->getRenderer(), _modelViewTransform, FLAGS_TRANSFORM_DIRTY);
}

void Node::draw(Renderer*, const Mat4&, uint32_t)
{
}

void Node::visit()
{
    Director* director = Director::getInstance();
    visit(director->getRenderer(), director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW),
        FLAGS_TRANSFORM_DIRTY);
}

uint32_t Node::processParentFlags(const Mat4& parentTransform, uint32_t parentFlags)
{
    uint32_t flags = parentFlags;
    if (_contentSizeDirty) {
        flags |= FLAGS_CONTENT_SIZE_DIRTY;
    }
    if (_transformUpdated) {
        flags |= FLAGS_TRANSFORM_DIRTY;
    }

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
        _modelViewTransform = transform(parentTransform);
    }

    _transformUpdated = false;
    _contentSizeDirty = false;
    return flags;
}

void Node::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
    if (!_visible) {
        return;
    }
    const uint32_t flags = processParentFlags(parentTransform, parentFlags);

    Director* director = Director::getInstance();
    director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, _modelViewTransform);

    if (_children.empty()) {
        draw(renderer, _modelViewTransform, flags);
    } else {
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
            childAt(i)->visit(renderer, _modelViewTransform, flags);
        }
    }

    director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

Rect Node::getBoundingBox() const
{
    const Rect rect(0, 0, _contentSize.width, _contentSize.height);
    return RectApplyAffineTransform(rect, getNodeToParentAffineTransform());
}

// Services

void Node::setEventDispatcher(EventDispatcher* dispatcher)
{
    if (dispatcher == _eventDispatcher) {
        return;
    }
    _eventDispatcher->removeEventListenersForTarget(this, false);
    if (dispatcher) {
        dispatcher->retain();
    }
    _eventDispatcher->release();
    _eventDispatcher = dispatcher;
}

void Node::setActionManager(ActionManager* actionManager)
{
    if (actionManager == _actionManager) {
        return;
    }
    stopAllActions();
    if (actionManager) {
        actionManager->retain();
    }
    _actionManager->release();
    _actionManager = actionManager;
}

void Node::setScheduler(Scheduler* scheduler)
{
    if (scheduler == _scheduler) {
        return;
    }
    unscheduleAllCallbacks();
    if (scheduler) {
        scheduler->retain();
    }
    _scheduler->release();
    _scheduler = scheduler;
}

void Node::setGLProgramState(GLProgramState* glProgramState)
{
    if (glProgramState == _glProgramState) {
        return;
    }
    if (glProgramState) {
        glProgramState->retain();
    }
    if (_glProgramState) {
        _glProgramState->release();
    }
    _glProgramState = glProgramState;
}

void Node::setGLProgram(GLProgram* glProgram)
{
    if (_glProgramState && _glProgramState->getGLProgram() == glProgram) {
        return;
    }
    setGLProgramState(glProgram ? GLProgramState::getOrCreateWithGLProgram(glProgram) : nullptr);
}

GLProgram* Node::getGLProgram() const
{
    return _glProgramState ? _glProgramState->getGLProgram() : nullptr;
}

// Scheduling

void Node::schedule(SEL_SCHEDULE selector)
{
    schedule(selector, 0.0f, Scheduler::REPEAT_FOREVER, 0.0f);
}

void Node::schedule(SEL_SCHEDULE selector, float interval)
{
    schedule(selector, interval, Scheduler::REPEAT_FOREVER, 0.0f);
}

void Node::schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay)
{
    _scheduler->schedule(selector, this, interval, repeat, delay, !_running);
}

void Node::scheduleUpdateWithPriority(int priority)
{
    _scheduler->schedulePerFrame([this](float dt) { update(dt); }, this, priority, !_running);
}

void Node::scheduleOnce(SEL_SCHEDULE selector, float delay)
{
    schedule(selector, 0.0f, 0, delay);
}

void Node::unschedule(SEL_SCHEDULE selector)
{
    if (!selector) {
        return;
    }
    _scheduler->unschedule(selector, this);
}

void Node::unscheduleAllCallbacks()
{
    _scheduler->unscheduleAllForTarget(this);
}

void Node::unscheduleUpdate()
{
    _scheduler->unscheduleUpdate(this);
}

bool Node::isScheduled(SEL_SCHEDULE selector) const
{
    return _scheduler->isScheduled(selector, const_cast<Node*>(this));
}

void Node::update(float dt)
{
    if (_componentContainer && !_componentContainer->isEmpty()) {
        _componentContainer->visit(dt);
    }
}

void Node::updateTransform()
{
    for (std::size_t i = 0; i < _children.size(); ++i) {
        childAt(i)->updateTransform();
    }
}

// Actions and pausing

Action* Node::runAction(Action* action)
{
    _actionManager->addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions()
{
    _actionManager->removeAllActionsFromTarget(this);
}

void Node::stopActionByTag(int tag)
{
    _actionManager->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const
{
    return _actionManager->getActionByTag(tag, this);
}

int Node::getNumberOfRunningActions() const
{
    return _actionManager->getNumberOfRunningActionsInTarget(this);
}

void Node::pause()
{
    _scheduler->pauseTarget(this);
    _actionManager->pauseTarget(this);
    _eventDispatcher->pauseEventListenersForTarget(this, false);
}

void Node::resume()
{
    _scheduler->resumeTarget(this);
    _actionManager->resumeTarget(this);
    _eventDispatcher->resumeEventListenersForTarget(this, false);
}

// Transforms

const Mat4& Node::getNodeToParentTransform() const
{
    if (!_transformDirty) {
        return _transform;
    }

    float x = _position.x;
    float y = _position.y;
    const float z = _positionZ;
    if (_ignoreAnchorPointForPosition) {
        x += _anchorPointInPoints.x;
        y += _anchorPointInPoints.y;
    }

    float cx = 1.0f;
    float sx = 0.0f;
    float cy = 1.0f;
    float sy = 0.0f;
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

    // Puts the content's anchor point at the position.
    if (!needsSkew && hasAnchor) {
        x += sx * say - cy * sax;
        y -= sy * sax + cx * say;
    }

    Mat4& m = _transform;
    m = Mat4(
        _scaleX * cy, -(_scaleY * sx), 0, x, _scaleX * sy, _scaleY * cx, 0, y, 0, 0, _scaleZ, z, 0, 0, 0, 1);

    // A 3-D rotation turns about the anchor point.
    if (!_ignoreAnchorPointForPosition) {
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
        const Mat4 skew(1, tanOf(_skewY), 0, 0, tanOf(_skewX), 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
        m.multiply(skew);
        if (hasAnchor) {
            m.m[12] -= m.m[0] * ax + m.m[4] * ay;
            m.m[13] -= m.m[1] * ax + m.m[5] * ay;
        }
    }

    if (_useAdditionalTransform) {
        m.multiply(_additionalTransform);
    }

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
    _transformDirty = false;
    _transformUpdated = true;
}

const Mat4& Node::getParentToNodeTransform() const
{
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
    for (const Node* ancestor = _parent; ancestor; ancestor = ancestor->_parent) {
        result = ancestor->getNodeToParentTransform() * result;
    }
    return result;
}

AffineTransform Node::getNodeToWorldAffineTransform() const
{
    AffineTransform result = getNodeToParentAffineTransform();
    for (const Node* ancestor = _parent; ancestor; ancestor = ancestor->_parent) {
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
    Vec3 result;
    getWorldToNodeTransform().transformPoint(Vec3(worldPoint.x, worldPoint.y, 0), &result);
    return Vec2(result.x, result.y);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const
{
    Vec3 result;
    getNodeToWorldTransform().transformPoint(Vec3(nodePoint.x, nodePoint.y, 0), &result);
    return Vec2(result.x, result.y);
}

Vec2 Node::convertTouchToNodeSpace(Touch* touch) const
{
    if (!touch) {
        logMessage("Node::convertTouchToNodeSpace: null touch for node %p", static_cast<const void*>(this));
        return Vec2::ZERO;
    }
    return convertToNodeSpace(touch->getLocation());
}

// Components

bool Node::addComponent(Component* component)
{
    if (!_componentContainer) {
        _componentContainer = new ComponentContainer(this);
    }
    return _componentContainer->add(component);
}

bool Node::removeComponent(const std::string& name)
{
    return _componentContainer ? _componentContainer->remove(name) : false;
}

void Node::removeAllComponents()
{
    if (_componentContainer) {
        _componentContainer->removeAll();
    }
}

// Colour and opacity

void Node::setOpacity(uint8_t opacity)
{
    _displayedOpacity = _realOpacity = opacity;
    updateCascadeOpacity();
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity)
{
    _displayedOpacity = static_cast<uint8_t>(_realOpacity * parentOpacity / 255);
    updateColor();
    if (_cascadeOpacityEnabled) {
        for (std::size_t i = 0; i < _children.size(); ++i) {
            childAt(i)->updateDisplayedOpacity(_displayedOpacity);
        }
    }
}

void Node::setCascadeOpacityEnabled(bool cascadeOpacityEnabled)
{
    if (_cascadeOpacityEnabled == cascadeOpacityEnabled) {
        return;
    }
    _cascadeOpacityEnabled = cascadeOpacityEnabled;
    if (cascadeOpacityEnabled) {
        updateCascadeOpacity();
    } else {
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
    _displayedColor.r = static_cast<uint8_t>(_realColor.r * parentColor.r / 255);
    _displayedColor.g = static_cast<uint8_t>(_realColor.g * parentColor.g / 255);
    _displayedColor.b = static_cast<uint8_t>(_realColor.b * parentColor.b / 255);
    updateColor();
    if (_cascadeColorEnabled) {
        for (std::size_t i = 0; i < _children.size(); ++i) {
            childAt(i)->updateDisplayedColor(_displayedColor);
        }
    }
}

void Node::setCascadeColorEnabled(bool cascadeColorEnabled)
{
    if (_cascadeColorEnabled == cascadeColorEnabled) {
        return;
    }
    _cascadeColorEnabled = cascadeColorEnabled;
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
    uint8_t parentOpacity = 255;
    if (_parent && _parent->isCascadeOpacityEnabled()) {
        parentOpacity = _parent->getDisplayedOpacity();
    }
    updateDisplayedOpacity(parentOpacity);
}

void Node::disableCascadeOpacity()
{
    _displayedOpacity = _realOpacity;
    for (std::size_t i = 0; i < _children.size(); ++i) {
        childAt(i)->updateDisplayedOpacity(255);
    }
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
    for (std::size_t i = 0; i < _children.size(); ++i) {
        childAt(i)->updateDisplayedColor(Color3B(255, 255, 255));
    }
}

void Node::updateColor()
{
}

} // namespace engine
