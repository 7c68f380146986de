/*
 * Builds animation frames and animations through create functions that allocate without throwing,
 * run an init, and return an autoreleased object, or null after deleting the half-made one. A
 * frame holds its sprite frame by reference count and releases it when destroyed. An animation
 * keeps its frames in an engine Vector and sums their delay units into the total that gives its
 * duration.
 */
#include "engine/scenegraph/Animation.h"

#include "engine/foundation/Log.h"
#include "engine/scenegraph/SpriteFrame.h"

#include <new>

namespace engine {

AnimationFrame* AnimationFrame::create(SpriteFrame* spriteFrame, float delayUnits, const ValueMap& userInfo)
{
    auto* frame = new (std::nothrow) AnimationFrame();
    if (frame && frame->initWithSpriteFrame(spriteFrame, delayUnits, userInfo)) {
        frame->autorelease();
        return frame;
    }
    delete frame;
    return nullptr;
}

AnimationFrame::~AnimationFrame()
{
    if (_spriteFrame) {
        _spriteFrame->release();
    }
}

bool AnimationFrame::initWithSpriteFrame(SpriteFrame* spriteFrame, float delayUnits, const ValueMap& userInfo)
{
    if (!spriteFrame) {
        logMessage("AnimationFrame: no sprite frame (an unknown frame name?); frame not made");
        return false;
    }
    setSpriteFrame(spriteFrame);
    _delayUnits = delayUnits;
    // The address check lets a frame be re-initialised with its own user info without assigning
    // the map to itself.
    if (&userInfo != &_userInfo) {
        _userInfo = userInfo;
    }
    return true;
}

void AnimationFrame::setSpriteFrame(SpriteFrame* spriteFrame)
{
    setRetained(_spriteFrame, spriteFrame);
}

AnimationFrame* AnimationFrame::clone() const
{
    auto* copy = new (std::nothrow) AnimationFrame();
    if (!copy) {
        return nullptr;
    }
    // The copy gets a clone of the sprite frame, not the same object; a frame without a sprite
    // frame fails init here, so clone returns null.
    if (!copy->initWithSpriteFrame(_spriteFrame ? _spriteFrame->clone() : nullptr, _delayUnits, _userInfo)) {
        delete copy;
        return nullptr;
    }
    copy->autorelease();
    return copy;
}

Animation* Animation::create()
{
    auto* animation = new (std::nothrow) Animation();
    if (animation && animation->init()) {
        animation->autorelease();
        return animation;
    }
    delete animation;
    return nullptr;
}

Animation* Animation::create(const Vector<AnimationFrame*>& frames, float delayPerUnit, unsigned int loops)
{
    auto* animation = new (std::nothrow) Animation();
    if (animation && animation->initWithAnimationFrames(frames, delayPerUnit, loops)) {
        animation->autorelease();
        return animation;
    }
    delete animation;
    return nullptr;
}

Animation::~Animation() = default;

bool Animation::initWithAnimationFrames(const Vector<AnimationFrame*>& frames, float delayPerUnit, unsigned int loops)
{
    // The total is added to, not set: on a fresh object it starts at 0, so frames of 1, 2 and 1
    // units give 4, and a delay per unit of 0.1 then gives 0.4 seconds.
    _delayPerUnit = delayPerUnit;
    _loops = loops;
    _frames = frames;
    for (AnimationFrame* frame : frames) {
        _totalDelayUnits += frame->getDelayUnits();
    }
    // Always true, so create with frames returns null only when allocation fails.
    return true;
}

void Animation::addSpriteFrame(SpriteFrame* spriteFrame)
{
    AnimationFrame* frame = AnimationFrame::create(spriteFrame, 1.0f, ValueMap());
    if (!frame) {
        return;
    }
    _frames.pushBack(frame);
    _totalDelayUnits += 1.0f;
}

Animation* Animation::clone() const
{
    auto* copy = new (std::nothrow) Animation();
    if (!copy) {
        return nullptr;
    }
    // The copy starts from zero delay units, so its total is recomputed from the shared frame
    // list.
    copy->initWithAnimationFrames(_frames, _delayPerUnit, _loops);
    copy->setRestoreOriginalFrame(_restoreOriginalFrame);
    copy->autorelease();
    return copy;
}

} // namespace engine
