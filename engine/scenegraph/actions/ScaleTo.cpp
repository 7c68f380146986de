/*
 * Interval action that scales a node on three axes. startWithTarget reads the target's current
 * scales and stores each axis's distance to its end scale. update(t) then sets start plus distance
 * times t on every axis. The end scales are fixed at init, while the starts and deltas are
 * refreshed on every start, so a clone or a rerun begins from the node's scale at that time.
 */
#include "engine/scenegraph/actions/ScaleTo.h"

#include "engine/scenegraph/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scale)
{
    auto* action = new ScaleTo();
    return autoreleaseIfInitialised(action, action->initWithDuration(duration, scale, scale, scale));
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY)
{
    auto* action = new ScaleTo();
    // Worked: create(1, 2, 3) on a node whose Z scale is 4 still moves Z from 4 down to 1 over the
    // duration.
    return autoreleaseIfInitialised(action, action->initWithDuration(duration, scaleX, scaleY, 1.0f));
}

bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY, float scaleZ)
{
    ActionInterval::initWithDuration(duration);
    _endScaleX = scaleX;
    _endScaleY = scaleY;
    _endScaleZ = scaleZ;
    return true;
}

void ScaleTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _startScaleX = target->getScaleX();
    _startScaleY = target->getScaleY();
    _startScaleZ = target->getScaleZ();
    // Deltas are stored once per start so update only has to multiply and add.
    _deltaX = _endScaleX - _startScaleX;
    _deltaY = _endScaleY - _startScaleY;
    _deltaZ = _endScaleZ - _startScaleZ;
}

void ScaleTo::update(float t)
{
    if (!_target) {
        return;
    }
    // Worked: start 1 and end 3 at t 0.5 set X to 2.
    _target->setScaleX(_startScaleX + _deltaX * t);
    _target->setScaleY(_startScaleY + _deltaY * t);
    _target->setScaleZ(_startScaleZ + _deltaZ * t);
}

ScaleTo* ScaleTo::clone() const
{
    auto* action = new ScaleTo();
    return autoreleaseIfInitialised(
        action, action->initWithDuration(_duration, _endScaleX, _endScaleY, _endScaleZ));
}

ScaleTo* ScaleTo::reverse() const
{
    return nullptr;
}

} // namespace engine
