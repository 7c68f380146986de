#pragma once

#include "engine/events/Event.h"

#include <string>

namespace engine {

// An event identified by its name. The user data is the caller's: it is not
// owned and must outlive the dispatch.
class EventCustom : public Event {
public:
    explicit EventCustom(const std::string& eventName);

    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }
    const std::string& getEventName() const { return _eventName; }

private:
    // Its dispatcher names a kept event afresh for each dispatch of a custom event.
    friend class EventDispatcher;

    void* _userData = nullptr;
    std::string _eventName;
};

} // namespace engine
