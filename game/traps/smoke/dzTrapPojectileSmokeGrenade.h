#pragma once

#include "game/arena/physics/gbxMovableObjectDelegate.h"
#include "game/traps/projectiles/dzTrapProjectile.h"

#include <cstdint>

namespace engine {
class ParticleSystemQuad;
}

// A sticky-smoke grenade: leaves the gun at 1,200 points/s on a 2 x 2 body
// under a fifth of the gravity, restarts its smoke at every solid-cell
// contact and drops its body at the next update, so it sticks where it was
// last drawn. When its life time is over it goes and the smoke stops; the
// emitted smoke fades out by itself. It never hurts or pushes anyone. The
// smoke is drawn above everything in the arena (z 100 in the entity world's
// layer); a grenade that goes before its life ends takes its smoke with it.
class dzTrapPojectileSmokeGrenade : public dzTrapProjectile, public gbxMovableObjectDelegate {
public:
    static constexpr float kLaunchSpeed = 1200.0f;
    static constexpr float kGravityScale = 0.2f;
    static constexpr float kBodySize = 2.0f;
    static constexpr int32_t kSmokeZ = 100;

    // Autoreleased; null without a world or without its frame.
    static dzTrapPojectileSmokeGrenade* create(
        const engine::Vec2& position, const engine::Vec2& direction, gbxWorld* world, float lifeTime);

    bool initGrenade(
        const engine::Vec2& position, const engine::Vec2& direction, gbxWorld* physicsWorld, float life);
    ~dzTrapPojectileSmokeGrenade() override;

    void update(float dt) override;
    // True also wakes the body.
    void setActive(bool isActive) override;
    // Never.
    bool overlaps(dzSpriteEntity* /*other*/) override { return false; }
    // Puts the smoke into the entity world's layer.
    void onEnter() override;
    // Restarts the smoke at the grenade, plays the smoke sound and flags the
    // hit, for every cell of the step.
    void willCollideWithCell(gbxMovableObject* body, gbxGrid* grid, const gbxAABB& cellBox,
        const gbxContact& contact, int32_t col, int32_t row) override;

    // Null when the particle description cannot be read: no smoke then.
    engine::ParticleSystemQuad* smoke = nullptr;
    float lifeTime = 0.0f;
    float lifeClock = 0.0f;
    bool hit = false;

protected:
    dzTrapPojectileSmokeGrenade() = default;

private:
    void endLife();
};
