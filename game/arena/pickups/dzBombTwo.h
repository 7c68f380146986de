#pragma once

#include "game/arena/pickups/dzPickup.h"

// The defusable bomb of the bombs challenge (type 5). While active it blocks
// nails; defused, it lets them pass. Only what the entity world reads so far:
// the bomb's body, clock, animation and defusing come with the challenge.
class dzBombTwo : public dzPickup {
public:
    // An active bomb of the frame "TVL_bomb_01.png" without a body,
    // autoreleased; null when its init fails.
    static dzBombTwo* create(gbxWorld* world);

    bool active = true;

protected:
    dzBombTwo() = default;
};
