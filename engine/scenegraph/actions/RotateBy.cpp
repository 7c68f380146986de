/*
 * Interval actions that turn a node. RotateBy adds fixed deltas to the angles the target has when
 * the action starts. RotateTo works out, at start, the short way from the target's angles to fixed
 * destinations. Each startWithTarget takes a fresh snapshot of the target's angles, and each
 * update(t) writes start plus delta times t through the shared helper turn. That helper chooses
 * between one rotation and two separate skews. startWithTarget must run before update, because the
 * starts and the differences are only set there.
 */
#include "engine/scenegraph/actions/RotateBy.h"

#include "engine/scenegraph/Node.h"

#include <cmath>

namespace engine {

namespace {

// One rotation when both skews start and move alike, else each skew on its own.
void turn(Node* target, float startX, float startY, float angleX, float angleY, float t)
{
    // Equal starts and equal deltas keep X and Y equal for the whole turn, so a single setRotation
    // is enough. Worked: starts 30/30 and deltas 90/90 at t 0.5 give setRotation(75).
    if (startX == startY && angleX == angleY) {
        target->setRotation(startX + angleX * t);
    } else {
        target->setRotationSkewX(startX + angleX * t);
        target->setRotationSkewY(startY + angleY * t);
    }
}

// The current angle wrapped into (-360, 360), and the short way to the
// destination from it.
void shortestTurn(float current, float destination, float* start, float* difference)
{
    // fmod keeps the sign of its first argument, so 370 gives 10 and -370 gives -10. A current
    // angle of 0 takes the second branch and stays 0.
    const double angle = current;
    *start = static_cast<float>(current > 0.0f ? std::fmod(angle, 360.0) : std::fmod(angle, -360.0));
    *difference = destination - *start;
    // A difference beyond 180 in either direction is replaced by the complementary turn the other
    // way, so the result lies in [-180, 180].
    if (*difference > 180.0f) {
        *difference -= 360.0f;
    }
    // Worked: current 350 and destination 10 give start 350 and difference -340. That becomes 20,
    // a short turn forward through 360.
    if (*difference < -180.0f) {
        *difference += 360.0f;
    }
}

} // namespace

// One delta for both skews, so update takes the single setRotation path whenever the target's two
// skews also start equal.
RotateBy* RotateBy::create(float duration, float deltaAngle)
{
    return create(duration, deltaAngle, deltaAngle);
}

RotateBy* RotateBy::create(float duration, float deltaAngleX, float deltaAngleY)
{
    auto* action = new RotateBy();
    return autoreleaseIfInitialised(action, action->initWithDuration(duration, deltaAngleX, deltaAngleY));
}

RotateBy* RotateBy::create(float duration, const Vec3& deltaAngle3D)
{
    auto* action = new RotateBy();
    return autoreleaseIfInitialised(action, action->initWithDuration(duration, deltaAngle3D));
}

bool RotateBy::initWithDuration(float duration, float deltaAngleX, float deltaAngleY)
{
    // Only the X and Y deltas are set; _is3D keeps its false default, so startWithTarget and
    // update use the skew path.
    ActionInterval::initWithDuration(duration);
    _angleX = deltaAngleX;
    _angleY = deltaAngleY;
    return true;
}

bool RotateBy::initWithDuration(float duration, const Vec3& deltaAngle3D)
{
    ActionInterval::initWithDuration(duration);
    _angle3D = deltaAngle3D;
    // The flag decides what startWithTarget reads and what update writes. The X and Y deltas stay
    // at 0.
    _is3D = true;
    return true;
}

void RotateBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    if (_is3D) {
        // The snapshot is retaken on every start, so a rerun turns by the delta again from
        // wherever the node is at that moment.
        _startAngle3D = target->getRotation3D();
    } else {
        _startAngleX = target->getRotationSkewX();
        _startAngleY = target->getRotationSkewY();
    }
}

void RotateBy::update(float t)
{
    // Without a target there is nothing to turn, so the call does nothing.
    if (!_target) {
        return;
    }
    if (_is3D) {
        _target->setRotation3D(Vec3(_startAngle3D.x + _angle3D.x * t, _startAngle3D.y + _angle3D.y * t,
            _startAngle3D.z + _angle3D.z * t));
    } else {
        turn(_target, _startAngleX, _startAngleY, _angleX, _angleY, t);
    }
}

RotateBy* RotateBy::clone() const
{
    // A clone keeps only the deltas; its starts come from whatever target it is later started on.
    return _is3D ? create(_duration, _angle3D) : create(_duration, _angleX, _angleY);
}

RotateBy* RotateBy::reverse() const
{
    // Negating in the same form keeps a 3-D action 3-D and a skew action a skew action.
    return _is3D ? create(_duration, Vec3(-_angle3D.x, -_angle3D.y, -_angle3D.z))
                 : create(_duration, -_angleX, -_angleY);
}

RotateTo* RotateTo::create(float duration, float destinationAngle)
{
    auto* action = new RotateTo();
    // Both destinations are the same, so the turn runs through setRotation whenever the target's
    // two skews start equal.
    return autoreleaseIfInitialised(
        action, action->initWithDuration(duration, destinationAngle, destinationAngle));
}

bool RotateTo::initWithDuration(float duration, float destinationAngleX, float destinationAngleY)
{
    ActionInterval::initWithDuration(duration);
    _destinationAngleX = destinationAngleX;
    _destinationAngleY = destinationAngleY;
    return true;
}

void RotateTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Each skew is wrapped and measured on its own. The start fields hold the wrapped angle, so at
    // t 0 the node may be set to its own angle minus a multiple of 360, which looks the same.
    shortestTurn(target->getRotationSkewX(), _destinationAngleX, &_startAngleX, &_differenceX);
    shortestTurn(target->getRotationSkewY(), _destinationAngleY, &_startAngleY, &_differenceY);
}

void RotateTo::update(float t)
{
    if (_target) {
        // The differences act as the deltas. At t 1 the node sits at start plus difference, which
        // equals the destination modulo 360; for example 350 + 20 gives 370 for a destination of
        // 10.
        turn(_target, _startAngleX, _startAngleY, _differenceX, _differenceY, t);
    }
}

RotateTo* RotateTo::clone() const
{
    // Copies the destinations only; the starts and differences are worked out again on each start.
    auto* action = new RotateTo();
    return autoreleaseIfInitialised(
        action, action->initWithDuration(_duration, _destinationAngleX, _destinationAngleY));
}

RotateTo* RotateTo::reverse() const
{
    return nullptr;
}

} // namespace engine
