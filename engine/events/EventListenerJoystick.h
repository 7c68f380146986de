#pragma once

#include "engine/events/EventJoystick.h"
#include "engine/events/EventListener.h"

#include <functional>
#include <string>

namespace engine {

// Receives gamepad button and axis changes. Assign the callbacks after
// create(); available when any of the three is set.
class EventListenerJoystick : public EventListener {
public:
    static const std::string LISTENER_ID;

    // Autoreleased; null when init fails.
    static EventListenerJoystick* create();

    bool checkAvailable() override;
    EventListenerJoystick* clone() override;

    std::function<void(int button, int pad, Event*)> onButtonPressed;
    std::function<void(int button, int pad, Event*)> onButtonReleased;
    std::function<void(const EventJoystick::Axe&, int pad, Event*)> onAxis;

protected:
    EventListenerJoystick() = default;
    bool init();
};

} // namespace engine
