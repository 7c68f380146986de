#pragma once

#include "game/arena/physics/gbxAABB.h"
#include "game/traps/dzTrapCarrier.h"

#include <cstdint>

namespace engine {
class Node;
class Sprite;
} // namespace engine

// The sweeper (sweeper 7 to the right, sweeperReverse 8 to the left): once on
// its rail it charges through the body animation while creeping at the
// warm-up speed, then lights a vertical beam and travels at the move speed
// for good, wrapping round the arena edges. The beam kills players touching
// its box (x +-16 around the carrier, 640 up and down from the rail) only
// while the carrier is active and the charge is over. The box takes the
// carrier's x at the start of each step, so after a wrap it catches up one
// step late.
class dzTrapCarrierSweeper : public dzTrapCarrier {
public:
    static constexpr int32_t kSegments = 7;
    static constexpr float kHalfWidth = 16.0f;
    static constexpr float kHalfHeight = 640.0f;

    // Autoreleased; null when init fails.
    static dzTrapCarrierSweeper* create(const dzCarrierSpawnInfo* info);
    ~dzTrapCarrierSweeper() override;

    virtual bool initWithSpawnInfo(const dzCarrierSpawnInfo* info);
    // Plays the charge animation, then starts the sweep.
    void onArrived() override;
    // Shake and flash, the beam shown and deadly, the move speed, the travel
    // sound.
    void startSweep();
    // The box takes the carrier's x, then the carrier steps.
    void update(float dt) override;
    // Travels at the current speed, then the base's phase timer.
    void updateActive(float dt) override;
    // Players only, after the charge, while active; a hit restarts the ripple
    // on every segment.
    bool overlaps(dzSpriteEntity* other) override;
    // The beam loop, forever, on the segment.
    static void loopBeamSegment(engine::Node* segment);

    engine::Sprite* beam = nullptr;
    gbxAABB hitBox;
    int32_t warmingUp = 1;
    float moveSpeed = 0.0f;
    int32_t travelSound = -1;

protected:
    dzTrapCarrierSweeper() = default;

private:
    // Every segment plays the animation once, then loops the beam.
    void playOnSegments(const char* animation);
};
