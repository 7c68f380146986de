#pragma once

#include "game/traps/dzTrapCarrier.h"

class dzTrapPojectileObstacle;

// The obstacle dropper (obstacleDropper, 23): chooses its own target, the
// left edge of a random grid column, at every idle phase and follows it along
// the rail, holding an obstacle 60 below itself on either rail; the attack
// lets the obstacle fall. Warning 1.2 / max(4 - level, 1) s, recover 0.5 s.
class dzTrapCarrierObstacleDropper : public dzTrapCarrier {
public:
    static constexpr float kHoldDrop = 60.0f;
    static constexpr int32_t kObstacleZ = 44;
    static constexpr int32_t kColumns = 30;
    static constexpr float kColumnWidth = 32.0f;

    // Autoreleased; null when init fails.
    static dzTrapCarrierObstacleDropper* create(const dzCarrierSpawnInfo* info);

    virtual bool initWithSpawnInfo(const dzCarrierSpawnInfo* info);
    // An obstacle under the dropper, added to the trap layer and held, unless
    // one is held.
    void loadObstacle();

    void onEnter() override;
    // Carries a held obstacle under the dropper.
    void update(float dt) override;
    // Loads the next obstacle and picks a new column.
    void onIdlePhase() override;

    // Set from the tag of each loaded obstacle.
    bool obstacleFlag = false;

protected:
    dzTrapCarrierObstacleDropper() = default;
};
