/*
 * Interval action that moves a node's RGB colour to a fixed colour. startWithTarget reads the
 * target's colour as the start. update(t) then blends each channel from start to end through
 * interpolateByte. clone copies only the end colour; the start is read again every time the action
 * starts.
 */
#include "engine/scenegraph/actions/TintTo.h"

#include "engine/scenegraph/Node.h"

namespace engine {

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue)
{
    auto* action = new TintTo();
    return autoreleaseIfInitialised(action, action->initWithDuration(duration, red, green, blue));
}

bool TintTo::initWithDuration(float duration, uint8_t red, uint8_t green, uint8_t blue)
{
    ActionInterval::initWithDuration(duration);
    _to = Color3B(red, green, blue);
    return true;
}

void TintTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _from = target->getColor();
}

void TintTo::update(float t)
{
    if (_target) {
        // The three channels are blended separately, each with the same t.
        _target->setColor(Color3B(interpolateByte(_from.r, _to.r, t), interpolateByte(_from.g, _to.g, t),
            interpolateByte(_from.b, _to.b, t)));
    }
}

TintTo* TintTo::clone() const
{
    return create(_duration, _to.r, _to.g, _to.b);
}

TintTo* TintTo::reverse() const
{
    return nullptr;
}

} // namespace engine
