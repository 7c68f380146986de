#pragma once

#include "game/arena/physics/gbxAABB.h"
#include "game/traps/dzTrapCarrier.h"

#include <cstdint>

namespace engine {
class Sprite;
} // namespace engine

class dzLoopBlockerPart;

// Closes the arena's horizontal wrap: an invisible carrier in the middle of
// its rail holding a deadly blocker at each side edge, its width (the
// distance between the blockers) 960 at rest. loopBlocker (17) burns there
// for good; loopBlockerMoving (18) closes to "carrierGapWidth", rests, opens
// back to 960, rests, and so on. Both are harmless for the first 1.5 s after
// creation, whatever their move state, and while leaving; a leaving moving
// blocker still changes its width while its phase is attack.
class dzTrapCarrierLoopBLocker : public dzTrapCarrier {
public:
    static constexpr float kArmingTime = 1.5f;
    static constexpr float kHalfWidth = 20.0f;
    static constexpr float kHalfHeight = 640.0f;
    static constexpr float kOpenWidth = 960.0f;

    // Autoreleased; null when init fails.
    static dzTrapCarrierLoopBLocker* create(const dzCarrierSpawnInfo* info);
    ~dzTrapCarrierLoopBLocker() override;

    virtual bool initWithSpawnInfo(const dzCarrierSpawnInfo* info);
    // Carrier step, parts and boxes at the width, arming; once armed the
    // flaming sound (fixed) or the closing and opening (moving).
    void update(float dt) override;
    // The base's entering and leaving, keeping the phase: the blocker starts
    // closing as it arms and may go on closing as it leaves.
    void updateEntering(float dt) override;
    void updateLeaving(float dt) override;
    void onWarningPhase() override { }
    // Starts the next movement of the moving kind; releases nothing.
    void onAttackPhase() override;
    // Either box against the entity's body, once armed and while active.
    bool overlaps(dzSpriteEntity* other) override;

    bool isMoving() const { return getTag() == kDzTrapTypeLoopBlockerMoving; }

    gbxAABB leftBox;
    gbxAABB rightBox;
    dzLoopBlockerPart* leftPart = nullptr;
    dzLoopBlockerPart* rightPart = nullptr;
    engine::Sprite* leftHolder = nullptr;
    engine::Sprite* rightHolder = nullptr;
    engine::Sprite* leftPipe = nullptr;
    engine::Sprite* rightPipe = nullptr;
    float armingTime = kArmingTime;
    float armingClock = 0.0f;
    float gapOffset = 16.0f;
    float gapWidth = 0.0f;
    bool movingIn = true;
    int32_t retractSound = -1;
    int32_t flamingSound = -1;

protected:
    dzTrapCarrierLoopBLocker() = default;

private:
    void placeParts();
    void endMovement(float newWidth, const char* idleParameter);
};
