#pragma once

#include "engine/foundation/math/Vec2.h"
#include "engine/scenegraph/Sprite.h"

// A hot-air balloon that rises, sways from side to side in clock time
// (period 2 pi s) leaning the way it drifts, and starts again below the window
// after rising past y 250. Its climb slows from 5 to 1 unit per second over
// 20 s, then jumps back to 5. Not scheduled by itself: its owner calls update
// once per fixed step.
class dzBalloonBg : public engine::Sprite {
public:
    static constexpr float kTopY = 250.0f;
    static constexpr float kRestartY = -100.0f;

    // Autoreleased; null when the balloon frame is missing (logged).
    static dzBalloonBg* create();
    ~dzBalloonBg() override;

    bool init() override;
    void update(float dt) override;

    // Units per second.
    engine::Vec2 velocity;
    // Seconds summed over all updates.
    float clock = 0.0f;

protected:
    dzBalloonBg() = default;
};
