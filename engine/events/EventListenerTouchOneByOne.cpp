/*
 * Builds the one-by-one touch listener. create() allocates without throwing, runs init() under the
 * fixed listener id and autoreleases the result. clone() makes a fresh listener and copies the
 * four callbacks, the claimed-touch list and the swallow flag onto it.
 */
#include "engine/events/EventListenerTouchOneByOne.h"

#include <new>

namespace engine {

const std::string EventListenerTouchOneByOne::LISTENER_ID = "__cc_touch_one_by_one";

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create()
{
    auto* listener = new (std::nothrow) EventListenerTouchOneByOne();
    if (listener && listener->init()) {
        listener->autorelease();
        return listener;
    }
    // Reached when allocation or init fails; deleting a null pointer does nothing.
    delete listener;
    return nullptr;
}

bool EventListenerTouchOneByOne::init()
{
    return EventListener::init(Type::TOUCH_ONE_BY_ONE, LISTENER_ID, nullptr);
}

bool EventListenerTouchOneByOne::checkAvailable()
{
    return onTouchBegan != nullptr;
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone()
{
    auto* copy = create();
    if (copy) {
        copy->onTouchBegan = onTouchBegan;
        copy->onTouchMoved = onTouchMoved;
        copy->onTouchEnded = onTouchEnded;
        copy->onTouchCancelled = onTouchCancelled;
        copy->_claimedTouches = _claimedTouches;
        copy->_swallowTouches = _swallowTouches;
    }
    return copy;
}

} // namespace engine
