/*
 * Routes events to registered listeners by listener id, in priority order. Each id owns one vector
 * entry with fixed-priority listeners and scene-graph listeners tied to nodes. dispatchEvent sorts
 * that entry when its dirty flag is set, then calls negative fixed priorities, then scene-graph
 * listeners by node rank, then positive fixed priorities, until one stops the event. While a
 * dispatch runs, adds wait in _toAddedListeners and removals only unregister, marking the id in
 * _pendingSweepIDs; the outermost call's updateListeners sweeps those ids and files the queued
 * listeners. Each registered listener holds one retain, owned by its vector slot or queue entry
 * and released when that entry is erased.
 */
#include "engine/events/EventDispatcher.h"

#include "engine/director/Director.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventListener.h"
#include "engine/events/EventListenerAcceleration.h"
#include "engine/events/EventListenerJoystick.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerMouse.h"
#include "engine/events/EventListenerTouchAllAtOnce.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/EventTouch.h"
#include "engine/foundation/Log.h"
#include "engine/scenegraph/Node.h"
#include "engine/scenegraph/Scene.h"

#include <algorithm>

namespace engine {

// The id getListenerID returns for FOCUS events, so only listeners filed under it receive them.
const std::string EventDispatcher::FOCUS_LISTENER_ID = "__cc_focus_event";

namespace {

// First reservation for a fixed or scene-graph list, made when it gets its first entry.
constexpr std::size_t kListenerVectorCapacity = 100;
// Reservation for the queue of listeners added while a dispatch runs.
constexpr std::size_t kToAddCapacity = 50;

// Counts a nesting level for as long as it lives, whatever way the scope is left.
class ScopedCount {
public:
    explicit ScopedCount(int& counter)
        : _counter(counter)
    {
        ++_counter;
    }
    ~ScopedCount() { --_counter; }
    // Not copyable: a copy would decrement the counter a second time.
    ScopedCount(const ScopedCount&) = delete;
    ScopedCount& operator=(const ScopedCount&) = delete;

private:
    int& _counter;
};

// A listener removed during a dispatch stays in its vector until swept, so the registered test is
// what keeps it from being called; paused covers scene-graph listeners waiting for their node.
bool isLive(const EventListener* listener)
{
    return listener->isEnabled() && !listener->isPaused() && listener->isRegistered();
}

// Calls onEvent for each live listener of [begin, end) until it returns true;
// whether it did.
bool deliverInRange(const std::vector<EventListener*>& listeners, std::size_t begin, std::size_t end,
    const std::function<bool(EventListener*)>& onEvent)
{
    // Size is checked on each step, so an end past the list stops at its last element.
    for (std::size_t i = begin; i < end && i < listeners.size(); ++i) {
        EventListener* listener = listeners[i];
        if (isLive(listener) && onEvent(listener)) {
            return true;
        }
    }
    return false;
}

// False, with a log line for a listener already registered, when the listener
// cannot be added.
bool canRegister(EventListener* listener)
{
    // The listener's own check decides first; a refusal there adds no log line here.
    if (!listener->checkAvailable()) {
        return false;
    }
    // A second registration would put a second retained entry for the same listener in the vector
    // or queue.
    if (listener->isRegistered()) {
        logMessage("EventDispatcher: listener '%s' is already registered; not added again",
            listener->getListenerID().c_str());
        return false;
    }
    return true;
}

} // namespace

EventDispatcher::EventDispatcher()
{
    _toAddedListeners.reserve(kToAddCapacity);
    // Listeners under these custom ids survive removeAllEventListeners; only releaseAllListeners,
    // run by the destructor, lets them go.
    _internalCustomListenerIDs.insert("event_come_to_foreground");
    _internalCustomListenerIDs.insert("event_come_to_background");
    _internalCustomListenerIDs.insert("event_renderer_recreated");
}

EventDispatcher::~EventDispatcher()
{
    // Removal goes through the usual unregister-and-release path; releaseAllListeners then
    // releases what the internal ids kept and any queued entries.
    removeAllEventListeners();
    releaseAllListeners();
}

void EventDispatcher::releaseAllListeners()
{
    // Each slot owns one reference, so each entry is released once; _nodeListenersMap is emptied
    // afterwards rather than dissociated entry by entry.
    for (auto& entry : _listenerMap) {
        for (auto* listeners : { &entry.second->fixedListeners, &entry.second->sceneGraphListeners }) {
            for (EventListener* listener : *listeners) {
                listener->setRegistered(false);
                listener->setAssociatedNode(nullptr);
                listener->release();
            }
        }
    }
    _listenerMap.clear();
    for (EventListener* listener : _toAddedListeners) {
        listener->setRegistered(false);
        listener->release();
    }
    _toAddedListeners.clear();
    _nodeListenersMap.clear();
    _priorityDirtyFlagMap.clear();
}

const std::string& EventDispatcher::getListenerID(Event* event)
{
    // A static, so the reference returned for TOUCH stays valid after the call.
    static const std::string kNone;
    switch (event->getType()) {
    case Event::Type::KEYBOARD:
        return EventListenerKeyboard::LISTENER_ID;
    case Event::Type::ACCELERATION:
        return EventListenerAcceleration::LISTENER_ID;
    case Event::Type::MOUSE:
        return EventListenerMouse::LISTENER_ID;
    case Event::Type::JOYSTICK:
        return EventListenerJoystick::LISTENER_ID;
    case Event::Type::FOCUS:
        return FOCUS_LISTENER_ID;
    // The reference points into the event's own name, so it is valid only while the event lives.
    case Event::Type::CUSTOM:
        return static_cast<EventCustom*>(event)->getEventName();
    // Touch events use two ids, one per listener kind: dispatchEvent sends them to
    // dispatchTouchEvent before asking for an id, and updateListeners sweeps both.
    case Event::Type::TOUCH:
        break;
    }
    return kNone;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node)
{
    // Both are needed: a scene-graph listener is ranked by its node's place in the tree.
    if (!listener || !node) {
        logMessage("EventDispatcher: scene-graph listener %p or node %p is null; not added",
            static_cast<void*>(listener), static_cast<void*>(node));
        return;
    }
    if (!canRegister(listener)) {
        return;
    }
    listener->setAssociatedNode(node);
    // Priority 0 is what marks a scene-graph listener; forceAddEventListener and the sort branch
    // on it.
    listener->setFixedPriority(0);
    // Set now, even if the listener will wait in the queue, so a second add is refused at once by
    // canRegister.
    listener->setRegistered(true);
    // A listener used before may have been unpaused; it waits for its node to run.
    listener->setPaused(true);
    addEventListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority)
{
    if (!listener) {
        return;
    }
    // forceAddEventListener would read priority 0 as a scene-graph listener and file this one
    // among them with no node.
    if (fixedPriority == 0) {
        logMessage("EventDispatcher: fixed priority 0 is reserved for scene-graph listeners; '%s' not added",
            listener->getListenerID().c_str());
        return;
    }
    if (!canRegister(listener)) {
        return;
    }
    // Fixed listeners carry no node, so their current target is null and pausing by node does not
    // reach them.
    listener->setAssociatedNode(nullptr);
    listener->setFixedPriority(fixedPriority);
    listener->setRegistered(true);
    listener->setPaused(false);
    addEventListener(listener);
}

void EventDispatcher::addEventListener(EventListener* listener)
{
    // Inside a dispatch a vector being walked must not change, so the listener waits for the
    // outermost updateListeners.
    if (_inDispatch == 0) {
        forceAddEventListener(listener);
    } else {
        _toAddedListeners.push_back(listener);
    }
    // One retain per add: the slot or queue entry owns it, and moving from queue to slot keeps the
    // same reference.
    listener->retain();
}

void EventDispatcher::forceAddEventListener(EventListener* listener)
{
    const std::string& listenerID = listener->getListenerID();
    // operator[] creates an empty slot for a new id, filled just below.
    auto& slot = _listenerMap[listenerID];
    if (!slot) {
        slot = std::make_unique<EventListenerVector>();
    }
    EventListenerVector* listeners = slot.get();

    if (listener->getFixedPriority() == 0) {
        if (listeners->sceneGraphListeners.empty()) {
            listeners->sceneGraphListeners.reserve(kListenerVectorCapacity);
        }
        listeners->sceneGraphListeners.push_back(listener);
        // Appended at the end, so the vector must be re-sorted before the next walk.
        setDirty(listenerID, SCENE_GRAPH_PRIORITY);
        Node* node = listener->getAssociatedNode();
        // Recorded per node so pausing, resuming and removal by target can find it.
        associateNodeAndEventListener(node, listener);
        // The listener arrives paused; with its node already running it is resumed here, which
        // also marks the node dirty so the ranking is rebuilt.
        if (node->isRunning()) {
            resumeEventListenersForTarget(node);
        }
    } else {
        if (listeners->fixedListeners.empty()) {
            listeners->fixedListeners.reserve(kListenerVectorCapacity);
        }
        listeners->fixedListeners.push_back(listener);
        // Dirty so the next dispatch re-sorts and recounts gt0Index.
        setDirty(listenerID, FIXED_PRIORITY);
    }
}

EventDispatcher::EventListenerVector* EventDispatcher::getListeners(const std::string& listenerID) const
{
    auto it = _listenerMap.find(listenerID);
    // Null for an id that never had listeners or whose entry was dropped after its last removal.
    return it == _listenerMap.end() ? nullptr : it->second.get();
}

void EventDispatcher::associateNodeAndEventListener(Node* node, EventListener* listener)
{
    _nodeListenersMap[node].push_back(listener);
}

void EventDispatcher::dissociateNodeAndEventListener(Node* node, EventListener* listener)
{
    auto it = _nodeListenersMap.find(node);
    if (it == _nodeListenersMap.end()) {
        return;
    }
    auto& listeners = it->second;
    auto found = std::find(listeners.begin(), listeners.end(), listener);
    if (found != listeners.end()) {
        listeners.erase(found);
    }
    // An entry lives only while it has listeners, so presence in the map means the node has some;
    // visitTarget and setDirtyForNode rely on that.
    if (listeners.empty()) {
        _nodeListenersMap.erase(it);
    }
}

void EventDispatcher::unregisterListener(EventListener* listener)
{
    // The listener stays in any vector; the caller decides whether to erase it now or leave it for
    // sweepListeners.
    listener->setRegistered(false);
    if (Node* node = listener->getAssociatedNode()) {
        dissociateNodeAndEventListener(node, listener);
        listener->setAssociatedNode(nullptr);
    }
}

void EventDispatcher::dropQueuedListeners(const std::function<bool(const EventListener*)>& matches)
{
    // erase returns the next position, so the iterator advances only when nothing was removed.
    for (auto queued = _toAddedListeners.begin(); queued != _toAddedListeners.end();) {
        EventListener* listener = *queued;
        if (matches(listener)) {
            listener->setRegistered(false);
            listener->setAssociatedNode(nullptr);
            queued = _toAddedListeners.erase(queued);
            // Released after the queue entry is gone, because the release may destroy the
            // listener.
            listener->release();
        } else {
            ++queued;
        }
    }
}

void EventDispatcher::eraseListenerAt(
    EventListenerVector* owner, std::vector<EventListener*>& listeners, std::size_t index)
{
    // Read before the erase, since the release may destroy the listener.
    EventListener* listener = listeners[index];
    // Keeps the count of negative fixed priorities true without a re-sort.
    if (&listeners == &owner->fixedListeners && index < owner->gt0Index) {
        // For fixed priorities -2, -1, 3 with gt0Index 2, erasing index 0 leaves -1, 3 with
        // gt0Index 1.
        --owner->gt0Index;
    }
    listeners.erase(listeners.begin() + static_cast<std::ptrdiff_t>(index));
    listener->release();
}

bool EventDispatcher::removeListenerInVector(
    std::vector<EventListener*>& listeners, EventListenerVector* owner, EventListener* listener)
{
    auto found = std::find(listeners.begin(), listeners.end(), listener);
    if (found == listeners.end()) {
        return false;
    }
    // Unregistered in both cases, so a walk still in progress skips the listener through isLive.
    unregisterListener(listener);
    if (_inDispatch == 0) {
        eraseListenerAt(owner, listeners, static_cast<std::size_t>(found - listeners.begin()));
    } else {
        // Inside a dispatch the slot stays so the walk's positions hold; sweepListeners erases it
        // later.
        _pendingSweepIDs.insert(listener->getListenerID());
    }
    return true;
}

void EventDispatcher::removeEventListener(EventListener* listener)
{
    if (!listener) {
        return;
    }
    // A listener lives under one id, so the search ends at the first vector that held it.
    for (auto it = _listenerMap.begin(); it != _listenerMap.end(); ++it) {
        // The map's key, not the listener's id: the removal may release the listener.
        const std::string& listenerID = it->first;
        EventListenerVector* listeners = it->second.get();
        DirtyFlag flag = NONE;
        if (removeListenerInVector(listeners->sceneGraphListeners, listeners, listener)) {
            flag = SCENE_GRAPH_PRIORITY;
        } else if (removeListenerInVector(listeners->fixedListeners, listeners, listener)) {
            flag = FIXED_PRIORITY;
        }
        if (flag == NONE) {
            continue;
        }
        setDirty(listenerID, flag);
        // Outside a dispatch an emptied vector is dropped; during one the unregistered slot keeps
        // it non-empty until the sweep.
        if (listeners->empty()) {
            // The flag entry goes first, since listenerID refers to the key erased next.
            _priorityDirtyFlagMap.erase(listenerID);
            _listenerMap.erase(it);
        }
        return;
    }

    // Found in no vector: it may still wait in the add queue, which owns its reference.
    auto queued = std::find(_toAddedListeners.begin(), _toAddedListeners.end(), listener);
    if (queued != _toAddedListeners.end()) {
        _toAddedListeners.erase(queued);
        listener->setRegistered(false);
        listener->release();
    }
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive)
{
    if (!target) {
        return;
    }
    // The node's rank and dirty mark go along with its listeners.
    _nodePriorityMap.erase(target);
    _dirtyNodes.erase(target);

    auto it = _nodeListenersMap.find(target);
    if (it != _nodeListenersMap.end()) {
        // A copy: each removal dissociates a listener and may erase this node's entry,
        // invalidating the list being walked.
        const std::vector<EventListener*> listeners = it->second;
        for (EventListener* listener : listeners) {
            removeEventListener(listener);
        }
    }

    // Listeners added for this node during the current dispatch are still queued and leave with
    // it.
    dropQueuedListeners(
        [target](const EventListener* listener) { return listener->getAssociatedNode() == target; });

    if (recursive) {
        for (Node* child : target->getChildren()) {
            removeEventListenersForTarget(child, true);
        }
    }
}

void EventDispatcher::removeEventListenersForListenerID(const std::string& listenerIDRef)
{
    // The reference may point into a listener that this call releases.
    const std::string listenerID = listenerIDRef;
    auto it = _listenerMap.find(listenerID);
    if (it != _listenerMap.end()) {
        EventListenerVector* listeners = it->second.get();
        for (auto* vector : { &listeners->sceneGraphListeners, &listeners->fixedListeners }) {
            // i advances only past kept slots, because erasing shifts the next listener into
            // position i.
            for (std::size_t i = 0; i < vector->size();) {
                unregisterListener((*vector)[i]);
                if (_inDispatch == 0) {
                    eraseListenerAt(listeners, *vector, i);
                } else {
                    ++i;
                }
            }
        }
        // During a dispatch the entry stays and the id is marked, so sweepListeners erases the
        // unregistered slots later.
        if (_inDispatch == 0) {
            _priorityDirtyFlagMap.erase(listenerID);
            _listenerMap.erase(it);
        } else {
            _pendingSweepIDs.insert(listenerID);
        }
    }

    // Compares against the local copy, which stays valid while queued listeners are released.
    dropQueuedListeners(
        [&listenerID](const EventListener* listener) { return listener->getListenerID() == listenerID; });
}

void EventDispatcher::removeAllEventListeners()
{
    // Stays true only if no internal custom id has listeners, so clearing the map cannot take
    // those with it.
    bool cleanMap = true;
    // Ids are collected first because each removal may erase its map entry during the walk.
    std::vector<std::string> ids;
    ids.reserve(_listenerMap.size());
    for (const auto& entry : _listenerMap) {
        if (_internalCustomListenerIDs.count(entry.first) != 0) {
            cleanMap = false;
        } else {
            ids.push_back(entry.first);
        }
    }
    for (const std::string& id : ids) {
        removeEventListenersForListenerID(id);
    }
    // During a dispatch entries must stay for the sweep; outside one the map is cleared and
    // rehash(8) asks for a small bucket table again.
    if (cleanMap && _inDispatch == 0) {
        _listenerMap.clear();
        _listenerMap.rehash(8);
    }
}

void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive)
{
    setPausedForTarget(target, true, recursive);
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive)
{
    setPausedForTarget(target, false, recursive);
}

