#pragma once

#include "engine/scenegraph/Action.h"

#include <cstdint>

namespace engine {

// Autoreleases an object whose initialisation succeeded; deletes one whose
// initialisation failed and returns null. The create functions of the actions
// and transitions end with it.
template <typename T> T* autoreleaseIfInitialised(T* object, bool initialised)
{
    if (!initialised) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

// An action spread over its duration. step() turns the frame times into a
// progress t in [0, 1] and hands it to update(). The first step after a start
// does not count its dt and always shows t = 0, so an action of duration d
// ends in the step in which the dt of its later steps add up to d.
class ActionInterval : public FiniteTimeAction {
public:
    // A duration of exactly 0 becomes FLT_EPSILON, so that t never divides
    // by zero; elapsed 0, first tick pending. Always true.
    bool initWithDuration(float duration);

    // Seconds since the first step after the last start.
    float getElapsed() const { return _elapsed; }

    // elapsed >= duration.
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;

    ActionInterval* clone() const override = 0;
    // Null for the kinds that have no reverse.
    ActionInterval* reverse() const override = 0;

protected:
    ActionInterval() = default;

    // trunc(float(to - from) x t + from), wrapped into 8 bits: the channel and
    // opacity blend of the fades and tints.
    static uint8_t interpolateByte(uint8_t from, uint8_t to, float t);

    float _elapsed = 0.0f;
    bool _firstTick = true;
};

// Waits for its duration and changes nothing.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);

    DelayTime* clone() const override;
    // A delay of the same duration.
    DelayTime* reverse() const override;

protected:
    DelayTime() = default;
};

} // namespace engine
