/*
 * Moves nodes over time: MoveBy adds t times its delta to a start position that takes in outside
 * moves, and MoveTo reuses it with the delta worked out at each start from its end position.
 */
#include "engine/scenegraph/actions/MoveBy.h"

#include "engine/scenegraph/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Vec2& delta)
{
    auto* action = new MoveBy();
    return autoreleaseIfInitialised(action, action->initWithDuration(duration, delta));
}

bool MoveBy::initWithDuration(float duration, const Vec2& delta)
{
    ActionInterval::initWithDuration(duration);
    _positionDelta = delta;
    return true;
}

void MoveBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _startPosition = target->getPosition();
    _previousPosition = _startPosition;
}

void MoveBy::update(float t)
{
    if (!_target) {
        return;
    }
    const Vec2& current = _target->getPosition();
    // E.g. start (0, 0), delta (100, 0), previous (50, 0); if something moved the target to (50,
    // 10), the start becomes (0, 10) and t 0.6 gives (60, 10).
    _startPosition = _startPosition + (current - _previousPosition);
    const Vec2 position = _startPosition + _positionDelta * t;
    _target->setPosition(position);
    _previousPosition = position;
}

MoveBy* MoveBy::clone() const
{
    return create(_duration, _positionDelta);
}

MoveBy* MoveBy::reverse() const
{
    // Negates only the delta; the reverse starts from wherever the target is when it starts.
    return create(_duration, Vec2(-_positionDelta.x, -_positionDelta.y));
}

MoveTo* MoveTo::create(float duration, const Vec2& position)
{
    auto* action = new MoveTo();
    return autoreleaseIfInitialised(action, action->initWithDuration(duration, position));
}

bool MoveTo::initWithDuration(float duration, const Vec2& position)
{
    ActionInterval::initWithDuration(duration);
    _endPosition = position;
    return true;
}

void MoveTo::startWithTarget(Node* target)
{
    MoveBy::startWithTarget(target);
    // Taken after the base start from the current position: at (10, 10) moving to (40, 50) the
    // delta is (30, 40).
    _positionDelta = _endPosition - target->getPosition();
}

MoveTo* MoveTo::clone() const
{
    return create(_duration, _endPosition);
}

} // namespace engine
