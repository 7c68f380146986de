#pragma once

#include "game/arena/physics/gbxMovableObjectDelegate.h"
#include "game/traps/projectiles/dzTrapProjectile.h"

#include <cstdint>

// A gattler bullet: a 1 x 1 body flying straight, without gravity or
// damping, that kills on overlap (tag gattler) until it stops on the face of
// the first solid cell it meets with a ricochet. Near an open end of a
// platform the ricochet sits 9 points in from the edge. A bullet found inside
// a solid cell while still flying shakes the screen and goes without one.
class dzTrapPojectileBullet : public dzTrapProjectile, public gbxMovableObjectDelegate {
public:
    static constexpr int32_t kFlying = 0;
    static constexpr int32_t kHit = 1;
    static constexpr int32_t kHitActionTag = 1;
    static constexpr float kEdgeInset = 9.0f;

    // Autoreleased; null without a world or without its frame.
    static dzTrapPojectileBullet* create(
        gbxWorld* world, float speed, const engine::Vec2& position, const engine::Vec2& direction);

    bool initBullet(
        gbxWorld* physicsWorld, float speed, const engine::Vec2& position, const engine::Vec2& direction);

    void update(float dt) override;
    // Stops the bullet on the face of a solid cell and plays the ricochet.
    void willCollideWithCell(gbxMovableObject* body, gbxGrid* grid, const gbxAABB& cellBox,
        const gbxContact& contact, int32_t col, int32_t row) override;

    int32_t state = kFlying;

protected:
    dzTrapPojectileBullet() = default;
};
