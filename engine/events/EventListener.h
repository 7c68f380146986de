#pragma once

#include "engine/foundation/Ref.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class Event;
class Node;

// Base of the listener kinds. A listener is created autoreleased, not
// registered and paused; EventDispatcher retains it while it holds it and
// writes the registration fields (registered, priority, node, paused).
class EventListener : public Ref {
public:
    enum class Type : int32_t {
        TOUCH_ONE_BY_ONE = 1,
        TOUCH_ALL_AT_ONCE = 2,
        KEYBOARD = 3,
        JOYSTICK = 4,
        MOUSE = 5,
        ACCELERATION = 6,
        CUSTOM = 8,
    };

    ~EventListener() override;

    // Whether the listener has what it needs to receive events; the dispatcher
    // refuses a listener for which this is false. The base answers whether
    // the internal callback is set.
    virtual bool checkAvailable() = 0;
    // A new autoreleased, unregistered listener of the same kind and id with
    // copies of the user callbacks.
    virtual EventListener* clone() = 0;

    // A disabled listener is skipped; enabled by default.
    void setEnabled(bool enabled) { _isEnabled = enabled; }
    bool isEnabled() const { return _isEnabled; }

    Type getType() const { return _type; }
    const std::string& getListenerID() const { return _listenerID; }
    bool isRegistered() const { return _isRegistered; }
    bool isPaused() const { return _paused; }
    // 0 for scene-graph listeners.
    int getFixedPriority() const { return _fixedPriority; }
    // The node of a scene-graph listener (not retained); null otherwise.
    Node* getAssociatedNode() const { return _node; }

protected:
    EventListener();
    // Stores the three; not registered, paused, enabled. Always true.
    bool init(Type type, const std::string& listenerID, std::function<void(Event*)> callback);

    // Runs the kind's internal callback; the touch kinds have none.
    std::function<void(Event*)> _onEvent;

private:
    friend class EventDispatcher;
    void setRegistered(bool registered) { _isRegistered = registered; }
    void setPaused(bool paused) { _paused = paused; }
    void setFixedPriority(int priority) { _fixedPriority = priority; }
    void setAssociatedNode(Node* node) { _node = node; }
    const std::function<void(Event*)>& getCallback() const { return _onEvent; }

    Type _type = Type::CUSTOM;
    std::string _listenerID;
    bool _isRegistered = false;
    int32_t _fixedPriority = 0;
    Node* _node = nullptr;
    bool _paused = true;
    bool _isEnabled = true;
};

} // namespace engine
