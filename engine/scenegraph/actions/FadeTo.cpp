/*
 * Fades opacity. FadeTo blends from the opacity read at the start to a fixed end; FadeIn and
 * FadeOut choose their end at each start, from a partner recorded by reverse() or else 255 and 0.
 * Each one's reverse is the other, retaining the source so it can fade back to where the source
 * started.
 */
#include "engine/scenegraph/actions/FadeTo.h"

#include "engine/scenegraph/Node.h"

namespace engine {

FadeTo* FadeTo::create(float duration, uint8_t opacity)
{
    auto* action = new FadeTo();
    return autoreleaseIfInitialised(action, action->initWithDuration(duration, opacity));
}

FadeTo::~FadeTo()
{
    if (_reverseAction) {
        _reverseAction->release();
    }
}

bool FadeTo::initWithDuration(float duration, uint8_t opacity)
{
    ActionInterval::initWithDuration(duration);
    _toOpacity = opacity;
    return true;
}

void FadeTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Read at every start, so a reused action fades from whatever opacity the target has then.
    _fromOpacity = target->getOpacity();
}

void FadeTo::update(float t)
{
    if (_target) {
        _target->setOpacity(interpolateByte(_fromOpacity, _toOpacity, t));
    }
}

FadeTo* FadeTo::clone() const
{
    return create(_duration, _toOpacity);
}

FadeTo* FadeTo::reverse() const
{
    return nullptr;
}

void FadeTo::startTowardsPartner(Node* target, uint8_t defaultOpacity)
{
    // E.g. a FadeIn started at 40 fades to 255; its reverse FadeOut then fades back to 40 rather
    // than to 0. A partner that never started gives its initial 0.
    _toOpacity = _reverseAction ? _reverseAction->_fromOpacity : defaultOpacity;
    // Qualified so that the FadeIn or FadeOut override, which calls this function, is not entered
    // again.
    FadeTo::startWithTarget(target);
}

void FadeTo::setReverseAction(FadeTo* partner)
{
    setRetained(_reverseAction, partner);
}

FadeIn* FadeIn::create(float duration)
{
    auto* action = new FadeIn();
    return autoreleaseIfInitialised(action, action->initWithDuration(duration, 255));
}

void FadeIn::startWithTarget(Node* target)
{
    startTowardsPartner(target, 255);
}

FadeIn* FadeIn::clone() const
{
    return create(_duration);
}

FadeTo* FadeIn::reverse() const
{
    FadeOut* action = FadeOut::create(_duration);
    // The partner is retained through setReverseAction, which takes a non-const pointer, and
    // released in ~FadeTo.
    action->setReverseAction(const_cast<FadeIn*>(this));
    return action;
}

FadeOut* FadeOut::create(float duration)
{
    auto* action = new FadeOut();
    return autoreleaseIfInitialised(action, action->initWithDuration(duration, 0));
}

void FadeOut::startWithTarget(Node* target)
{
    startTowardsPartner(target, 0);
}

FadeOut* FadeOut::clone() const
{
    return create(_duration);
}

FadeTo* FadeOut::reverse() const
{
    FadeIn* action = FadeIn::create(_duration);
    action->setReverseAction(const_cast<FadeOut*>(this));
    return action;
}

} // namespace engine
