#pragma once

#include "engine/foundation/Value.h"
#include "engine/scenegraph/actions/ActionInterval.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Animation;
class EventCustom;
class Node;
class SpriteFrame;

// What the "AnimationFrameDisplayedNotification" event carries as user data.
struct AnimationFrameData {
    Node* target = nullptr;
    const ValueMap* userInfo = nullptr;
};

// Plays the frames of an animation (retained) on a sprite, `loops` passes over
// the animation's duration. Each frame starts at the share of the delay units
// before it; an update that jumps over several frames shows each of them in
// turn. A frame with user information dispatches
// "AnimationFrameDisplayedNotification" when it is shown. With the
// animation's restore-original-frame flag, stop() puts back the frame the
// sprite had at the start. The target must be a Sprite; any other node is
// left alone.
class Animate : public ActionInterval {
public:
    // Null (logged) for a null animation.
    static Animate* create(Animation* animation);

    ~Animate() override;

    // An animation without delay units (no frames, or frames of 0 units) gives
    // every frame the split time 0.
    bool initWithAnimation(Animation* animation);

    Animation* getAnimation() const { return _animation; }

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    // Over a clone of the animation.
    Animate* clone() const override;
    // Over cloned frames in the opposite order.
    Animate* reverse() const override;

protected:
    Animate() = default;

    // Shows the frame at index on the sprite and announces its user information.
    void showFrame(std::size_t index);

    std::vector<float> _splitTimes;
    int _nextFrame = 0;
    SpriteFrame* _originalFrame = nullptr;
    unsigned int _executedLoops = 0;
    Animation* _animation = nullptr;
    std::unique_ptr<EventCustom> _frameDisplayedEvent;
    AnimationFrameData _frameDisplayedData;
};

} // namespace engine
