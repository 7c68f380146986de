/*
 * Runs two finite actions side by side on one target over the longer of their two durations.
 * initWithTwoActions pads the shorter part with a Sequence that ends in a DelayTime of the
 * difference. After that both parts span the same time, and update can pass the same t to each.
 * The retained parts are started, updated and stopped together, and released in the destructor.
 */
#include "engine/scenegraph/actions/Spawn.h"

#include "engine/foundation/Log.h"
#include "engine/scenegraph/actions/ActionChain.h"
#include "engine/scenegraph/actions/Sequence.h"

#include <algorithm>

namespace engine {

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two)
{
    auto* spawn = new Spawn();
    return autoreleaseIfInitialised(spawn, spawn->initWithTwoActions(one, two));
}

Spawn* Spawn::create(FiniteTimeAction* action1, ...)
{
    va_list args;
    va_start(args, action1);
    Spawn* spawn = createWithVariableList(action1, args);
    va_end(args);
    return spawn;
}

Spawn* Spawn::createWithVariableList(FiniteTimeAction* action1, va_list args)
{
    return chainActions<Spawn>(action1, args);
}

Spawn::~Spawn()
{
    if (_one) {
        _one->release();
    }
    if (_two) {
        _two->release();
    }
}

bool Spawn::initWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two)
{
    if (!one || !two) {
        logMessage("Spawn::initWithTwoActions: a part is null (one %p, two %p)", static_cast<void*>(one),
            static_cast<void*>(two));
        return false;
    }
    const float d1 = one->getDuration();
    const float d2 = two->getDuration();
    ActionInterval::initWithDuration(std::max(d1, d2));
    // Worked: parts of 2 and 5 seconds pad the first into Sequence(first, DelayTime 3). At t 0.4
    // both parts are at second 2, and the first has just reached its end.
    if (d1 > d2) {
        two = Sequence::createWithTwoActions(two, DelayTime::create(d1 - d2));
    } else if (d1 < d2) {
        one = Sequence::createWithTwoActions(one, DelayTime::create(d2 - d1));
    }
    // What gets retained is the padded wrapper, so clone and reverse act on it rather than on the
    // bare part.
    setRetained(_one, one);
    setRetained(_two, two);
    return true;
}

void Spawn::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Both parts start on the same target as the spawn itself.
    _one->startWithTarget(target);
    _two->startWithTarget(target);
}

void Spawn::update(float t)
{
    if (_one) {
        _one->update(t);
    }
    if (_two) {
        _two->update(t);
    }
}

void Spawn::stop()
{
    // Both parts are stopped before the spawn's own stop runs.
    _one->stop();
    _two->stop();
    ActionInterval::stop();
}

Spawn* Spawn::clone() const
{
    return createWithTwoActions(_one->clone(), _two->clone());
}

Spawn* Spawn::reverse() const
{
    return createWithTwoActions(_one->reverse(), _two->reverse());
}

} // namespace engine
