#pragma once

#include "engine/events/EventListener.h"

#include <functional>
#include <string>

namespace engine {

class EventCustom;

// Receives the custom events of one name; the name is its listener id.
// Available only when the callback given to create() is set.
class EventListenerCustom : public EventListener {
public:
    // Autoreleased; null when init fails.
    static EventListenerCustom* create(
        const std::string& eventName, const std::function<void(EventCustom*)>& callback);

    bool checkAvailable() override;
    EventListenerCustom* clone() override;

protected:
    EventListenerCustom() = default;
    bool init(const std::string& eventName, const std::function<void(EventCustom*)>& callback);

private:
    std::function<void(EventCustom*)> _onCustomEvent;
};

} // namespace engine
