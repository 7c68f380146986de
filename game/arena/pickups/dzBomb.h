#pragma once

#include "game/arena/pickups/dzPickup.h"

#include <cstdint>

class dzTimer;

// The bomb of versus bombs (type 4): dropped by a player at his feet, it shows
// a draining clock and bursts into three heat-seeking rockets in its owner's
// colours when the clock runs out, then plays its explosion and is flagged
// removed. An opponent's touch takes it away at once, without rockets; the
// owner walks over it freely. It has no delegate. The rockets come from the
// traps controller's rocket launcher (installed by the traps room).
//
// The clock is the entity's attached node, a child at z 999. Without the clock
// (its frames are missing) the bomb counts its fuse itself.
class dzBomb : public dzPickup {
public:
    static constexpr int32_t kRocketZ = 44;
    // Action tag of the explosion.
    static constexpr int kExplodeTag = 33;
    static constexpr int32_t kNoOwner = 4;

    // A bomb with a 36 x 46 body of the world at the position, autoreleased;
    // null when its sprite cannot be built.
    static dzBomb* create(gbxWorld* world, const engine::Vec2& position);

    bool initWithWorld(gbxWorld* world, const engine::Vec2& position);
    // Stores the owner (player index) and shows his bomb; other values keep
    // the frame.
    void setOwner(int32_t playerIndex);
    // The clock drains from explodeTime seconds, then the bomb bursts.
    void arm(float explodeTime);
    // Three rockets, then the explosion. Once.
    void onClockEnded();

    // An opponent of the owner (a player) takes the bomb away while it has
    // not exploded; nothing is reported.
    void collect(dzSpriteEntity* by) override;
    // The entity's step (and the clock's), the fuse without a clock, and the
    // end of the explosion.
    void update(float dt) override;

    bool exploded = false;
    float explodeTime = 0.0f;
    int32_t owner = kNoOwner;

protected:
    dzBomb() = default;

private:
    dzTimer* clock() const;
    void launchRockets();
    void explode();

    bool armed = false;
    float fuse = 0.0f;
};
