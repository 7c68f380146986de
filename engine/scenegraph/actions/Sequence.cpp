/*
 * Runs two finite actions one after the other on one target; ExtraAction acts as the do-nothing
 * second part for a one-action list. update maps the sequence's t to a part, and to that part's
 * own t, through the split set at start. It also records which part ran last, so it can start a
 * newly entered part, finish a skipped part and roll back a part left backwards. Longer lists
 * become left-nested pairs, built by chainActions or by the vector loop.
 */
#include "engine/scenegraph/actions/Sequence.h"

#include "engine/foundation/Log.h"
#include "engine/scenegraph/actions/ActionChain.h"

namespace engine {

ExtraAction* ExtraAction::create()
{
    auto* action = new ExtraAction();
    action->autorelease();
    return action;
}

ExtraAction* ExtraAction::clone() const
{
    return create();
}

ExtraAction* ExtraAction::reverse() const
{
    return create();
}

void ExtraAction::step(float)
{
}

void ExtraAction::update(float)
{
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second)
{
    auto* sequence = new Sequence();
    return autoreleaseIfInitialised(sequence, sequence->initWithTwoActions(first, second));
}

Sequence* Sequence::create(FiniteTimeAction* action1, ...)
{
    va_list args;
    va_start(args, action1);
    Sequence* sequence = createWithVariableList(action1, args);
    va_end(args);
    return sequence;
}

Sequence* Sequence::createWithVariableList(FiniteTimeAction* action1, va_list args)
{
    return chainActions<Sequence>(action1, args);
}

Sequence* Sequence::create(const Vector<FiniteTimeAction*>& actions)
{
    if (actions.empty()) {
        return nullptr;
    }
    if (actions.size() == 1) {
        // A single action is paired with the empty action, whose zero duration makes the split 1.
        return createWithTwoActions(actions.at(0), ExtraAction::create());
    }
    // Worked: the list [a, b, c] becomes Sequence(Sequence(a, b), c).
    FiniteTimeAction* previous = actions.at(0);
    for (std::size_t i = 1; i < actions.size(); ++i) {
        previous = createWithTwoActions(previous, actions.at(i));
    }
    // previous holds the last pair built, since every pass of the loop replaces it with a new
    // Sequence.
    return static_cast<Sequence*>(previous);
}

Sequence::~Sequence()
{
    for (FiniteTimeAction* action : _actions) {
        if (action) {
            action->release();
        }
    }
}

bool Sequence::initWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second)
{
    if (!first || !second) {
        logMessage("Sequence::initWithTwoActions: a part is null (first %p, second %p)",
            static_cast<void*>(first), static_cast<void*>(second));
        return false;
    }
    ActionInterval::initWithDuration(first->getDuration() + second->getDuration());
    // Both parts are retained here and released in the destructor.
    setRetained(_actions[0], first);
    setRetained(_actions[1], second);
    return true;
}

void Sequence::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Worked: parts of 1 and 3 seconds give a split of 0.25.
    _split = _actions[0]->getDuration() / _duration;
    // Reset on every start, so a rerun begins again with its first part.
    _last = -1;
}

void Sequence::update(float t)
{
    int found = 0;
    float partT = 0.0f;
    if (t < _split) {
        // Worked: split 0.25 and t 0.1 give the first part a t of 0.4.
        partT = _split != 0.0f ? t / _split : 1.0f;
        if (_last == 1) {
            // The timeline went back: the second part returns to its start.
            _actions[1]->update(0.0f);
            _actions[1]->stop();
        }
    } else {
        found = 1;
        // Worked: split 0.25 and t 0.625 give the second part a t of 0.5. A split of 1 leaves the
        // second part no length, so it is set straight to its end.
        partT = _split == 1.0f ? 1.0f : (t - _split) / (1.0f - _split);
        if (_last == -1) {
            // The first part was jumped over: it still ends at its end state.
            _actions[0]->startWithTarget(_target);
            _actions[0]->update(1.0f);
            _actions[0]->stop();
        } else if (_last == 0) {
            _actions[0]->update(1.0f);
            _actions[0]->stop();
        }
    }

    FiniteTimeAction* action = _actions[found];
    // A finished part is not updated again, which keeps an instant part from running twice.
    if (found == _last && action->isDone()) {
        return;
    }
    if (found != _last) {
        // A part is started only when the timeline enters it, not on every frame.
        action->startWithTarget(_target);
    }
    action->update(partT);
    _last = found;
}

void Sequence::stop()
{
    // -1 means no part has been started, so there is nothing to stop.
    if (_last != -1) {
        _actions[_last]->stop();
    }
    ActionInterval::stop();
}

Sequence* Sequence::clone() const
{
    // Clones both parts in the same order, each with its own duration.
    return createWithTwoActions(_actions[0]->clone(), _actions[1]->clone());
}

Sequence* Sequence::reverse() const
{
    return createWithTwoActions(_actions[1]->reverse(), _actions[0]->reverse());
}

} // namespace engine
