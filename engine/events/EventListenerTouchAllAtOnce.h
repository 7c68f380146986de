#pragma once

#include "engine/events/EventListener.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Touch;

// Receives every touch of an event together (those no one-by-one listener
// swallowed). Available when any callback is set. The dispatcher calls the
// callbacks itself (there is no internal callback).
class EventListenerTouchAllAtOnce : public EventListener {
public:
    static const std::string LISTENER_ID;

    // Autoreleased; null when init fails.
    static EventListenerTouchAllAtOnce* create();

    bool checkAvailable() override;
    EventListenerTouchAllAtOnce* clone() override;

    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesBegan;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesMoved;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesEnded;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesCancelled;

protected:
    EventListenerTouchAllAtOnce() = default;
    bool init();
};

} // namespace engine
