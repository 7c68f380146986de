#pragma once

#include "game/traps/dzTrapCarrier.h"

namespace engine {
class Sprite;
}

// The sticky-smoke gun (stickysmoke, 25): patrols its rail, turns its barrel
// towards its target player within 45 degrees of the vertical and at each
// attack fires a smoke grenade from the rail line along its aim. Warning
// 1.2 / max(4 - level, 1) s, recover 0.2 s; turned by 180 degrees on the
// bottom rail.
class dzTrapCarrierStickySmoke : public dzTrapCarrier {
public:
    static constexpr float kRecoverSeconds = 0.2f;
    static constexpr int32_t kGrenadeZ = 44;

    // Autoreleased; null when init fails.
    static dzTrapCarrierStickySmoke* create(const dzCarrierSpawnInfo* info);
    // The aim (degrees, counter-clockwise from +x) towards the offset from
    // the gun, clamped: -45 to -135 on the top rail, 45 to 135 on the bottom
    // rail. A zero offset aims at 0 before the clamp.
    static float clampedAim(const engine::Vec2& offset, bool bottom);

    virtual bool initWithSpawnInfo(const dzCarrierSpawnInfo* info);

    // The rail, the phases, then the aim and the barrel.
    void update(float dt) override;
    // A grenade along the aim, added to the trap layer and released, with
    // the shoot sound (also when no grenade could be made).
    void releaseHeldObject() override;

    engine::Sprite* barrel = nullptr;
    float aimAngle = 0.0f;

protected:
    dzTrapCarrierStickySmoke() = default;
};
