// GCC 12 with the sanitizers reports false maybe-uninitialized warnings inside
// libstdc++'s <regex>; they are silenced for the headers only.
#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include "engine/scenegraph/Node.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/String.h"
#include "engine/rendering/GLProgramState.h"
#include "engine/scenegraph/ActionManager.h"
#include "engine/scenegraph/ComponentContainer.h"

#include <algorithm>
#include <new>
#include <regex>
#pragma GCC diagnostic pop

// The tree, lifecycle and services of Node; placement, visit and colour are in
// NodeTransform.cpp.

namespace engine {

namespace {

// Stamped on a child when it is added or reordered; every stamp is new.
int s_globalOrderOfArrival = 1;

// 32-bit FNV-1a: XOR each byte into the hash, then multiply by the FNV prime. An empty name keeps
// the offset basis as its hash.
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
    // Orders by local z first, then by arrival stamp among equal z, so a child added or reordered
    // later draws after its equals.
    return a->getLocalZOrder() < b->getLocalZOrder()
        || (a->getLocalZOrder() == b->getLocalZOrder() && a->getArrivalOrder() < b->getArrivalOrder());
}

// True, with a log line, when the child to add is null.
bool refuseNullChild(const Node* parent, const Node* child)
{
    if (child) {
        return false;
    }
    logMessage("Node::addChild: refused a null child of node %p (tag %d)", static_cast<const void*>(parent),
        parent->getTag());
    return true;
}

// What a child goes through when it leaves its parent, before the list drops it.
void leaveParent(Node* child, bool parentRunning, bool cleanup)
{
    // Exit notifications go only to a child of a running parent, so a child that never entered is
    // never exited.
    if (parentRunning) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    // Cleared last, so the exit notifications and cleanup above still see the child's parent.
    child->setParent(nullptr);
}

void callIfSet(const std::function<void()>& callback)
{
    if (callback) {
        callback();
    }
}

} // namespace

Node::Node()
{
    // Each service is retained here and released in the destructor; every node shares the
    // Director's instances unless its setters replace them.
    Director* director = Director::getInstance();
    setRetained(_actionManager, director->getActionManager());
    setRetained(_scheduler, director->getScheduler());
    setRetained(_eventDispatcher, director->getEventDispatcher());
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
    setRetained(_userObject, nullptr);
    setRetained(_glProgramState, nullptr);
    // Any child still referenced elsewhere must not keep a pointer to this node once it is gone.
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

    // false leaves the children's listeners alone; each child removes its own in its destructor.
    _eventDispatcher->removeEventListenersForTarget(this, false);
    _eventDispatcher->release();
}

std::string Node::getDescription() const
{
    return StringUtils::format("<Node | Tag = %d", _tag);
}

// Z order

