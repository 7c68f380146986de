#pragma once

#include "engine/events/EventKeyboard.h"
#include "engine/events/EventListener.h"

#include <functional>
#include <string>

namespace engine {

// Receives key presses and releases. Assign the callbacks after create();
// a listener with neither set is not available.
class EventListenerKeyboard : public EventListener {
public:
    static const std::string LISTENER_ID;

    // Autoreleased; null when init fails.
    static EventListenerKeyboard* create();

    bool checkAvailable() override;
    EventListenerKeyboard* clone() override;

    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;

protected:
    EventListenerKeyboard() = default;
    bool init();
};

} // namespace engine
