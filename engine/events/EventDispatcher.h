#pragma once

#include "engine/foundation/Ref.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Event;
class EventCustom;
class EventListener;
class EventTouch;
class Node;

// Delivers every event synchronously to the listeners that want it, in this
// order: fixed priority < 0 (lowest first), scene-graph listeners (front-most
// node first), fixed priority > 0 (lowest first). Equal priorities keep the
// order in which the listeners were added.
//
// Callbacks may add listeners (they receive nothing until the outermost
// dispatch ends), remove listeners (skipped at once, released after the
// walk), pause or resume nodes, and dispatch further events, which are
// delivered completely before the outer dispatch goes on. A listener list is
// never re-sorted or swept while a walk over it is in progress.
//
// The dispatcher retains every listener it holds. Nodes are not retained: a
// node removes its listeners (removeEventListenersForTarget) when it goes.
// Created disabled; the director enables it once it has a view. Main thread only.
class EventDispatcher : public Ref {
public:
    static const std::string FOCUS_LISTENER_ID;

    EventDispatcher();
    // Releases every listener still held, queued ones included.
    ~EventDispatcher() override;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Both refuse a listener whose checkAvailable() is false, a listener that
    // is already registered, and (with a log line) a null node or priority 0.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);

    // A listener the dispatcher does not hold is ignored.
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    void removeEventListenersForListenerID(const std::string& listenerID);
    // Keeps the listeners of the internal ids ("event_come_to_foreground",
    // "event_come_to_background", "event_renderer_recreated").
    void removeAllEventListeners();

    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);
    // Scene-graph listeners of the node and its descendants are re-sorted
    // before their next dispatch.
    void setDirtyForNode(Node* node);

    // While disabled every dispatch returns at once and the event is lost.
    void setEnabled(bool enabled) { _isEnabled = enabled; }
    bool isEnabled() const { return _isEnabled; }

    void dispatchEvent(Event* event);
    // Dispatches an EventCustom with the name; the user data stays the caller's.
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    // The id a listener must have to receive the event (empty for touches).
    static const std::string& getListenerID(Event* event);

private:
    enum DirtyFlag : uint32_t {
        NONE = 0,
        FIXED_PRIORITY = 1,
        SCENE_GRAPH_PRIORITY = 2,
        ALL = FIXED_PRIORITY | SCENE_GRAPH_PRIORITY,
    };

    // The listeners of one id.
    struct EventListenerVector {
        std::vector<EventListener*> fixedListeners;
        std::vector<EventListener*> sceneGraphListeners;
        // Number of fixed listeners with a negative priority.
        std::size_t gt0Index = 0;
        // Walks over these listeners now in progress (nested dispatches).
        int walkDepth = 0;

        bool empty() const { return fixedListeners.empty() && sceneGraphListeners.empty(); }
    };

    void addEventListener(EventListener* listener);
    void forceAddEventListener(EventListener* listener);
    EventListenerVector* getListeners(const std::string& listenerID) const;

    void dispatchTouchEvent(EventTouch* event);
    // Calls onEvent for each live listener in order until it returns true.
    void dispatchEventToListeners(
        EventListenerVector* listeners, const std::function<bool(EventListener*)>& onEvent);
    void updateListeners(Event* event);
    // Drops the unregistered listeners of a pending id unless a walk over them
    // runs; the outermost dispatch also drops the id once it has no listeners.
    void sweepListeners(const std::string& listenerID);
    void updateDirtyFlagForSceneGraph();

    void setDirty(const std::string& listenerID, DirtyFlag flag);
    void sortEventListeners(const std::string& listenerID);
    void sortEventListenersOfFixedPriority(EventListenerVector* listeners);
    void sortEventListenersOfSceneGraphPriority(EventListenerVector* listeners, Node* rootNode);
    void visitTarget(Node* node, bool isRootNode);

    // Unregisters the listener where it is found in the vector; erased and
    // released at once outside a dispatch, later otherwise.
    bool removeListenerInVector(
        std::vector<EventListener*>& listeners, EventListenerVector* owner, EventListener* listener);
    void eraseListenerAt(
        EventListenerVector* owner, std::vector<EventListener*>& listeners, std::size_t index);
    // Drops the slot a listener removed and re-added during a dispatch still
    // holds: being registered again, the sweep kept it.
    void eraseStaleSlot(EventListener* listener);
    // Clears the registered flag and the node association.
    void unregisterListener(EventListener* listener);
    // Unregisters and releases the queued listeners that match.
    void dropQueuedListeners(const std::function<bool(const EventListener*)>& matches);
    void setPausedForTarget(Node* target, bool paused, bool recursive);
    void associateNodeAndEventListener(Node* node, EventListener* listener);
    void dissociateNodeAndEventListener(Node* node, EventListener* listener);
    void releaseAllListeners();

    std::unordered_map<std::string, std::unique_ptr<EventListenerVector>> _listenerMap;
    std::unordered_map<std::string, uint32_t> _priorityDirtyFlagMap;
    std::unordered_map<Node*, std::vector<EventListener*>> _nodeListenersMap;
    std::unordered_map<Node*, int> _nodePriorityMap;
    // Scratch space of the priority computation, empty between sorts.
    std::map<float, std::vector<Node*>> _globalZOrderNodeMap;
    std::vector<EventListener*> _toAddedListeners;
    std::set<Node*> _dirtyNodes;
    // Ids with listeners removed during a dispatch, waiting for their sweep.
    std::set<std::string> _pendingSweepIDs;
    int _inDispatch = 0;
    bool _isEnabled = false;
    int _nodePriorityIndex = 0;
    // The events of dispatchCustomEvent, one per nesting depth, kept so that
    // naming one for a dispatch reuses its buffer.
    std::vector<std::unique_ptr<EventCustom>> _customEvents;
    std::size_t _customEventDepth = 0;
    std::set<std::string> _internalCustomListenerIDs;
};

} // namespace engine
