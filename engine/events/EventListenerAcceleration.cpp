/*
 * Wraps a callback taking an Acceleration into the generic event callback.
 */
#include "engine/events/EventListenerAcceleration.h"

#include "engine/events/EventAcceleration.h"

#include <new>

namespace engine {

const std::string EventListenerAcceleration::LISTENER_ID = "__cc_acceleration";

EventListenerAcceleration* EventListenerAcceleration::create(
    const std::function<void(Acceleration*, Event*)>& callback)
{
    auto* listener = new (std::nothrow) EventListenerAcceleration();
    if (listener && listener->init(callback)) {
        listener->autorelease();
        return listener;
    }
    delete listener;
    return nullptr;
}

// The lambda captures this and reads the member at event time. The user callback may therefore be
// empty, and the listener then receives events but does nothing.
bool EventListenerAcceleration::init(const std::function<void(Acceleration*, Event*)>& callback)
{
    _onAccelerationEvent = callback;
    auto listenerCallback = [this](Event* event) {
        // The dispatcher gives this listener only events with its id, so the static cast assumes
        // an acceleration event.
        auto* accEvent = static_cast<EventAcceleration*>(event);
        if (_onAccelerationEvent) {
            // A local copy is passed by pointer, so the pointer is valid only during the call.
            Acceleration acc = accEvent->getAcceleration();
            _onAccelerationEvent(&acc, event);
        }
    };
    return EventListener::init(Type::ACCELERATION, LISTENER_ID, listenerCallback);
}

// Unlike the custom listener, this one is accepted even when the callback is empty.
bool EventListenerAcceleration::checkAvailable()
{
    return true;
}

EventListenerAcceleration* EventListenerAcceleration::clone()
{
    return create(_onAccelerationEvent);
}

} // namespace engine
