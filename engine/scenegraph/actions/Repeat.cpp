/*
 * Repeats actions. Repeat maps its own progress onto the inner action's, finishing, stopping and
 * restarting the inner action each time t crosses a repetition boundary. RepeatForever ignores
 * update and drives the inner action's own step instead, restarting it when it is done and
 * carrying the time that ran over into the next pass.
 */
#include "engine/scenegraph/actions/Repeat.h"

#include "engine/foundation/Log.h"
#include "engine/scenegraph/ActionInstant.h"

#include <cmath>

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times)
{
    auto* repeat = new Repeat();
    return autoreleaseIfInitialised(repeat, repeat->initWithAction(action, times));
}

Repeat::~Repeat()
{
    if (_innerAction) {
        _innerAction->release();
    }
}

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned int times)
{
    if (!action) {
        logMessage("Repeat::initWithAction: the action is null (times %u)", times);
        return false;
    }
    // E.g. an inner 0.5 s run 3 times lasts 1.5 s.
    ActionInterval::initWithDuration(action->getDuration() * static_cast<float>(times));
    _requestedTimes = times;
    _times = times;
    setRetained(_innerAction, action);
    _innerIsInstant = dynamic_cast<ActionInstant*>(action) != nullptr;
    // An instant action's last run is the end itself; a count of 0 stays 0
    // instead of wrapping round.
    if (_innerIsInstant && _times > 0) {
        --_times;
    }
    _total = 0;
    return true;
}

float Repeat::innerShare() const
{
    // E.g. 0.5 s of 1.5 s gives 1/3, so the boundaries fall at 1/3, 2/3 and 1.
    return _innerAction->getDuration() / _duration;
}

bool Repeat::isDone() const
{
    return _total == _times;
}

void Repeat::startWithTarget(Node* target)
{
    _total = 0;
    // Set before the base start; the first boundary is the end of the first repetition.
    _nextBoundary = innerShare();
    ActionInterval::startWithTarget(target);
    _innerAction->startWithTarget(target);
}

void Repeat::update(float t)
{
    if (t < _nextBoundary) {
        // E.g. times 3 and t 0.2: 0.6 into the first repetition.
        _innerAction->update(std::fmod(t * static_cast<float>(_times), 1.0f));
        return;
    }
    // A large jump in t can cross several boundaries; each one finishes the inner action at 1,
    // restarts it and moves the boundary to the end of the next repetition.
    while (t > _nextBoundary && _total < _times) {
        _innerAction->update(1.0f);
        ++_total;
        _innerAction->stop();
        _innerAction->startWithTarget(_target);
        _nextBoundary = innerShare() * static_cast<float>(_total + 1);
    }
    // The last repetition counts as complete at the end.
    if (t >= 1.0f && _total < _times) {
        ++_total;
    }
    // An instant inner action runs only when a boundary is crossed.
    if (_innerIsInstant) {
        return;
    }
    if (_total == _times) {
        _innerAction->update(1.0f);
        _innerAction->stop();
    } else {
        // The progress into the current repetition, as the inner action's own t.
        const float share = innerShare();
        // E.g. share 1/3, boundary 2/3, t 0.5: 0.5 - 1/3 = 1/6 into the repetition, so the inner
        // action gets 0.5.
        const float intoRepetition = t - (_nextBoundary - share);
        _innerAction->update(share > 0.0f ? intoRepetition / share : 1.0f);
    }
}

void Repeat::stop()
{
    _innerAction->stop();
    ActionInterval::stop();
}

Repeat* Repeat::clone() const
{
    // The count asked for, since _times is one less for an instant inner action.
    return create(_innerAction->clone(), _requestedTimes);
}

Repeat* Repeat::reverse() const
{
    return create(_innerAction->reverse(), _requestedTimes);
}

RepeatForever* RepeatForever::create(ActionInterval* action)
{
    auto* repeat = new RepeatForever();
    return autoreleaseIfInitialised(repeat, repeat->initWithAction(action));
}

RepeatForever::~RepeatForever()
{
    if (_innerAction) {
        _innerAction->release();
    }
}

bool RepeatForever::initWithAction(ActionInterval* action)
{
    if (!action) {
        logMessage("RepeatForever::initWithAction: the action is null");
        return false;
    }
    setRetained(_innerAction, action);
    return true;
}

bool RepeatForever::isDone() const
{
    // Only removing the action ends it.
    return false;
}

void RepeatForever::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _innerAction->startWithTarget(target);
}

void RepeatForever::step(float dt)
{
    _innerAction->step(dt);
    if (!_innerAction->isDone()) {
        return;
    }
    const float duration = _innerAction->getDuration();
    float over = _innerAction->getElapsed() - duration;
    // A pass of no length has no time to carry over (and fmod by 0 is NaN).
    if (duration <= 0.0f) {
        over = 0.0f;
    } else if (over > duration) {
        // E.g. duration 1 and elapsed 3.5: over 2.5 becomes 0.5.
        over = std::fmod(over, duration);
    }
    _innerAction->startWithTarget(_target);
    // step(0) uses up the first tick of the restart, showing t = 0; step(over) then advances the
    // new pass by the carried time.
    _innerAction->step(0.0f);
    _innerAction->step(over);
}

// Empty: step() drives the inner action directly and never calls update.
void RepeatForever::update(float)
{
}

RepeatForever* RepeatForever::clone() const
{
    return create(_innerAction->clone());
}

RepeatForever* RepeatForever::reverse() const
{
    return create(_innerAction->reverse());
}

} // namespace engine
