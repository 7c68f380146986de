/*
 * Blinks a node by cutting the progress into equal slices and toggling visibility within each one,
 * and gives the node back its starting visibility on stop.
 */
#include "engine/scenegraph/actions/Blink.h"

#include "engine/scenegraph/Node.h"

#include <cmath>

namespace engine {

Blink* Blink::create(float duration, int times)
{
    auto* action = new Blink();
    return autoreleaseIfInitialised(action, action->initWithDuration(duration, times));
}

bool Blink::initWithDuration(float duration, int times)
{
    ActionInterval::initWithDuration(duration);
    _times = times;
    return true;
}

void Blink::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // The target is dereferenced here, so it must not be null.
    _originalState = target->isVisible();
}

void Blink::update(float t)
{
    if (!_target || isDone()) {
        return;
    }
    const float slice = 1.0f / static_cast<float>(_times);
    // E.g. times 4: slice 0.25; t 0.3 leaves 0.05, below the half slice 0.125, so hidden; t 0.4
    // leaves 0.15, so visible.
    const float m = std::fmod(t, slice);
    _target->setVisible(m > slice * 0.5f);
}

void Blink::stop()
{
    if (_target) {
        _target->setVisible(_originalState);
    }
    ActionInterval::stop();
}

Blink* Blink::clone() const
{
    return create(_duration, _times);
}

Blink* Blink::reverse() const
{
    return create(_duration, _times);
}

} // namespace engine
