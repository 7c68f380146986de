#pragma once

#include "engine/scenegraph/actions/ActionInterval.h"

namespace engine {

// Runs an action a number of times in a row, restarting it from the target's
// current state at every repetition; its duration is the inner duration x
// times. An instant inner action runs times - 1 times, all when the end is
// reached; a count of 0 runs nothing and is done at once.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned int times);

    ~Repeat() override;

    // False (logged) for a null action.
    bool initWithAction(FiniteTimeAction* action, unsigned int times);

    FiniteTimeAction* getInnerAction() const { return _innerAction; }

    // The completed repetitions reached the count.
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    // Same count as asked for at creation.
    Repeat* clone() const override;
    // Repeats the inner reverse the count asked for at creation.
    Repeat* reverse() const override;

protected:
    Repeat() = default;

    // The inner duration as a share of the whole.
    float innerShare() const;

    unsigned int _times = 0;
    unsigned int _total = 0;
    float _nextBoundary = 0.0f;
    bool _innerIsInstant = false;
    FiniteTimeAction* _innerAction = nullptr;
    unsigned int _requestedTimes = 0;
};

// Runs an interval action again and again until it is removed; the time that
// runs past the end of one pass is carried into the next, so the cycle does
// not drift. Never done; stop() leaves the inner action alone.
class RepeatForever : public ActionInterval {
public:
    // action must not be null.
    static RepeatForever* create(ActionInterval* action);

    ~RepeatForever() override;

    // False (logged) for a null action.
    bool initWithAction(ActionInterval* action);

    ActionInterval* getInnerAction() const { return _innerAction; }

    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float t) override;
    RepeatForever* clone() const override;
    // Null when the inner action has no reverse.
    RepeatForever* reverse() const override;

protected:
    RepeatForever() = default;

    ActionInterval* _innerAction = nullptr;
};

} // namespace engine
