#pragma once

#include "engine/scenegraph/actions/ActionInterval.h"

#include <cstdarg>

namespace engine {

// Two actions at the same time; longer lists are nested on the left. The
// shorter part is padded at its end with a delay, so both span the spawn's
// duration (the longer of the two).
class Spawn : public ActionInterval {
public:
    static Spawn* createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);
    // A null-ended list; null when the first action is null.
    static Spawn* create(FiniteTimeAction* action1, ...);
    static Spawn* createWithVariableList(FiniteTimeAction* action1, va_list args);

    ~Spawn() override;

    // False (logged) when a part is null.
    bool initWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Spawn* clone() const override;
    // The reverses of the padded parts; null when a part has no reverse.
    Spawn* reverse() const override;

protected:
    Spawn() = default;

    FiniteTimeAction* _one = nullptr;
    FiniteTimeAction* _two = nullptr;
};

} // namespace engine