// Both filed and queued listeners of the node change, so a listener added during a dispatch gets
// the state it would have had.
void EventDispatcher::setPausedForTarget(Node* target, bool paused, bool recursive)
{
    if (!target) {
        return;
    }
    auto it = _nodeListenersMap.find(target);
    if (it != _nodeListenersMap.end()) {
        for (EventListener* listener : it->second) {
            listener->setPaused(paused);
        }
    }
    for (EventListener* listener : _toAddedListeners) {
        if (listener->getAssociatedNode() == target) {
            listener->setPaused(paused);
        }
    }
    // Resumed listeners take their place in the scene graph again.
    if (!paused) {
        setDirtyForNode(target);
    }
    // recursive widens only the pause state; the dirty marking above already reaches every
    // descendant.
    if (recursive) {
        for (Node* child : target->getChildren()) {
            setPausedForTarget(child, paused, true);
        }
    }
}

void EventDispatcher::setDirtyForNode(Node* node)
{
    if (!node) {
        return;
    }
    // Only nodes with listeners are recorded, but every descendant is visited, since a child may
    // have listeners when its parent has none.
    if (_nodeListenersMap.count(node) != 0) {
        _dirtyNodes.insert(node);
    }
    for (Node* child : node->getChildren()) {
        setDirtyForNode(child);
    }
}

