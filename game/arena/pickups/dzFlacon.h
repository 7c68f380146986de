#pragma once

#include "game/arena/pickups/dzPickup.h"
#include "game/arena/pickups/dzPotionColour.h"

#include <cstdint>

namespace engine {
class Sprite;
}

class gbxPlayer;

// A potion bottle of the cauldrons challenge (type 10): it floats down on its
// parachute in its colour until a player catches it. The catch links bottle
// and player both ways (holder here, carriedPickup there; a player carries at
// most one bottle) and reports nothing: delivery happens when the player
// touches a cauldron. A carried bottle follows 12 points behind the player
// (the side given by the sign of his x scale) and 12 up. A bottle whose body
// lands breaks, freeing its holder; a removed bottle (a delivered one) frees
// him too, and so does a bottle that leaves the stage.
class dzFlacon : public dzPickup {
public:
    static constexpr float kCarryOffset = 12.0f;

    // Autoreleased, or null when the sprite cannot be built.
    static dzFlacon* create(gbxWorld* world);

    // The blue frame, a 32 x 31 body of the world (none without one) with
    // damping 0.5, and the parachute behind the bottle.
    bool initWithWorld(gbxWorld* world);
    // Shows a colour (0, 1 or 2) that differs from the current one; other
    // values are logged and ignored.
    void setColour(int32_t newColour);
    // Once: broken, holder freed, the break sound and animation, then removed.
    void breakBottle();

    // Entity update; a held bottle follows its holder, a landed one breaks.
    void update(float dt) override;
    // The catch, by a player who carries nothing, of a whole bottle nobody holds.
    void collect(dzSpriteEntity* by) override;
    // Removing a held bottle frees its holder.
    void setRemoved(bool isRemoved) override;
    // Frees the holder, then exits.
    void onExit() override;

    engine::Sprite* parachute = nullptr;
    // Not owned; the player carrying the bottle, or null.
    gbxPlayer* holder = nullptr;
    int32_t colour = dzPotionColour::kNone;
    // Once caught, for good.
    bool carried = false;
    bool broken = false;

protected:
    dzFlacon() = default;

private:
    void releaseHolder();
};
