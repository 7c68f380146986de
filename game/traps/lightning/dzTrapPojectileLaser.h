#pragma once

#include "game/arena/physics/gbxMovableObjectDelegate.h"
#include "game/traps/projectiles/dzTrapProjectile.h"

#include <cstdint>

class gbxPlayer;

// The cyclops card's beam (tag 1): follows its owner, pointing where he
// looks, and makes him collect every barrel its body touches, also across
// the wrapped arena edge. It never hurts players. Flagged removed once it has
// no owner; leaving the scene it clears the owner's reference to it.
class dzTrapPojectileLaser : public dzTrapProjectile, public gbxMovableObjectDelegate {
public:
    static constexpr int32_t kSegments = 5;
    static constexpr float kLength = 224.0f;
    static constexpr int32_t kLaserZ = 44;

    // Autoreleased; null when its frame is missing. The second point is not
    // used.
    static dzTrapPojectileLaser* create(
        gbxWorld* world, const engine::Vec2& position, const engine::Vec2& unused);
    bool initLaser(gbxWorld* world, const engine::Vec2& position);

    void update(float dt) override;
    void onExit() override;
    // Barrels only, also with the barrel's box moved by +-960.
    bool overlaps(dzSpriteEntity* other) override;
    gbxPlayer* getOwnerPlayer() const override { return owner; }

    int32_t segmentCount = kSegments;
    float length = kLength;
    gbxPlayer* owner = nullptr;

protected:
    dzTrapPojectileLaser() = default;
};
