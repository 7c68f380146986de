#pragma once

#include "engine/foundation/Ref.h"

#include <cstdint>

namespace engine {

class Node;

// Base of every event record. Events are built on the producer's stack, handed
// to EventDispatcher::dispatchEvent and destroyed when the dispatch returns;
// nothing queues them.
class Event : public Ref {
public:
    enum class Type : int32_t {
        TOUCH = 0,
        KEYBOARD = 1,
        ACCELERATION = 2,
        MOUSE = 3,
        JOYSTICK = 4,
        FOCUS = 5,
        CUSTOM = 6,
    };

    ~Event() override;

    Type getType() const { return _type; }

    // A listener calls this to keep the event from the listeners after it.
    void stopPropagation() { _isStopped = true; }
    bool isStopped() const { return _isStopped; }

    // The node of the listener being called; null for fixed-priority listeners.
    Node* getCurrentTarget() const { return _currentTarget; }

protected:
    explicit Event(Type type);

private:
    friend class EventDispatcher;
    void setCurrentTarget(Node* target) { _currentTarget = target; }

    Type _type;
    bool _isStopped = false;
    Node* _currentTarget = nullptr;
};

} // namespace engine
