#pragma once

#include "game/arena/pickups/dzPickup.h"

// The defusable bomb of the bombs challenge (type 5): it falls, ticks with
// its clock (the attached dzTimer, shown from the start) and can be touched
// while active; the manager accepts a touch with defuse, which stills it for
// good. The bomb never runs its clock itself: the bombs manager sets the
// dial from the challenge's own clock. While active it blocks nails; defused,
// it lets them pass.
class dzBombTwo : public dzPickup {
public:
    static constexpr float kClockDuration = 1.5f;

    // An active bomb of the frame "TVL_bomb_01.png" with a 26 x 26 body of
    // the world (none without one) and its clock, autoreleased; null when its
    // init fails.
    static dzBombTwo* create(gbxWorld* world);

    bool initWithWorld(gbxWorld* world);
    // Only while active: inactive, clock hidden, the defused frame and its sound.
    void defuse();

    // Enters, then the spawn sound.
    void onEnter() override;
    // Only an active bomb can be touched.
    bool overlaps(dzSpriteEntity* other) override;

    bool active = true;

protected:
    dzBombTwo() = default;
};