void EventDispatcher::setDirty(const std::string& listenerID, DirtyFlag flag)
{
    // Flags are OR-ed in, so a fixed and a scene-graph change before the next dispatch are both
    // handled by one sort.
    _priorityDirtyFlagMap[listenerID] |= flag;
}

void EventDispatcher::updateDirtyFlagForSceneGraph()
{
    // Node changes become scene-graph dirty flags on every id their listeners use.
    for (Node* node : _dirtyNodes) {
        auto it = _nodeListenersMap.find(node);
        // A node that lost all its listeners since being marked has nothing to re-sort.
        if (it == _nodeListenersMap.end()) {
            continue;
        }
        for (EventListener* listener : it->second) {
            setDirty(listener->getListenerID(), SCENE_GRAPH_PRIORITY);
        }
    }
    _dirtyNodes.clear();
}

void EventDispatcher::sortEventListeners(const std::string& listenerID)
{
    auto flagIt = _priorityDirtyFlagMap.find(listenerID);
    if (flagIt == _priorityDirtyFlagMap.end() || flagIt->second == NONE) {
        return;
    }
    EventListenerVector* listeners = getListeners(listenerID);
    // An outer walk over these listeners is in progress: keep its order.
    if (listeners && listeners->walkDepth > 0) {
        return;
    }
    // The flag is cleared before sorting; a scene-graph sort that cannot run puts its bit back
    // below.
    const uint32_t flag = flagIt->second;
    flagIt->second = NONE;
    // No vector under this id: the cleared flag was all that was left.
    if (!listeners) {
        return;
    }
    if (flag & FIXED_PRIORITY) {
        sortEventListenersOfFixedPriority(listeners);
    }
    if (flag & SCENE_GRAPH_PRIORITY) {
        // The ranking comes from the running scene; without one there is no tree to rank nodes by.
        Director* director = Director::existingInstance();
        Scene* runningScene = director ? director->getRunningScene() : nullptr;
        if (runningScene) {
            sortEventListenersOfSceneGraphPriority(listeners, runningScene);
        } else {
            // Only the scene-graph bit returns, as the fixed sort is done; the next dispatch tries
            // again.
            flagIt->second = SCENE_GRAPH_PRIORITY;
        }
    }
}

