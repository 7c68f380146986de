#pragma once

#include "game/arena/traps/dzTrap.h"

class dzTrapCarrier;
class dzWarningIndicator;
class gbxMovableObject;

// Base of whatever a carrier throws, fires or drops: a trap object (kind 2)
// with the carrier that released it and an active flag the kinds wait for.
// The owner and the screen-edge indicator are not owned: the owner forgets
// itself in its listed projectiles when it leaves the scene; the indicator
// belongs to the entity world's layer and is flagged removed when the
// projectile leaves the scene.
class dzTrapProjectile : public dzTrap {
public:
    virtual void setActive(bool isActive) { active = isActive; }
    // Makes the indicator once: tracking this projectile, added through the
    // entity world at z 44 (which updates it and drops it once removed).
    // Nothing without an entity world.
    virtual void showWarningIndicator();
    virtual void setOwnerCarrier(dzTrapCarrier* carrier) { ownerCarrier = carrier; }
    // Unit vector from this body's position to the other's; zero without
    // either body.
    virtual engine::Vec2 directionToBody(const gbxMovableObject* other) const;

    // The named frame and world (a missing frame is logged and left empty);
    // kind trap projectile.
    bool initWithFrameName(const std::string& frameName, gbxWorld* world) override;

    // Flags the indicator removed, then exits.
    void onExit() override;

    dzTrapCarrier* ownerCarrier = nullptr;
    dzWarningIndicator* warningIndicator = nullptr;
    bool active = false;

protected:
    dzTrapProjectile() = default;
};
