#pragma once

#include "engine/events/Event.h"

#include <cstdint>
#include <vector>

namespace engine {

class Touch;

// Touches that began, moved, ended or were cancelled together. The touches
// are not retained: they belong to the view's touch table for the dispatch.
class EventTouch : public Event {
public:
    static constexpr int MAX_TOUCHES = 5;

    enum class EventCode : int32_t {
        BEGAN = 0,
        MOVED = 1,
        ENDED = 2,
        CANCELLED = 3,
    };

    // Code BEGAN, no touches (room for MAX_TOUCHES).
    EventTouch();

    EventCode getEventCode() const { return _eventCode; }
    void setEventCode(EventCode eventCode) { _eventCode = eventCode; }

    const std::vector<Touch*>& getTouches() const { return _touches; }
    void setTouches(const std::vector<Touch*>& touches) { _touches = touches; }

private:
    EventCode _eventCode = EventCode::BEGAN;
    std::vector<Touch*> _touches;
};

} // namespace engine