namespace {

// A stable insertion sort. The lists are short and mostly in order already,
// and unlike std::stable_sort it takes no buffer from the heap.
template <typename Less> void sortInPlaceStably(std::vector<EventListener*>& list, Less less)
{
    // By fixed priority, 3, -1, 2 becomes -1, 2, 3; equal priorities keep the order they were
    // added in.
    for (std::size_t i = 1; i < list.size(); ++i) {
        EventListener* item = list[i];
        std::size_t j = i;
        // A strict less stops the shift at an equal item, which keeps the sort stable.
        for (; j > 0 && less(item, list[j - 1]); --j) {
            list[j] = list[j - 1];
        }
        list[j] = item;
    }
}

} // namespace

void EventDispatcher::sortEventListenersOfFixedPriority(EventListenerVector* listeners)
{
    auto& fixed = listeners->fixedListeners;
    // Ascending: negative priorities come first and run before scene-graph listeners, positive
    // ones after.
    sortInPlaceStably(fixed, [](const EventListener* a, const EventListener* b) {
        return a->getFixedPriority() < b->getFixedPriority();
    });
    // The count of negatives, which is also the index of the first positive since 0 is refused: 5,
    // -3, -1, 2 sorts to -3, -1, 2, 5 with gt0Index 2.
    listeners->gt0Index = static_cast<std::size_t>(std::count_if(fixed.begin(), fixed.end(),
        [](const EventListener* listener) { return listener->getFixedPriority() < 0; }));
}

