/*
 * Builds joystick events, storing only the kind.
 */
#include "engine/events/EventJoystick.h"

namespace engine {

// The button, pad, pressed flag and axis stay at their zero defaults until the setters fill them.
EventJoystick::EventJoystick(Kind kind)
    : Event(Type::JOYSTICK)
    , _kind(kind)
{
}

} // namespace engine
