#pragma once

#include "game/traps/dzTrapCarrier.h"

class dzTrapProjectileNail;

// The nail gun (nailgun, 15): follows its target's x, holds a loaded nail at
// its muzzle, warns for 1.2 / max(4 - level, 1) s and fires the nail straight
// across the arena at the start of each attack, with a recoil; it reloads at
// every idle phase.
class dzTrapCarrierNailGun : public dzTrapCarrier {
public:
    static constexpr float kMuzzleReach = 45.0f;
    static constexpr int32_t kNailZ = 4;

    // Autoreleased; null when init fails.
    static dzTrapCarrierNailGun* create(const dzCarrierSpawnInfo* info);

    virtual bool initWithSpawnInfo(const dzCarrierSpawnInfo* info);
    // A nail at the gun, added to the trap layer and held, unless one is held.
    void loadNail();

    void onEnter() override;
    // Carries a held nail at the muzzle and runs its step.
    void update(float dt) override;
    void onIdlePhase() override { loadNail(); }
    void onAttackPhase() override;
    void releaseHeldObject() override;

    // Read at set-up; each nail reads the parameter anew.
    float nailSpeed = 0.0f;

protected:
    dzTrapCarrierNailGun() = default;

private:
    dzTrapProjectileNail* heldNail() const;
};