void EventDispatcher::sortEventListenersOfSceneGraphPriority(EventListenerVector* listeners, Node* rootNode)
{
    auto& sceneGraph = listeners->sceneGraphListeners;
    if (sceneGraph.empty()) {
        return;
    }
    // The ranking is rebuilt from the whole tree on each scene-graph sort, so it matches the
    // current scene.
    _nodePriorityIndex = 0;
    _nodePriorityMap.clear();
    visitTarget(rootNode, true);

    // Nodes not reached from the root rank 0, below each visited node, whose ranks start at 1.
    auto priorityOf = [this](const EventListener* listener) {
        auto it = _nodePriorityMap.find(listener->getAssociatedNode());
        return it == _nodePriorityMap.end() ? 0 : it->second;
    };
    // Higher rank first: the node visited last is offered the event first, so ranks A=1, R=2, B=3
    // give B, R, A.
    sortInPlaceStably(sceneGraph, [&priorityOf](const EventListener* a, const EventListener* b) {
        return priorityOf(a) > priorityOf(b);
    });
}

void EventDispatcher::visitTarget(Node* node, bool isRootNode)
{
    const auto& children = node->getChildren();
    const std::size_t count = children.size();
    const bool hasListeners = _nodeListenersMap.count(node) != 0;

    // Order: the leading run of children with negative local z, then the node, then the rest; a
    // negative child after a non-negative one falls in the second loop.
    if (count > 0) {
        std::size_t i = 0;
        for (; i < count; ++i) {
            Node* child = children.at(i);
            if (child && child->getLocalZOrder() < 0) {
                visitTarget(child, false);
            } else {
                break;
            }
        }
        if (hasListeners) {
            // Nodes with listeners are grouped by global z; within a group they keep visit order.
            _globalZOrderNodeMap[node->getGlobalZOrder()].push_back(node);
        }
        for (; i < count; ++i) {
            if (Node* child = children.at(i)) {
                visitTarget(child, false);
            }
        }
    } else if (hasListeners) {
        _globalZOrderNodeMap[node->getGlobalZOrder()].push_back(node);
    }

    // Only the top call numbers nodes, after the whole tree is grouped: groups in map order, ranks
    // counting up from 1. Root R with children A (z -1) and B (z 1), one global z, gives A=1, R=2,
    // B=3.
    if (isRootNode) {
        for (const auto& entry : _globalZOrderNodeMap) {
            for (Node* filed : entry.second) {
                _nodePriorityMap[filed] = ++_nodePriorityIndex;
            }
        }
        // Cleared so the next sort starts with empty groups.
        _globalZOrderNodeMap.clear();
    }
}

