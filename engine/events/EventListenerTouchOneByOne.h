#pragma once

#include "engine/events/EventListener.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Touch;

// Receives touches one at a time. A touch is claimed when onTouchBegan returns
// true; only claimed touches are moved, ended or cancelled here. With
// swallowing on, a claimed touch reaches no listener behind this one.
// Available when onTouchBegan is set. The dispatcher calls the callbacks
// itself (there is no internal callback).
class EventListenerTouchOneByOne : public EventListener {
public:
    static const std::string LISTENER_ID;

    // Autoreleased; null when init fails.
    static EventListenerTouchOneByOne* create();

    bool checkAvailable() override;
    // Also copies the claimed touches and the swallow flag.
    EventListenerTouchOneByOne* clone() override;

    void setSwallowTouches(bool swallow) { _swallowTouches = swallow; }
    bool isSwallowTouches() const { return _swallowTouches; }
    // Not retained.
    const std::vector<Touch*>& getClaimedTouches() const { return _claimedTouches; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

protected:
    EventListenerTouchOneByOne() = default;
    bool init();

private:
    friend class EventDispatcher;

    std::vector<Touch*> _claimedTouches;
    bool _swallowTouches = false;
};

} // namespace engine
