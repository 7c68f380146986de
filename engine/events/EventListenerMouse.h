#pragma once

#include "engine/events/EventListener.h"

#include <functional>
#include <string>

namespace engine {

// Receives mouse events; each callback is called only when set. Always
// available.
class EventListenerMouse : public EventListener {
public:
    static const std::string LISTENER_ID;

    // Autoreleased; null when init fails.
    static EventListenerMouse* create();

    bool checkAvailable() override;
    EventListenerMouse* clone() override;

    std::function<void(Event*)> onMouseDown;
    std::function<void(Event*)> onMouseUp;
    std::function<void(Event*)> onMouseMove;
    std::function<void(Event*)> onMouseScroll;

protected:
    EventListenerMouse() = default;
    bool init();
};

} // namespace engine