void EventDispatcher::dispatchEventToListeners(
    EventListenerVector* listeners, const std::function<bool(EventListener*)>& onEvent)
{
    // While counted, sortEventListeners and sweepListeners leave this vector alone, so positions
    // stay fixed for the walk.
    ScopedCount walking(listeners->walkDepth);
    const auto& fixed = listeners->fixedListeners;
    const auto& sceneGraph = listeners->sceneGraphListeners;

    // Negative fixed priorities fill the first gt0Index slots; min keeps that boundary within the
    // list.
    const std::size_t negativeCount = std::min(listeners->gt0Index, fixed.size());
    // Each stage returns once a listener stops the event, so later stages do not see it.
    if (deliverInRange(fixed, 0, negativeCount, onEvent)) {
        return;
    }
    if (deliverInRange(sceneGraph, 0, sceneGraph.size(), onEvent)) {
        return;
    }
    deliverInRange(fixed, negativeCount, fixed.size(), onEvent);
}

void EventDispatcher::dispatchEvent(Event* event)
{
    if (!_isEnabled || !event) {
        return;
    }
    // First, so this dispatch's sort sees node changes made since the last one.
    updateDirtyFlagForSceneGraph();
    // Held for the rest of the call, including updateListeners, where a count of 1 means the
    // outermost dispatch.
    ScopedCount dispatching(_inDispatch);

    if (event->getType() == Event::Type::TOUCH) {
        dispatchTouchEvent(static_cast<EventTouch*>(event));
        return;
    }

    const std::string& listenerID = getListenerID(event);
    sortEventListeners(listenerID);
    if (EventListenerVector* listeners = getListeners(listenerID)) {
        auto onEvent = [event](EventListener* listener) {
            // Scene-graph listeners see their node; fixed listeners see null.
            event->setCurrentTarget(listener->getAssociatedNode());
            if (const auto& callback = listener->getCallback()) {
                callback(event);
            }
            // With no callback the listener is passed over; only the stop flag ends the walk.
            return event->isStopped();
        };
        dispatchEventToListeners(listeners, onEvent);
    }
    // Runs even when the id has no listeners, so queued adds and deferred removals are still
    // handled.
    updateListeners(event);
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData)
{
    // Events are kept per nesting depth and reused: a listener's custom dispatch runs at depth 1
    // and takes _customEvents[1], leaving the outer event at [0] untouched.
    if (_customEventDepth == _customEvents.size()) {
        _customEvents.push_back(std::make_unique<EventCustom>(eventName));
    }
    EventCustom& event = *_customEvents[_customEventDepth];
    // Every field is reset, as a reused event still holds the previous dispatch's name, data, stop
    // flag and target.
    event._eventName.assign(eventName);
    event._userData = userData;
    event._isStopped = false;
    event._currentTarget = nullptr;
    // A listener may dispatch another custom event: that one takes the next depth's event.
    struct Depth {
        std::size_t& depth;
        explicit Depth(std::size_t& d)
            : depth(d)
        {
            ++depth;
        }
        ~Depth() { --depth; }
    } depth(_customEventDepth);
    dispatchEvent(&event);
}

