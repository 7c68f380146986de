#pragma once

#include "game/traps/projectiles/dzTrapProjectile.h"

#include <cstdint>

// A goo ball: falls under gravity, harmless in flight, and sticks to the
// solid cell it lands on (or the solid neighbour left, then right, of it).
// Stuck, it slows the players it touches by its drag (the entity world
// divides their velocity by it every step of contact) for 10 s, then fades
// out over 1 s, still slowing. It goes at once when its cell is destroyed.
class dzTrapPojectileGoo : public dzTrapProjectile {
public:
    static constexpr int32_t kFlying = 0;
    static constexpr int32_t kStuck = 1;
    static constexpr int32_t kFading = 2;
    static constexpr int32_t kActionTag = 1;
    static constexpr float kSpitSpeed = 1200.0f;
    static constexpr float kStickSeconds = 10.0f;
    static constexpr float kFadeSeconds = 1.0f;

    // Autoreleased; null without a world or without its frame.
    static dzTrapPojectileGoo* create(
        gbxWorld* world, float drag, const engine::Vec2& position, const engine::Vec2& direction);

    bool initGoo(
        gbxWorld* physicsWorld, float ballDrag, const engine::Vec2& position, const engine::Vec2& direction);

    void update(float dt) override;
    // Never in flight; afterwards the plain box overlap.
    bool overlaps(dzSpriteEntity* other) override;
    float getSlowFactor() const override { return drag; }

    int32_t state = kFlying;
    float stickTime = kStickSeconds;
    float stuckClock = 0.0f;
    float drag = 1.0f;
    // Flat index of the cell the ball stuck to; -1 before it landed.
    int32_t cell = -1;

private:
    void land();
};
