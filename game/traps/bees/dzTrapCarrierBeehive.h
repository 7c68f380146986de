#pragma once

#include "game/traps/dzTrapCarrier.h"

// The beehive (type 24): stands at the middle of its rail and has no attack
// phases. Blinking red at 1.5, 1.7 and 1.9 s after it is made, it releases
// at 2.0 s a swarm for each of "oneActive", "twoActive" and "threeActive"
// whose value is exactly 1, 10 points inside the arena from its rail, flying
// at "objectMoveSpeed". A hive sent away or destroyed before then releases
// nothing.
class dzTrapCarrierBeehive : public dzTrapCarrier {
public:
    static constexpr float kReleaseDelay = 2.0f;
    static constexpr const char* kReleaseKey = "beehive_spawn_delay";

    // Autoreleased; null when init fails.
    static dzTrapCarrierBeehive* create(const dzCarrierSpawnInfo* info);
    // Cancels a release still due.
    ~dzTrapCarrierBeehive() override;

    // Frame, standing still (turned on the bottom rail), the release due in
    // 2.0 s on the director's scheduler and the blinks.
    virtual bool initWithSpawnInfo(const dzCarrierSpawnInfo* info);
    // The swarms of the cart, released at once; nothing without an entity
    // world.
    void releaseSwarms(float elapsed);
    // Cancels a release still due, then leaves.
    void startLeaving() override;

protected:
    dzTrapCarrierBeehive() = default;

private:
    void cancelRelease();
};
