/*
 * Builds a custom event whose name also serves as its listener id.
 */
#include "engine/events/EventCustom.h"

namespace engine {

EventCustom::EventCustom(const std::string& eventName)
    : Event(Type::CUSTOM)
    , _eventName(eventName)
{
}

} // namespace engine
