#pragma once

#include "game/traps/projectiles/dzTrapProjectile.h"

#include <cstdint>

namespace engine {
class Sprite;
}

// The water cannon's drop: a 1 x 1 body under gravity that pushes the players
// it touches (tag water cannon; the entity world applies the push at most
// once per player and step), splashes on every contact and keeps rolling on
// the ground at 200 points/s or more. Water removes it. The splash sprite is
// a sibling in the drop's layer, added on entry and removed with the drop.
// A drop of a water cannon tells it of every contact and every step on the
// ground (its splash and ground flags).
class dzTrapPojectileWaterDrup : public dzTrapProjectile {
public:
    // Autoreleased, active; null when init fails.
    static dzTrapPojectileWaterDrup* create(
        gbxWorld* world, bool facingRight, float pushForce, const engine::Vec2& position);

    bool initDrop(gbxWorld* world, bool facingRight, float pushForce, const engine::Vec2& position);

    float getPushForce() const override { return pushForce; }
    void onEnter() override;
    void setRemoved(bool isRemoved) override;
    // The box test; a contact starts a splash from the drop's position.
    bool overlaps(dzSpriteEntity* other) override;
    void update(float dt) override;

    int32_t spinAngle = 0;
    engine::Sprite* splashSprite = nullptr;
    int32_t facingRight = 0;
    float pushForce = 0.0f;
    engine::Vec2 splashDirection;
    bool splashing = false;

protected:
    dzTrapPojectileWaterDrup() = default;
};
