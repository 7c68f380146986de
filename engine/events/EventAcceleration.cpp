/*
 * Builds an acceleration event that keeps its own copy of one reading.
 */
#include "engine/events/EventAcceleration.h"

namespace engine {

EventAcceleration::EventAcceleration(const Acceleration& acc)
    : Event(Type::ACCELERATION)
    , _acc(acc)
{
}

} // namespace engine
