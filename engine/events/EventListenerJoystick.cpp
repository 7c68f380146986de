/*
 * Routes gamepad events to one of three user callbacks, which are assigned after create().
 */
#include "engine/events/EventListenerJoystick.h"

#include <new>

namespace engine {

const std::string EventListenerJoystick::LISTENER_ID = "__cc_joystick";

EventListenerJoystick* EventListenerJoystick::create()
{
    auto* listener = new (std::nothrow) EventListenerJoystick();
    if (listener && listener->init()) {
        listener->autorelease();
        return listener;
    }
    delete listener;
    return nullptr;
}

bool EventListenerJoystick::init()
{
    // The callbacks are read at event time, so assigning them after create() still takes effect.
    auto callback = [this](Event* event) {
        auto* joystickEvent = static_cast<EventJoystick*>(event);
        const int pad = joystickEvent->getPad();
        // Axis events go to onAxis whatever their pressed flag. Only button events are split by
        // isPressed.
        if (joystickEvent->getKind() == EventJoystick::Kind::AXIS) {
            if (onAxis) {
                onAxis(joystickEvent->getAxe(), pad, event);
            }
        } else if (joystickEvent->isPressed()) {
            if (onButtonPressed) {
                onButtonPressed(joystickEvent->getButton(), pad, event);
            }
        } else if (onButtonReleased) {
            onButtonReleased(joystickEvent->getButton(), pad, event);
        }
    };
    return EventListener::init(Type::JOYSTICK, LISTENER_ID, callback);
}

bool EventListenerJoystick::checkAvailable()
{
    // A listener with no callback set is refused by the dispatcher.
    return onButtonPressed != nullptr || onButtonReleased != nullptr || onAxis != nullptr;
}

EventListenerJoystick* EventListenerJoystick::clone()
{
    // A fresh listener gets a new lambda bound to the copy. Copying the three functions is then
    // enough.
    auto* copy = create();
    if (copy) {
        copy->onButtonPressed = onButtonPressed;
        copy->onButtonReleased = onButtonReleased;
        copy->onAxis = onAxis;
    }
    return copy;
}

} // namespace engine