void EventDispatcher::dispatchTouchEvent(EventTouch* event)
{
    // Both touch ids are sorted before either is walked.
    sortEventListeners(EventListenerTouchOneByOne::LISTENER_ID);
    sortEventListeners(EventListenerTouchAllAtOnce::LISTENER_ID);
    EventListenerVector* oneByOne = getListeners(EventListenerTouchOneByOne::LISTENER_ID);
    EventListenerVector* allAtOnce = getListeners(EventListenerTouchAllAtOnce::LISTENER_ID);
    if (!oneByOne && !allAtOnce) {
        return;
    }

    // Swallowed touches need removing only when all-at-once listeners will get the rest.
    const bool needsMutableSet = oneByOne && allAtOnce;
    // A listener may replace the event's touches: walk a copy.
    const std::vector<Touch*> originalTouches = event->getTouches();
    std::vector<Touch*> mutableTouches = originalTouches;
    const EventTouch::EventCode code = event->getEventCode();

    if (oneByOne) {
        // Each touch gets its own walk over the one-by-one listeners, so each can be claimed or
        // swallowed separately.
        for (Touch* touch : originalTouches) {
            auto onTouchEvent = [&](EventListener* base) {
                auto* listener = static_cast<EventListenerTouchOneByOne*>(base);
                if (!listener->isRegistered()) {
                    return false;
                }
                event->setCurrentTarget(listener->getAssociatedNode());

                bool isClaimed = false;
                auto& claimed = listener->_claimedTouches;
                // At BEGAN the touch is claimed when onTouchBegan returns true; only claimed
                // touches reach that listener's later callbacks.
                if (code == EventTouch::EventCode::BEGAN) {
                    if (listener->onTouchBegan) {
                        isClaimed = listener->onTouchBegan(touch, event);
                        // Not recorded if the callback removed the listener.
                        if (isClaimed && listener->isRegistered()) {
                            claimed.push_back(touch);
                        }
                    }
                } else if (std::find(claimed.begin(), claimed.end(), touch) != claimed.end()) {
                    // Later phases go only to listeners that claimed this touch, and count as
                    // claimed for swallowing.
                    isClaimed = true;
                    switch (code) {
                    case EventTouch::EventCode::MOVED:
                        if (listener->onTouchMoved) {
                            listener->onTouchMoved(touch, event);
                        }
                        break;
                    case EventTouch::EventCode::ENDED:
                        if (listener->onTouchEnded) {
                            listener->onTouchEnded(touch, event);
                        }
                        break;
                    case EventTouch::EventCode::CANCELLED:
                        if (listener->onTouchCancelled) {
                            listener->onTouchCancelled(touch, event);
                        }
                        break;
                    case EventTouch::EventCode::BEGAN:
                        break;
                    }
                    // ENDED and CANCELLED end the claim; a MOVED touch stays claimed.
                    if (code != EventTouch::EventCode::MOVED && listener->isRegistered()) {
                        // The callback may have changed the list: look again.
                        auto found = std::find(claimed.begin(), claimed.end(), touch);
                        if (found != claimed.end()) {
                            claimed.erase(found);
                        }
                    }
                }

                // A stop ends this touch's walk; the check after the walk then ends the whole
                // dispatch.
                if (event->isStopped()) {
                    return true;
                }
                // A swallowing listener that holds the touch ends its walk, so listeners after it
                // do not see the touch, nor, with both kinds present, all-at-once listeners.
                if (isClaimed && listener->isRegistered() && listener->isSwallowTouches()) {
                    if (needsMutableSet) {
                        auto found = std::find(mutableTouches.begin(), mutableTouches.end(), touch);
                        if (found != mutableTouches.end()) {
                            mutableTouches.erase(found);
                        }
                    }
                    return true;
                }
                return false;
            };
            dispatchEventToListeners(oneByOne, onTouchEvent);
            // Later touches and all-at-once listeners are skipped, but deferred removals and adds
            // are still processed.
            if (event->isStopped()) {
                updateListeners(event);
                return;
            }
        }
    }

    // Runs only if some touch was not swallowed; handlers get the remaining set, not the event's
    // own list.
    if (allAtOnce && !mutableTouches.empty()) {
        auto onTouchesEvent = [&](EventListener* base) {
            auto* listener = static_cast<EventListenerTouchAllAtOnce*>(base);
            if (!listener->isRegistered()) {
                return false;
            }
            event->setCurrentTarget(listener->getAssociatedNode());
            // Chosen by event code; an unset handler calls nothing.
            const std::function<void(const std::vector<Touch*>&, Event*)>* handler = nullptr;
            switch (code) {
            case EventTouch::EventCode::BEGAN:
                handler = &listener->onTouchesBegan;
                break;
            case EventTouch::EventCode::MOVED:
                handler = &listener->onTouchesMoved;
                break;
            case EventTouch::EventCode::ENDED:
                handler = &listener->onTouchesEnded;
                break;
            case EventTouch::EventCode::CANCELLED:
                handler = &listener->onTouchesCancelled;
                break;
            }
            if (handler && *handler) {
                (*handler)(mutableTouches, event);
            }
            return event->isStopped();
        };
        dispatchEventToListeners(allAtOnce, onTouchesEvent);
    }
    updateListeners(event);
}

