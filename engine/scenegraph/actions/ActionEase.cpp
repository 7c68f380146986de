/*
 * Wraps an inner interval action and drives it with a reshaped progress value. ActionEase retains
 * the inner action, takes its duration, and forwards start and stop to it. Each subclass replaces
 * update(t) with a tween function of t and its rate or period. clone() clones the inner action
 * with the same parameter. reverse() reverses the inner action and chooses the mirrored curve
 * where there is one.
 */
#include "engine/scenegraph/actions/ActionEase.h"

#include "engine/foundation/Log.h"
#include "engine/scenegraph/actions/TweenFunction.h"

namespace engine {

ActionEase::~ActionEase()
{
    if (_inner) {
        _inner->release();
    }
}

bool ActionEase::initWithAction(ActionInterval* action)
{
    if (!action) {
        logMessage("ActionEase::initWithAction: the inner action is null");
        return false;
    }
    // The ease takes the inner action's duration, so both reach their end together.
    ActionInterval::initWithDuration(action->getDuration());
    setRetained(_inner, action);
    return true;
}

void ActionEase::startWithTarget(Node* target)
{
    // The base class starts first, then the inner action starts with the same target.
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ActionEase::stop()
{
    _inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t)
{
    // The base ease passes progress through unchanged.
    _inner->update(t);
}

bool EaseRateAction::initWithAction(ActionInterval* action, float rate)
{
    // The rate is stored before the inner action is checked, so it is set even when init fails.
    _rate = rate;
    return ActionEase::initWithAction(action);
}

bool EaseElastic::initWithAction(ActionInterval* action, float period)
{
    _period = period;
    return ActionEase::initWithAction(action);
}

EaseIn* EaseIn::create(ActionInterval* action, float rate)
{
    auto* ease = new EaseIn();
    return autoreleaseIfInitialised(ease, ease->initWithAction(action, rate));
}

void EaseIn::update(float t)
{
    _inner->update(tweenEaseIn(t, _rate));
}

EaseIn* EaseIn::clone() const
{
    return create(_inner->clone(), _rate);
}

EaseIn* EaseIn::reverse() const
{
    // The reverse uses the reciprocal rate: a rate of 2 becomes 0.5.
    return create(_inner->reverse(), 1.0f / _rate);
}

EaseOut* EaseOut::create(ActionInterval* action, float rate)
{
    auto* ease = new EaseOut();
    return autoreleaseIfInitialised(ease, ease->initWithAction(action, rate));
}

void EaseOut::update(float t)
{
    _inner->update(tweenEaseOut(t, _rate));
}

EaseOut* EaseOut::clone() const
{
    return create(_inner->clone(), _rate);
}

EaseOut* EaseOut::reverse() const
{
    return create(_inner->reverse(), 1.0f / _rate);
}

EaseInOut* EaseInOut::create(ActionInterval* action, float rate)
{
    auto* ease = new EaseInOut();
    return autoreleaseIfInitialised(ease, ease->initWithAction(action, rate));
}

void EaseInOut::update(float t)
{
    _inner->update(tweenEaseInOut(t, _rate));
}

EaseInOut* EaseInOut::clone() const
{
    return create(_inner->clone(), _rate);
}

EaseInOut* EaseInOut::reverse() const
{
    // The in-out curve reverses with the same rate.
    return create(_inner->reverse(), _rate);
}

EaseSineIn* EaseSineIn::create(ActionInterval* action)
{
    auto* ease = new EaseSineIn();
    return autoreleaseIfInitialised(ease, ease->initWithAction(action));
}

void EaseSineIn::update(float t)
{
    _inner->update(tweenSineIn(t));
}

EaseSineIn* EaseSineIn::clone() const
{
    return create(_inner->clone());
}

ActionEase* EaseSineIn::reverse() const
{
    // Reversing an ease-in gives an ease-out of the reversed inner action, and the reverse of that
    // gives an ease-in again.
    return EaseSineOut::create(_inner->reverse());
}

EaseSineOut* EaseSineOut::create(ActionInterval* action)
{
    auto* ease = new EaseSineOut();
    return autoreleaseIfInitialised(ease, ease->initWithAction(action));
}

void EaseSineOut::update(float t)
{
    _inner->update(tweenSineOut(t));
}

EaseSineOut* EaseSineOut::clone() const
{
    return create(_inner->clone());
}

ActionEase* EaseSineOut::reverse() const
{
    return EaseSineIn::create(_inner->reverse());
}

EaseElasticIn* EaseElasticIn::create(ActionInterval* action, float period)
{
    auto* ease = new EaseElasticIn();
    return autoreleaseIfInitialised(ease, ease->initWithAction(action, period));
}

void EaseElasticIn::update(float t)
{
    _inner->update(tweenElasticIn(t, _period));
}

EaseElasticIn* EaseElasticIn::clone() const
{
    return create(_inner->clone(), _period);
}

ActionEase* EaseElasticIn::reverse() const
{
    // Elastic curves swap in and out when reversed and keep the same period.
    return EaseElasticOut::create(_inner->reverse(), _period);
}

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period)
{
    auto* ease = new EaseElasticOut();
    return autoreleaseIfInitialised(ease, ease->initWithAction(action, period));
}

void EaseElasticOut::update(float t)
{
    _inner->update(tweenElasticOut(t, _period));
}

EaseElasticOut* EaseElasticOut::clone() const
{
    return create(_inner->clone(), _period);
}

ActionEase* EaseElasticOut::reverse() const
{
    return EaseElasticIn::create(_inner->reverse(), _period);
}

} // namespace engine
