#pragma once

#include "game/arena/background/dzBackground.h"

// Arena three: a valley with a mountain and its clouds, cloud and mist
// strips, three stands of 20 spectators on poles, a pillar climber and a
// roller coaster that each run again after a pause drawn once, overlays and
// the stilts. Ignores carriers.
class dzBackgroundArenaThree : public dzBackground {
public:
    static constexpr const char* kSheet = "spritesheets/backgrounds/TVL_background_arena_3.plist";

    static dzBackgroundArenaThree* create();
    ~dzBackgroundArenaThree() override;

    bool init() override;

protected:
    dzBackgroundArenaThree() = default;

private:
    // A sprite of the frame that plays the animation, then waits the pause
    // (whole hundredths of a second from minimum to maximum, drawn once) and
    // plays it again, forever.
    void addRide(
        const char* frameName, const engine::Vec2& position, const char* animation, int minimum, int maximum);
    void addPole(const engine::Vec2& position);
};
