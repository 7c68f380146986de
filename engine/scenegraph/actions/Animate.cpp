/*
 * Plays sprite-frame animations. initWithAnimation turns each frame's delay units into a split
 * time, its start as a share of one pass; update scales t by the loop count, sends the frame
 * cursor back to 0 on each new loop and shows every frame whose split time has been reached.
 * startWithTarget must run before update: it records the frame to restore and resets the cursor
 * and loop count, and stop() uses that frame when the animation asks to restore it.
 */
#include "engine/scenegraph/actions/Animate.h"

#include "engine/director/Director.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/foundation/Log.h"
#include "engine/scenegraph/Animation.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/SpriteFrame.h"

#include <cmath>

namespace engine {

Animate* Animate::create(Animation* animation)
{
    auto* action = new Animate();
    return autoreleaseIfInitialised(action, action->initWithAnimation(animation));
}

Animate::~Animate()
{
    if (_animation) {
        _animation->release();
    }
    if (_originalFrame) {
        _originalFrame->release();
    }
}

bool Animate::initWithAnimation(Animation* animation)
{
    if (!animation) {
        logMessage("Animate::initWithAnimation: the animation is null");
        return false;
    }
    const float onePass = animation->getDuration();
    // E.g. a pass of 0.5 s played 3 loops lasts 1.5 s.
    ActionInterval::initWithDuration(onePass * static_cast<float>(animation->getLoops()));
    _nextFrame = 0;
    setRetained(_animation, animation);
    setRetained(_originalFrame, nullptr);
    _executedLoops = 0;

    const auto& frames = animation->getFrames();
    const float totalUnits = animation->getTotalDelayUnits();
    // Without delay units there is nothing to share out: every frame starts at 0.
    const bool timed = totalUnits > 0.0f && onePass > 0.0f;
    const float unit = timed ? onePass / totalUnits : 0.0f;
    float accumulated = 0.0f;
    _splitTimes.clear();
    _splitTimes.reserve(frames.size());
    for (AnimationFrame* frame : frames) {
        // The share of the pass before this frame, equal to accumulated / totalUnits: delays of 1,
        // 2 and 1 units give split times 0, 0.25 and 0.75.
        _splitTimes.push_back(timed ? (unit * accumulated) / onePass : 0.0f);
        accumulated += frame->getDelayUnits();
    }
    return true;
}

void Animate::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Cleared first so that a restart without the flag, or on a non-sprite, keeps no frame from an
    // earlier run.
    setRetained(_originalFrame, nullptr);
    if (_animation->getRestoreOriginalFrame()) {
        if (auto* sprite = dynamic_cast<Sprite*>(target)) {
            setRetained(_originalFrame, sprite->getSpriteFrame());
        }
    }
    _nextFrame = 0;
    _executedLoops = 0;
}

void Animate::update(float t)
{
    // At t = 1 the scaling is skipped: with 2 loops, fmod(2, 1) would give 0 and leave the final
    // frames of the last pass unshown.
    if (t < 1.0f) {
        t *= static_cast<float>(_animation->getLoops());
        const auto loop = static_cast<unsigned int>(t);
        // The pass index went past the loops counted so far: one more loop is counted and the
        // cursor goes back so the new pass shows its frames from the first.
        if (loop > _executedLoops) {
            _nextFrame = 0;
            ++_executedLoops;
        }
        t = std::fmod(t, 1.0f);
    }
    // Starts at the cursor so frames already shown in this pass are not shown again, and stops at
    // the first frame that starts after t.
    for (std::size_t i = static_cast<std::size_t>(_nextFrame); i < _splitTimes.size(); ++i) {
        if (_splitTimes[i] > t) {
            break;
        }
        showFrame(i);
        _nextFrame = static_cast<int>(i) + 1;
    }
}

void Animate::showFrame(std::size_t index)
{
    auto* sprite = dynamic_cast<Sprite*>(_target);
    if (!sprite) {
        return;
    }
    AnimationFrame* frame = _animation->getFrames().at(index);
    sprite->setSpriteFrame(frame->getSpriteFrame());
    const ValueMap& userInfo = frame->getUserInfo();
    if (userInfo.empty()) {
        return;
    }
    if (!_frameDisplayedEvent) {
        // Made once and reused for every frame that carries user information.
        _frameDisplayedEvent = std::make_unique<EventCustom>("AnimationFrameDisplayedNotification");
    }
    // The event's user data points at this member and at the frame's own map, and the next shown
    // frame overwrites them.
    _frameDisplayedData.target = _target;
    _frameDisplayedData.userInfo = &userInfo;
    _frameDisplayedEvent->setUserData(&_frameDisplayedData);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(_frameDisplayedEvent.get());
}

void Animate::stop()
{
    if (_animation->getRestoreOriginalFrame() && _target && _originalFrame) {
        if (auto* sprite = dynamic_cast<Sprite*>(_target)) {
            sprite->setSpriteFrame(_originalFrame);
        }
    }
    ActionInterval::stop();
}

Animate* Animate::clone() const
{
    // create retains the cloned animation.
    return create(_animation->clone());
}

Animate* Animate::reverse() const
{
    const auto& frames = _animation->getFrames();
    Vector<AnimationFrame*> reversed;
    reversed.reserve(frames.size());
    // Frames are cloned last to first; the walk ends at the first null entry.
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
        if (!*it) {
            break;
        }
        reversed.pushBack((*it)->clone());
    }
    // Keeps the delay per unit, the loop count and, below, the restore flag; null when
    // Animation::create fails.
    Animation* animation = Animation::create(reversed, _animation->getDelayPerUnit(), _animation->getLoops());
    if (!animation) {
        return nullptr;
    }
    animation->setRestoreOriginalFrame(_animation->getRestoreOriginalFrame());
    return create(animation);
}

} // namespace engine
