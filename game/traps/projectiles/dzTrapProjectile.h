#pragma once

#include "game/arena/traps/dzTrap.h"

class dzTrapCarrier;

// Base of whatever a carrier throws, fires or drops: a trap object (kind 2)
// with the carrier that released it and an active flag the kinds wait for.
// The owner is not owned; carriers outlive nothing they release, so kinds
// read it only while it is set.
class dzTrapProjectile : public dzTrap {
public:
    virtual void setActive(bool isActive) { active = isActive; }
    virtual void setOwnerCarrier(dzTrapCarrier* carrier) { ownerCarrier = carrier; }

    // The named frame and world (a missing frame is logged and left empty);
    // kind trap projectile.
    bool initWithFrameName(const std::string& frameName, gbxWorld* world) override;

    dzTrapCarrier* ownerCarrier = nullptr;
    bool active = false;

protected:
    dzTrapProjectile() = default;
};
