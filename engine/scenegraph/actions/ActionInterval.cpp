/*
 * Gives interval actions their timing: a start resets the elapsed time, each step adds its dt
 * (except the first after a start) and passes update() a progress clamped to [0, 1]. DelayTime
 * adds only its creation and copies.
 */
#include "engine/scenegraph/actions/ActionInterval.h"

#include <algorithm>
#include <cfloat>

namespace engine {

bool ActionInterval::initWithDuration(float duration)
{
    _duration = duration == 0.0f ? FLT_EPSILON : duration;
    _elapsed = 0.0f;
    _firstTick = true;
    return true;
}

bool ActionInterval::isDone() const
{
    return _elapsed >= _duration;
}

void ActionInterval::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    _elapsed = 0.0f;
    _firstTick = true;
}

void ActionInterval::step(float dt)
{
    // The first tick resets elapsed instead of adding dt, so every start shows t = 0 whatever the
    // frame time it was scheduled in.
    if (_firstTick) {
        _firstTick = false;
        _elapsed = 0.0f;
    } else {
        _elapsed += dt;
    }
    // The clamp keeps an overshoot at 1, e.g. elapsed 1.2 over duration 1 gives update(1).
    const float t = _elapsed / std::max(_duration, FLT_EPSILON);
    update(std::clamp(t, 0.0f, 1.0f));
}

uint8_t ActionInterval::interpolateByte(uint8_t from, uint8_t to, float t)
{
    const float difference = static_cast<float>(static_cast<int>(to) - static_cast<int>(from));
    // E.g. from 200, to 100, t 0.5: -100 x 0.5 + 200 = 150.
    return static_cast<uint8_t>(static_cast<int>(difference * t + static_cast<float>(from)));
}

DelayTime* DelayTime::create(float duration)
{
    auto* action = new DelayTime();
    return autoreleaseIfInitialised(action, action->initWithDuration(duration));
}

DelayTime* DelayTime::clone() const
{
    return create(_duration);
}

DelayTime* DelayTime::reverse() const
{
    return create(_duration);
}

} // namespace engine
