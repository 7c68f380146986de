#pragma once

#include "engine/scenegraph/Sprite.h"

#include <string>

// One puppet of the crowd: puppet "a" to "d" at random, fading in over 0 to
// 1.95 s, idling in one of two variants (four passes, then a new pick) and
// cheering once on request, then idling again. A spectator still fading in
// does not cheer. Animations come from the arena services; without one a
// spectator just stands on its frame.
class dzSpectator : public engine::Sprite {
public:
    // Tag of the idle and cheer animations (the fade-in has its own).
    static constexpr int kAnimationTag = 1;
    static constexpr int kFadeTag = 2;

    // New, init, autoreleased; null (logged by the sprite) when the puppet's
    // frame is missing.
    static dzSpectator* create();

    ~dzSpectator() override;

    bool init() override;
    // Fully shown, plays a random idle variant four times, then picks again.
    void idle();
    // A random cheer variant once, then idle; ignored while fading in.
    void cheer();

    // "a", "b", "c" or "d".
    std::string puppet;
    bool fadingIn = false;

private:
    // Runs the animation passes times, then idle; returns false when there
    // is no such animation.
    bool playThenIdle(const std::string& animation, unsigned int passes);
    std::string randomVariant() const;
};
