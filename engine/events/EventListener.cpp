/*
 * Provides the common listener setup and the base availability test.
 */
#include "engine/events/EventListener.h"

#include <utility>

namespace engine {

EventListener::EventListener() = default;

EventListener::~EventListener() = default;

// Resets the registration state as well as storing the id and callback, so a listener starts
// unregistered and paused.
bool EventListener::init(Type type, const std::string& listenerID, std::function<void(Event*)> callback)
{
    _onEvent = std::move(callback);
    _type = type;
    _listenerID = listenerID;
    _isRegistered = false;
    _paused = true;
    _isEnabled = true;
    return true;
}

// The touch kinds store no internal callback, so this test is false for them.
bool EventListener::checkAvailable()
{
    return _onEvent != nullptr;
}

} // namespace engine
