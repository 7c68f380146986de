#pragma once

#include "engine/scenegraph/Sprite.h"

#include <array>
#include <string>

namespace engine {
class Sequence;
}

// One puppet of the crowd: puppet "a" to "d" at random, fading in over 0 to
// 1.95 s, idling in one of two variants (four passes, then a new pick) and
// cheering once on request, then idling again. A spectator still fading in
// does not cheer. Animations come from the arena services; without one a
// spectator just stands on its frame. The four animations (idle and cheer,
// variants "a" and "b") are asked for once, at init, and their actions are
// replayed from then on.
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

    // The animations by index: idle "a", idle "b", cheer "a", cheer "b".
    enum Animation { kIdleA, kIdleB, kCheerA, kCheerB, kAnimationCount };

    // "a", "b", "c" or "d".
    std::string puppet;
    bool fadingIn = false;
    // The animation names, "TVL_puppet_<puppet>_<idle|cheer>_<variant>".
    std::array<std::string, kAnimationCount> animationNames;
    // The animation last started, -1 before the first.
    int playing = -1;

private:
    // Asks for the four animations and builds their plays.
    void buildPlays();
    // Runs the animation its passes, then idle; returns false when there is
    // no such animation.
    bool playThenIdle(int animation);
    // 0 for "a", 1 for "b".
    int randomVariant() const;

    // Each animation's passes followed by the next pick, twice: a play ends
    // by starting the next one from its own last step, so consecutive plays
    // take turns between the two copies and a play never restarts itself.
    std::array<std::array<engine::Sequence*, kAnimationCount>, 2> _plays {};
    int _copy = 0;
};
