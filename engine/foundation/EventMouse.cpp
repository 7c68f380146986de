/*
 * Builds a mouse event tagged as MOUSE, keeping the given kind.
 */
#include "engine/foundation/EventMouse.h"

namespace engine {

EventMouse::EventMouse(MouseEventType mouseEventType)
    : Event(Type::MOUSE)
    , _mouseEventType(mouseEventType)
{
}

} // namespace engine
