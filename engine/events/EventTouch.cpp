/*
 * Makes a TOUCH event whose touch list starts with five slots reserved.
 */
#include "engine/events/EventTouch.h"

namespace engine {

EventTouch::EventTouch()
    : Event(Type::TOUCH)
{
    _touches.reserve(MAX_TOUCHES);
}

} // namespace engine
