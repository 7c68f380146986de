#pragma once

#include "engine/foundation/Vector.h"
#include "engine/scenegraph/actions/ActionInterval.h"

#include <cstdarg>

namespace engine {

// An empty action of duration 0 that completes a sequence or spawn built from
// a single action. Always done; step and update do nothing.
class ExtraAction : public FiniteTimeAction {
public:
    static ExtraAction* create();

    ExtraAction* clone() const override;
    ExtraAction* reverse() const override;
    void step(float dt) override;
    void update(float t) override;

protected:
    ExtraAction() = default;
};

// Two actions one after the other; longer lists are nested on the left. The
// first action's share of the duration is the split: below it the first
// action runs, from it on the second. A frame that jumps over the split ends
// the first action exactly at its end state before the second starts; a
// timeline going back stops the second. Parts are driven only through
// update(), so an instant part runs once.
class Sequence : public ActionInterval {
public:
    static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    // A null-ended list; null when the first action is null.
    static Sequence* create(FiniteTimeAction* action1, ...);
    static Sequence* createWithVariableList(FiniteTimeAction* action1, va_list args);
    // Null for an empty vector.
    static Sequence* create(const Vector<FiniteTimeAction*>& actions);

    ~Sequence() override;

    // Duration = the sum; both retained. False (logged) when a part is null.
    bool initWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    // Stops the part that ran last.
    void stop() override;
    Sequence* clone() const override;
    // The reversed parts in the opposite order; null when a part has no reverse.
    Sequence* reverse() const override;

protected:
    Sequence() = default;

    FiniteTimeAction* _actions[2] = { nullptr, nullptr };
    float _split = 0.0f;
    // -1 before anything ran, else the part updated last.
    int _last = -1;
};

} // namespace engine
