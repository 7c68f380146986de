#pragma once

#include "engine/events/Event.h"

namespace engine {

// An accelerometer reading. No accelerometer source exists on this platform.
struct Acceleration {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double timestamp = 0.0;
};

class EventAcceleration : public Event {
public:
    explicit EventAcceleration(const Acceleration& acc);

    const Acceleration& getAcceleration() const { return _acc; }

private:
    Acceleration _acc;
};

} // namespace engine
