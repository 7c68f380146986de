#pragma once

#include "game/arena/physics/gbxMovableObjectDelegate.h"
#include "game/traps/projectiles/dzTrapProjectile.h"

#include <cstdint>

namespace engine {
class Sprite;
}

// A boulder: a 50 x 50 body (inactive until released) that falls, rolls
// towards the far half of the arena, turns back at walls and kills what its
// box touches (tag boulder, for both colours). A bouncing (yellow) boulder
// first bounces off floors bounceCount times, with kicks that shrink from 700
// by 700 / bounceCount each time, and rolls only afterwards; water makes it
// roll like a red one. Landings and bounces shake the screen; a landing
// raises dust and plays its sound once, not again before 0.1 s in the air.
// The rolling sound plays from the first landing until the boulder is
// destroyed, its "OnGround" parameter following the ground contact.
//
// The boulder is never removed for leaving the arena: it lives until the
// round's dismissal. The glare is a child; the dust goes to the parent.
class dzTrapPojectileBoulder : public dzTrapProjectile, public gbxMovableObjectDelegate {
public:
    static constexpr float kSize = 50.0f;
    static constexpr float kFirstKick = 700.0f;
    static constexpr int32_t kBoulderZ = 44;

    // Autoreleased; null when init fails (no world).
    static dzTrapPojectileBoulder* create(gbxWorld* world, bool bouncing, float acceleration, float maxSpeed,
        float weight, int32_t bounceCount, const engine::Vec2& position);

    ~dzTrapPojectileBoulder() override;

    bool initBoulder(gbxWorld* physicsWorld, bool isBouncing, float pushAcceleration, float speedLimit,
        float weight, int32_t bounces, const engine::Vec2& position);

    // Makes the edge marker.
    void onEnter() override;
    void update(float dt) override;
    // True wakes the body and aims the roll at the other half of the arena.
    void setActive(bool isActive) override;
    // A change of state sets both dampings to 0.98, whatever was asked.
    void setInWater(bool isInWater, float damping) override;
    using dzSpriteEntity::setInWater;
    // Walls turn the roll; floors bounce a yellow boulder or land a boulder.
    void willCollideWithCell(gbxMovableObject* body, gbxGrid* grid, const gbxAABB& cellBox,
        const gbxContact& contact, int32_t col, int32_t row) override;

    engine::Sprite* glare = nullptr;
    engine::Vec2 rollDirection { 1.0f, 0.0f };
    float acceleration = 0.0f;
    float maxSpeed = 0.0f;
    float bounceStrength = kFirstKick;
    int32_t bounceCount = 0;
    int32_t bouncesDone = 0;
    bool bouncing = false;
    int32_t landingSound = -1;
    float airborneClock = 0.0f;
    int32_t rollingSound = -1;

protected:
    dzTrapPojectileBoulder() = default;

private:
    // Whether the body may still be pushed along its roll.
    bool belowMaxSpeed() const;
    void pushAlongRoll(float dt);
    void startRollingSound();
    void shake();
    void raiseDust(const gbxGrid* grid, int32_t row);
    void updateWarningIndicator();
};
