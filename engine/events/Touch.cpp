/*
 * Records where a touch is, was and started, and converts its point to scene coordinates through
 * the director.
 */
#include "engine/events/Touch.h"

#include "engine/director/Director.h"

namespace engine {

void Touch::setTouchInfo(int id, float x, float y)
{
    _id = id;
    _prevPoint = _point;
    _point.set(x, y);
    if (!_startPointCaptured) {
        _startPoint = _point;
        _startPointCaptured = true;
    }
}

Vec2 Touch::getLocation() const
{
    return Director::getInstance()->convertToGL(_point);
}

} // namespace engine