void EventDispatcher::sweepListeners(const std::string& listenerID)
{
    // Only ids marked by a deferred removal have work to do.
    auto pending = _pendingSweepIDs.find(listenerID);
    if (pending == _pendingSweepIDs.end()) {
        return;
    }
    auto it = _listenerMap.find(listenerID);
    if (it == _listenerMap.end()) {
        _pendingSweepIDs.erase(pending);
        return;
    }
    EventListenerVector* listeners = it->second.get();
    // A walk over this vector is still up the stack; the mark stays for a later sweep.
    if (listeners->walkDepth > 0) {
        return;
    }
    for (auto* vector : { &listeners->sceneGraphListeners, &listeners->fixedListeners }) {
        // Unregistered slots are those removed during a dispatch; i advances only past kept ones,
        // since erasing shifts the next slot into i.
        for (std::size_t i = 0; i < vector->size();) {
            if ((*vector)[i]->isRegistered()) {
                ++i;
            } else {
                eraseListenerAt(listeners, *vector, i);
            }
        }
    }
    if (listeners->empty()) {
        // An outer touch dispatch may still hold the vector: only the outermost drops it.
        if (_inDispatch > 1) {
            // The mark stays, so the outermost updateListeners sweeps this id again and drops the
            // entry then.
            return;
        }
        _priorityDirtyFlagMap.erase(listenerID);
        _listenerMap.erase(it);
    }
    _pendingSweepIDs.erase(listenerID);
}

// Run before a queued listener is filed: one removed and added again in one dispatch still has its
// old slot, which a sweep keeps since it reads as registered again; erasing it releases that
// slot's reference and avoids a second entry.
void EventDispatcher::eraseStaleSlot(EventListener* listener)
{
    EventListenerVector* listeners = getListeners(listener->getListenerID());
    if (!listeners) {
        return;
    }
    for (auto* vector : { &listeners->sceneGraphListeners, &listeners->fixedListeners }) {
        auto found = std::find(vector->begin(), vector->end(), listener);
        if (found != vector->end()) {
            eraseListenerAt(listeners, *vector, static_cast<std::size_t>(found - vector->begin()));
            return;
        }
    }
}

void EventDispatcher::updateListeners(Event* event)
{
    // This event's ids are swept even in a nested call, once no walk over them remains.
    if (event->getType() == Event::Type::TOUCH) {
        sweepListeners(EventListenerTouchOneByOne::LISTENER_ID);
        sweepListeners(EventListenerTouchAllAtOnce::LISTENER_ID);
    } else {
        sweepListeners(getListenerID(event));
    }

    // Nested call: other ids may still be walked and the queue must wait, so only the outermost
    // call, where the count is 1, goes on.
    if (_inDispatch > 1) {
        return;
    }

    // Outermost dispatch: no walk is running any more.
    if (!_pendingSweepIDs.empty()) {
        // A copy: releasing a listener may remove others.
        const std::set<std::string> pending = _pendingSweepIDs;
        for (const std::string& listenerID : pending) {
            sweepListeners(listenerID);
        }
    }
    if (!_toAddedListeners.empty()) {
        // Queued listeners are filed in the order they were added; their reference moves from
        // queue to slot unchanged.
        for (std::size_t i = 0; i < _toAddedListeners.size(); ++i) {
            EventListener* listener = _toAddedListeners[i];
            eraseStaleSlot(listener);
            forceAddEventListener(listener);
        }
        _toAddedListeners.clear();
    }
}

} // namespace engine
