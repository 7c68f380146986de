/*
 * Makes a listener whose id is the custom event name.
 */
#include "engine/events/EventListenerCustom.h"

#include "engine/events/EventCustom.h"

#include <new>

namespace engine {

EventListenerCustom* EventListenerCustom::create(
    const std::string& eventName, const std::function<void(EventCustom*)>& callback)
{
    auto* listener = new (std::nothrow) EventListenerCustom();
    if (listener && listener->init(eventName, callback)) {
        listener->autorelease();
        return listener;
    }
    delete listener;
    return nullptr;
}

bool EventListenerCustom::init(
    const std::string& eventName, const std::function<void(EventCustom*)>& callback)
{
    // The lambda reads the member when an event arrives, not when it is built.
    _onCustomEvent = callback;
    auto listenerCallback = [this](Event* event) {
        if (_onCustomEvent) {
            // The event is cast because only events matching this name reach the listener.
            _onCustomEvent(static_cast<EventCustom*>(event));
        }
    };
    return EventListener::init(Type::CUSTOM, eventName, listenerCallback);
}

// Both checks must hold, so a listener created with an empty callback is refused when it is added.
bool EventListenerCustom::checkAvailable()
{
    return EventListener::checkAvailable() && _onCustomEvent != nullptr;
}

EventListenerCustom* EventListenerCustom::clone()
{
    // The copy keeps the same name, so it receives the same events.
    return create(getListenerID(), _onCustomEvent);
}

} // namespace engine
