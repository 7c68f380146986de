#pragma once

#include "engine/foundation/Ref.h"
#include "engine/foundation/Value.h"
#include "engine/foundation/Vector.h"

namespace engine {

class SpriteFrame;

// One entry of an animation: a sprite frame (retained) shown for a number of
// delay units, with free user information.
class AnimationFrame : public Ref, public Clonable {
public:
    // Autoreleased; null (logged) for a null sprite frame.
    static AnimationFrame* create(SpriteFrame* spriteFrame, float delayUnits, const ValueMap& userInfo);

    ~AnimationFrame() override;

    bool initWithSpriteFrame(SpriteFrame* spriteFrame, float delayUnits, const ValueMap& userInfo);

    // A new autoreleased frame over a clone of the sprite frame.
    AnimationFrame* clone() const override;

    SpriteFrame* getSpriteFrame() const { return _spriteFrame; }
    // Retains the new frame, releases the old one.
    void setSpriteFrame(SpriteFrame* spriteFrame);
    float getDelayUnits() const { return _delayUnits; }
    void setDelayUnits(float delayUnits) { _delayUnits = delayUnits; }
    const ValueMap& getUserInfo() const { return _userInfo; }
    ValueMap& getUserInfo() { return _userInfo; }
    void setUserInfo(const ValueMap& userInfo) { _userInfo = userInfo; }

protected:
    AnimationFrame() = default;

private:
    SpriteFrame* _spriteFrame = nullptr;
    float _delayUnits = 0.0f;
    ValueMap _userInfo;
};

// A list of animation frames (retained) with a timing: frame i lasts its delay
// units x the delay per unit (seconds). loops is the number of passes an
// Animate plays.
class Animation : public Ref, public Clonable {
public:
    // Empty, delay per unit 0, one loop; autoreleased.
    static Animation* create();
    // Autoreleased; null when init fails.
    static Animation* create(const Vector<AnimationFrame*>& frames, float delayPerUnit, unsigned int loops = 1);

    ~Animation() override;

    bool init() { return true; }
    // Replaces the frames; the total delay units grow by the new frames' units.
    bool initWithAnimationFrames(const Vector<AnimationFrame*>& frames, float delayPerUnit, unsigned int loops);

    // Appends the frame for one delay unit. A null frame is logged and ignored.
    void addSpriteFrame(SpriteFrame* spriteFrame);

    // Seconds of one pass: total delay units x delay per unit.
    float getDuration() const { return _totalDelayUnits * _delayPerUnit; }

    // A new autoreleased animation sharing the same frame objects.
    Animation* clone() const override;

    float getTotalDelayUnits() const { return _totalDelayUnits; }
    float getDelayPerUnit() const { return _delayPerUnit; }
    void setDelayPerUnit(float delayPerUnit) { _delayPerUnit = delayPerUnit; }
    const Vector<AnimationFrame*>& getFrames() const { return _frames; }
    void setFrames(const Vector<AnimationFrame*>& frames) { _frames = frames; }
    bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }
    void setRestoreOriginalFrame(bool restore) { _restoreOriginalFrame = restore; }
    unsigned int getLoops() const { return _loops; }
    void setLoops(unsigned int loops) { _loops = loops; }

protected:
    Animation() = default;

private:
    float _totalDelayUnits = 0.0f;
    float _delayPerUnit = 0.0f;
    Vector<AnimationFrame*> _frames;
    bool _restoreOriginalFrame = false;
    unsigned int _loops = 1;
};

} // namespace engine
