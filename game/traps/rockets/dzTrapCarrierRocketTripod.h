#pragma once

#include "game/traps/dzTrapCarrier.h"

#include <array>

class dzTrapPojectileRocket;

// A three-tube launcher (rocketTripod, 26) keeping to the farthest player's
// mirrored x: one straight rocket in the middle ("objectInnerMoveSpeed") and
// two at 45 degrees to its sides ("objectOuterMoveSpeed"), all fired at the
// start of the attack. Loads on entering and at every idle phase; warns
// silently for 1.2 / max(4 - level, 1) s.
class dzTrapCarrierRocketTripod : public dzTrapCarrier {
public:
    // Autoreleased; null when init fails.
    static dzTrapCarrierRocketTripod* create(const dzCarrierSpawnInfo* info);

    virtual bool initWithSpawnInfo(const dzCarrierSpawnInfo* info);
    // Loads the three rockets; nothing while loaded.
    void loadRockets();

    void onEnter() override;
    void update(float dt) override;
    void onIdlePhase() override { loadRockets(); }
    // In the attack phase: the recoil, the three rockets leave and the phase
    // becomes recover.
    void releaseHeldObject() override;
    void removeFromParentAndCleanup(bool cleanup) override;

    // Middle, left, right; null when not loaded.
    std::array<dzTrapPojectileRocket*, 3> rockets {};

protected:
    dzTrapCarrierRocketTripod() = default;
};
