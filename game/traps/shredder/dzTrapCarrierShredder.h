#pragma once

#include "game/traps/dzTrapCarrier.h"

#include <cstdint>
#include <vector>

// The shredder (sun, 13): travels to the level's shredder positions of its
// rail, in random order without repeats until they run out, and at each
// attack shoots the blade it holds 60 points inside the arena straight across.
// It chooses its own target (fixed). Warning 1.2 / max(4 - level, 1) s,
// recover 0.5 s; turned by 180 degrees on the bottom rail.
class dzTrapCarrierShredder : public dzTrapCarrier {
public:
    static constexpr float kMuzzleReach = 60.0f;
    static constexpr int32_t kBladeZ = 4;
    static constexpr float kLaunchDelay = 0.1f;

    // Autoreleased; null when init fails.
    static dzTrapCarrierShredder* create(const dzCarrierSpawnInfo* info);

    virtual bool initWithSpawnInfo(const dzCarrierSpawnInfo* info);
    // The next shredder position of the rail as the target. A rail without
    // positions keeps the carrier's x (logged once).
    void chooseTarget();
    // A blade at the muzzle, added to the trap layer and held, unless one is
    // held.
    void loadBlade();

    void onEnter() override;
    // Carries a held blade at the muzzle.
    void update(float dt) override;
    void onWarningPhase() override;
    void onIdlePhase() override;
    // The launch animation, then the blade goes.
    void onAttackPhase() override;

    float targetX = 0.0f;
    std::vector<int32_t> remainingPositions;

protected:
    dzTrapCarrierShredder() = default;

private:
    const std::vector<int32_t>* railPositions() const;

    bool reportedNoPositions = false;
};
