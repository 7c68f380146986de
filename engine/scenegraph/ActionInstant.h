#pragma once

#include "engine/scenegraph/Action.h"

#include <functional>

namespace engine {

class Node;

using SEL_CallFunc = void (Ref::*)();
using SEL_CallFuncN = void (Ref::*)(Node*);

// An action that does all its work in one update: step() calls update(1) and
// isDone() is always true. Duration 0.
class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override = 0;

    void step(float dt) override;

protected:
    ActionInstant() = default;
};

// Calls a function taking nothing, once per update. The action owns a copy of the
// function, so whatever it captures lives as long as the action.
class CallFunc : public ActionInstant {
public:
    // An autoreleased action holding a copy of func.
    static CallFunc* create(const std::function<void()>& func);

    ~CallFunc() override;

    // Retains target, releases the previous selector target; true. Only clones
    // use the member-function form.
    bool initWithTarget(Ref* target);

    // Calls the member callback on the selector target when one is set,
    // otherwise the function; an empty function does nothing.
    virtual void execute();

    // t is ignored: every update runs the function again.
    void update(float t) override;
    // A clone: calling a function is its own reverse.
    CallFunc* reverse() const override;
    CallFunc* clone() const override;

protected:
    CallFunc() = default;

    Ref* _selectorTarget = nullptr;
    SEL_CallFunc _callFunc = nullptr;
    std::function<void()> _function;
};

// Calls a function with the action's target node.
class CallFuncN : public CallFunc {
public:
    // An autoreleased action holding a copy of func.
    static CallFuncN* create(const std::function<void(Node*)>& func);

    // Retains target and stores the member callback; true. Only clones use it.
    bool initWithTarget(Ref* target, SEL_CallFuncN selector);

    void execute() override;
    CallFuncN* clone() const override;

protected:
    CallFuncN() = default;

    SEL_CallFuncN _callFuncN = nullptr;
    std::function<void(Node*)> _functionN;
};

} // namespace engine