void Node::setLocalZOrder(int localZOrder)
{
    // An unchanged value returns early, so the child keeps its arrival stamp and its place among
    // equals.
    if (_localZOrder == localZOrder) {
        return;
    }
    _localZOrder = localZOrder;
    if (_parent) {
        // The parent stamps a new arrival and stores the z; the list is re-sorted at the next
        // visit.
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

// Children

void Node::addChild(Node* child, int localZOrder, const std::string& name)
{
    // With setTag false, the helper sets the name and leaves the tag as it is.
    addChildHelper(child, localZOrder, INVALID_TAG, name, false);
}

void Node::addChild(Node* child, int localZOrder)
{
    if (!refuseNullChild(this, child)) {
        addChild(child, localZOrder, child->_name);
    }
}

void Node::addChild(Node* child)
{
    if (!refuseNullChild(this, child)) {
        addChild(child, child->_localZOrder, child->_name);
    }
}

void Node::addChildHelper(Node* child, int localZOrder, int tag, const std::string& name, bool setTag)
{
    if (refuseNullChild(this, child)) {
        return;
    }
    if (child->_parent) {
        logMessage("Node::addChild: node %p (tag %d) already has parent %p; not added to %p",
            static_cast<void*>(child), child->_tag, static_cast<void*>(child->_parent),
            static_cast<void*>(this));
        return;
    }
    // Walks from this node up to the root; if the child is met, adding it would make the tree a
    // cycle.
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
    // The child is appended unsorted, and the order is marked dirty so that sortAllChildren()
    // places it at the next visit.
    insertChild(child, localZOrder);
    if (setTag) {
        child->setTag(tag);
    } else {
        child->setName(name);
    }
    child->setParent(this);
    // A fresh stamp from the shared counter puts the new child after every sibling of the same z.
    child->setArrivalOrder(s_globalOrderOfArrival++);

    // A child added to a running node enters at once, and it hears of a finished transition only
    // if this node already has.
    if (_running) {
        child->onEnter();
        if (_isTransitionFinished) {
            child->onEnterTransitionDidFinish();
        }
    }
    // Recomputes the displayed colour and opacity passed down, so the new child picks up this
    // node's cascading values.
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
    _hasChildren = true;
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
        // The integer compare rejects most names cheaply; the string compare then rules out a hash
        // collision.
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
    // "//" alone, which has fewer than 3 characters, is not treated as recursive. For "//foo",
    // start is 2, length is 3 and remaining is "foo".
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
    // For "a/..", length drops from 4 to 1, leaving "a", which becomes "[[:alnum:]]+/a": an
    // alphanumerically named child, then "a" beneath it.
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
    // For "a/b", the pattern is "a" and the remainder "b", searched among matching children. With
    // no slash, substr(0, npos) keeps the whole path as the pattern.
    const std::size_t slash = path.find('/');
    const std::string pattern = path.substr(0, slash);
    const bool hasRemainder = slash != std::string::npos;
    const std::string remainder = hasRemainder ? path.substr(slash + 1) : std::string();

    std::regex expression;
    try {
        expression.assign(pattern, std::regex::ECMAScript);
    } catch (const std::regex_error& error) {
        logMessage("Node::enumerateChildren: invalid pattern '%s' (%s)", pattern.c_str(), error.what());
        // Returning true makes every caller up the recursion stop, as if the callback had ended
        // the search.
        return true;
    }

    // Over a retained copy: the callback may remove or destroy children. Children
    // removed meanwhile are passed over, children added meanwhile are not walked.
    const Vector<Node*> children = _children;
    for (Node* child : children) {
        // A child whose parent changed during an earlier callback was removed meanwhile and is
        // passed over.
        if (child->_parent != this || !std::regex_match(child->_name, expression)) {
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
    // This node's children are matched against the whole path first; then each child's subtree is
    // searched depth-first, in list order.
    if (node->enumerateMatchingChildren(path, callback)) {
        return true;
    }
    const Vector<Node*> children = node->_children;
    for (Node* child : children) {
        if (child->_parent == node && enumerateDescendants(child, path, callback)) {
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
    // A node with no parent does nothing, so cleanup is skipped as well.
    if (_parent) {
        _parent->removeChild(this, cleanup);
    }
}

void Node::removeChild(Node* child, bool cleanup)
{
    if (_children.empty()) {
        return;
    }
    // Searched by pointer, so a child of another node, or one already removed, is ignored.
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
    // Over a retained copy, one child at a time: an exit may remove siblings,
    // which must neither leave twice nor make the walk skip one.
    const Vector<Node*> leaving = _children;
    for (Node* child : leaving) {
        // The index is looked up afresh for each child, because earlier exits may have removed or
        // shifted siblings; a child that has already gone yields -1 and is skipped.
        const long index = _children.getIndex(child);
        if (index != -1) {
            detachChild(child, static_cast<std::size_t>(index), cleanup);
        }
    }
}

void Node::detachChild(Node* child, std::size_t index, bool cleanup)
{
    // The notifications run while the child is still in the list, so code inside them still finds
    // it there.
    leaveParent(child, _running, cleanup);
    // The notifications above may have moved the child in the list.
    if (index >= _children.size() || childAt(index) != child) {
        const long current = _children.getIndex(child);
        if (current == -1) {
            return;
        }
        index = static_cast<std::size_t>(current);
    }
    _children.erase(index);
    // Kept in step with the list for the visit's fast path.
    _hasChildren = !_children.empty();
}

void Node::reorderChild(Node* child, int localZOrder)
{
    if (!child) {
        return;
    }
    // Example: siblings A (z 0, stamp 5) and B (z 0, stamp 6); reorderChild(A, 0) gives A stamp 7,
    // so after sorting B comes before A.
    _reorderChildDirty = true;
    child->setArrivalOrder(s_globalOrderOfArrival++);
    child->storeLocalZOrder(localZOrder);
}

void Node::sortAllChildren()
{
    if (!_reorderChildDirty) {
        return;
    }
    // Insertion sort keeps equal elements in place. With distinct stamps the comparator fully
    // decides the order, so both branches give the same result.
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
    // The hash is stored with the name, which keeps getChildByName() consistent.
    _hashOfName = fnv1a(name);
}

void Node::setUserObject(Ref* userObject)
{
    setRetained(_userObject, userObject);
}

// Lifecycle

void Node::onEnter()
{
    // The children enter before this node resumes and is marked running, so inside their onEnter()
    // the parent still reports not running.
    callIfSet(_onEnterCallback);
    _isTransitionFinished = false;
    forEachChild([](Node* child) { child->onEnter(); });
    resume();
    _running = true;
}

void Node::onEnterTransitionDidFinish()
{
    callIfSet(_onEnterTransitionDidFinishCallback);
    _isTransitionFinished = true;
    forEachChild([](Node* child) { child->onEnterTransitionDidFinish(); });
}

void Node::onExitTransitionDidStart()
{
    callIfSet(_onExitTransitionDidStartCallback);
    forEachChild([](Node* child) { child->onExitTransitionDidStart(); });
}

void Node::onExit()
{
    callIfSet(_onExitCallback);
    // This node pauses and stops running before its children exit, which is the reverse of
    // onEnter().
    pause();
    _running = false;
    forEachChild([](Node* child) { child->onExit(); });
}

void Node::cleanup()
{
    // Recursive, so removing a child with cleanup ends every action and timer in its subtree.
    stopAllActions();
    unscheduleAllCallbacks();
    forEachChild([](Node* child) { child->cleanup(); });
}

// Services

void Node::setEventDispatcher(EventDispatcher* dispatcher)
{
    if (dispatcher == _eventDispatcher) {
        return;
    }
    // Listeners registered on the old dispatcher are removed before the switch; they are not
    // re-registered on the new one.
    _eventDispatcher->removeEventListenersForTarget(this, false);
    setRetained(_eventDispatcher, dispatcher);
}

void Node::setActionManager(ActionManager* actionManager)
{
    if (actionManager == _actionManager) {
        return;
    }
    stopAllActions();
    setRetained(_actionManager, actionManager);
}

void Node::setScheduler(Scheduler* scheduler)
{
    if (scheduler == _scheduler) {
        return;
    }
    unscheduleAllCallbacks();
    setRetained(_scheduler, scheduler);
}

void Node::setGLProgramState(GLProgramState* glProgramState)
{
    setRetained(_glProgramState, glProgramState);
}

void Node::setGLProgram(GLProgram* glProgram)
{
    // Setting the program it already uses returns early; null drops the program state.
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
    // The last argument registers the timer paused while the node is not running.
    _scheduler->schedule(selector, this, interval, repeat, delay, !_running);
}

void Node::scheduleUpdateWithPriority(int priority)
{
    // The lambda calls the virtual update(), so a subclass's override runs each frame.
    _scheduler->schedulePerFrame([this](float dt) { update(dt); }, this, priority, !_running);
}

void Node::scheduleOnce(SEL_SCHEDULE selector, float delay)
{
    // Zero interval and zero repeats mean a single call after the delay.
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
    // The scheduler's query takes a non-const target, so the pointer's const is cast away; the
    // call does not change this node.
    return _scheduler->isScheduled(selector, const_cast<Node*>(this));
}

void Node::update(float dt)
{
    // Components run only once a container exists and holds at least one component.
    if (_componentContainer && !_componentContainer->isEmpty()) {
        _componentContainer->visit(dt);
    }
}

// Actions and pausing

Action* Node::runAction(Action* action)
{
    // The action is registered paused while this node is not running.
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
    // false keeps the children's listeners running; only this node is paused.
    _eventDispatcher->pauseEventListenersForTarget(this, false);
}

void Node::resume()
{
    _scheduler->resumeTarget(this);
    _actionManager->resumeTarget(this);
    _eventDispatcher->resumeEventListenersForTarget(this, false);
}

// Components

bool Node::addComponent(Component* component)
{
    if (!_componentContainer) {
        // Created on the first addition and owned by this node, which deletes it in the
        // destructor.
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

} // namespace engine
