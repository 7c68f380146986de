#pragma once

#include "engine/events/EventListener.h"

#include <functional>
#include <string>

namespace engine {

struct Acceleration;

// Receives accelerometer events; no source produces them on this platform.
// Always available.
class EventListenerAcceleration : public EventListener {
public:
    static const std::string LISTENER_ID;

    // Autoreleased; null when init fails.
    static EventListenerAcceleration* create(const std::function<void(Acceleration*, Event*)>& callback);

    bool checkAvailable() override;
    EventListenerAcceleration* clone() override;

protected:
    EventListenerAcceleration() = default;
    bool init(const std::function<void(Acceleration*, Event*)>& callback);

private:
    std::function<void(Acceleration*, Event*)> _onAccelerationEvent;
};

} // namespace engine
