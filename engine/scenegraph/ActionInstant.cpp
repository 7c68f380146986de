/*
 * Provides instant actions that run a stored callback. ActionInstant turns each step into
 * update(1). CallFunc runs a member callback on a retained selector target or, if none is set, a
 * copied std::function. CallFuncN does the same but also passes the action's target node. clone()
 * copies whichever form is set, and the copy takes its own reference to the selector target.
 */
#include "engine/scenegraph/ActionInstant.h"

#include <functional>
#include <new>

namespace engine {

void ActionInstant::step(float)
{
    update(1.0f);
}

CallFunc* CallFunc::create(const std::function<void()>& func)
{
    auto* action = new (std::nothrow) CallFunc();
    if (!action) {
        return nullptr;
    }
    action->_function = func;
    action->autorelease();
    return action;
}

CallFunc::~CallFunc()
{
    // Balances the reference that initWithTarget takes on the selector target.
    if (_selectorTarget) {
        _selectorTarget->release();
    }
}

bool CallFunc::initWithTarget(Ref* target)
{
    setRetained(_selectorTarget, target);
    return true;
}

void CallFunc::execute()
{
    // The member callback takes priority over the function. With neither set, nothing runs.
    if (_selectorTarget && _callFunc) {
        std::invoke(_callFunc, _selectorTarget);
    } else if (_function) {
        _function();
    }
}

void CallFunc::update(float)
{
    execute();
}

CallFunc* CallFunc::reverse() const
{
    return clone();
}

CallFunc* CallFunc::clone() const
{
    auto* copy = new (std::nothrow) CallFunc();
    if (!copy) {
        return nullptr;
    }
    if (_selectorTarget) {
        copy->initWithTarget(_selectorTarget);
        copy->_callFunc = _callFunc;
    } else if (_function) {
        copy->_function = _function;
    }
    copy->autorelease();
    return copy;
}

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& func)
{
    auto* action = new (std::nothrow) CallFuncN();
    if (!action) {
        return nullptr;
    }
    action->_functionN = func;
    action->autorelease();
    return action;
}

bool CallFuncN::initWithTarget(Ref* target, SEL_CallFuncN selector)
{
    // The base _callFunc stays null, and the overriding execute() is what calls _callFuncN.
    CallFunc::initWithTarget(target);
    _callFuncN = selector;
    return true;
}

void CallFuncN::execute()
{
    if (_selectorTarget && _callFuncN) {
        // Through locals: GCC 12's sanitizers misread a member-pointer call on members.
        Ref* selectorTarget = _selectorTarget;
        const SEL_CallFuncN callback = _callFuncN;
        // _target is null after stop(), and in that case the callback receives null.
        Node* target = _target;
        std::invoke(callback, selectorTarget, target);
    } else if (_functionN) {
        _functionN(_target);
    }
}

CallFuncN* CallFuncN::clone() const
{
    auto* copy = new (std::nothrow) CallFuncN();
    if (!copy) {
        return nullptr;
    }
    if (_selectorTarget) {
        // The copy gets its own reference to the selector target together with the same member
        // callback.
        copy->initWithTarget(_selectorTarget, _callFuncN);
    } else if (_functionN) {
        copy->_functionN = _functionN;
    }
    copy->autorelease();
    return copy;
}

} // namespace engine
