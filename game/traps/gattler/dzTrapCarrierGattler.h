#pragma once

#include "game/traps/dzTrapCarrier.h"

#include <cstdint>

namespace engine {
class Sprite;
}

// A three-barrelled gun on its rail (gattler, 20). It patrols, stops to spin
// up for 1.2 / max(4 - level, 1) s and, standing still, fires a volley of
// three bullets every "carrierFireRate" seconds while on its rail:
// "objectBulletAmount" + 1 volleys, then it recovers for 0.5 s. The left and
// right bullets lean out by "objectCannonAngle" degrees; each bullet gets a
// random spread of up to "objectMaxBulletAngleOffset" degrees either way.
class dzTrapCarrierGattler : public dzTrapCarrier {
public:
    static constexpr float kRepickDistance = 300.0f;
    static constexpr float kBarrelSpacing = 15.0f;
    static constexpr float kMuzzleReach = 25.0f;
    static constexpr int32_t kBulletZ = 44;

    // Autoreleased; null when init fails.
    static dzTrapCarrierGattler* create(const dzCarrierSpawnInfo* info);

    virtual bool initWithSpawnInfo(const dzCarrierSpawnInfo* info);
    // One bullet from each barrel, only while on the rail.
    virtual void fireVolley();
    // Spread of one bullet in degrees: a draw in [-max, max) in whole
    // degrees, 0 when the range truncates to nothing.
    static float drawAngleOffset(float maxOffset);

    void update(float dt) override;
    // Starts the volleys and the spin; holds nothing to release.
    void onAttackPhase() override;

    engine::Sprite* leftBarrel = nullptr;
    engine::Sprite* centreBarrel = nullptr;
    engine::Sprite* rightBarrel = nullptr;
    float bulletSpeed = 0.0f;
    int32_t volleyLimit = 0;
    int32_t volleyCount = 0;
    float cannonAngle = 0.0f;
    float maxAngleOffset = 0.0f;
    float fireInterval = 0.0f;
    float fireClock = 0.0f;

protected:
    dzTrapCarrierGattler() = default;
};
