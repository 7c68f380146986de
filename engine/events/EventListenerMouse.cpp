/*
 * Picks one of four user callbacks by the mouse event type.
 */
#include "engine/events/EventListenerMouse.h"

#include "engine/events/EventMouse.h"

#include <new>

namespace engine {

const std::string EventListenerMouse::LISTENER_ID = "__cc_mouse";

EventListenerMouse* EventListenerMouse::create()
{
    auto* listener = new (std::nothrow) EventListenerMouse();
    if (listener && listener->init()) {
        listener->autorelease();
        return listener;
    }
    delete listener;
    return nullptr;
}

bool EventListenerMouse::init()
{
    auto callback = [this](Event* event) {
        auto* mouseEvent = static_cast<EventMouse*>(event);
        // A pointer to the chosen member is used so that one call path serves all four types.
        const std::function<void(Event*)>* handler = nullptr;
        switch (mouseEvent->getMouseEventType()) {
        case EventMouse::MouseEventType::MOUSE_DOWN:
            handler = &onMouseDown;
            break;
        case EventMouse::MouseEventType::MOUSE_UP:
            handler = &onMouseUp;
            break;
        case EventMouse::MouseEventType::MOUSE_MOVE:
            handler = &onMouseMove;
            break;
        case EventMouse::MouseEventType::MOUSE_SCROLL:
            handler = &onMouseScroll;
            break;
        // Any other event type leaves the handler null and is ignored.
        default:
            break;
        }
        // The check needs both the pointer and a set function: a known type whose callback was
        // never assigned does nothing.
        if (handler && *handler) {
            (*handler)(event);
        }
    };
    return EventListener::init(Type::MOUSE, LISTENER_ID, callback);
}

bool EventListenerMouse::checkAvailable()
{
    // The listener is accepted even with no callbacks set. Every event then falls through the null
    // or empty checks above.
    return true;
}

EventListenerMouse* EventListenerMouse::clone()
{
    // The copy gets its own lambda from create(), so only the four user functions are copied.
    auto* copy = create();
    if (copy) {
        copy->onMouseDown = onMouseDown;
        copy->onMouseUp = onMouseUp;
        copy->onMouseMove = onMouseMove;
        copy->onMouseScroll = onMouseScroll;
    }
    return copy;
}

} // namespace engine
