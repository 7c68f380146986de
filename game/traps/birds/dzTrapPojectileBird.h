#pragma once

#include "game/arena/pickups/dzBarrel.h"
#include "game/traps/projectiles/dzTrapProjectile.h"

#include <cstdint>
#include <vector>

// A pigeon of the bird cage: flies to its barrel (the shorter way round the
// wrap), picks it up within 5 points, then carries it round the arena's path
// with a heading smoothed a fifth of the way each step, the barrel hanging 24
// points below it. Once the barrel is let go it flies off over the top. It
// hurts nobody (no body). The barrel points back at it while it is carried
// and is told to forget it whenever the pigeon lets go or goes.
class dzTrapPojectileBird : public dzTrapProjectile, public dzBarrelCarrier {
public:
    static constexpr int32_t kBirdZ = 45;
    static constexpr float kCarryDrop = 24.0f;
    static constexpr float kPickUpDistance = 5.0f;
    static constexpr float kPathArrival = 20.0f;
    static constexpr float kTurnShare = 0.2f;
    static constexpr float kExitY = 690.0f;

    // The path of the arena index (0 for any other index).
    static const std::vector<int32_t>& pathOf(int32_t arena);

    // Autoreleased pigeon for the barrel (null gives null); null when init
    // fails.
    static dzTrapPojectileBird* create(
        dzBarrel* barrel, float flyToSpeed, float hoverSpeed, float flyOutSpeed);
    // Lets the barrel forget it.
    ~dzTrapPojectileBird() override;

    virtual bool initWithBarrel(dzBarrel* barrel, float flyToSpeed, float hoverSpeed, float flyOutSpeed);
    // The break sound when it carries a barrel, "keyOff" on the flap; the
    // barrel is forgotten (and forgets it).
    void releaseCarriedObject() override;
    // Removed while it still carries a barrel, the barrel is free again and
    // hangs where it is.
    void setRemoved(bool isRemoved) override;

    // Enters, then the launch sound.
    void onEnter() override;
    // Lets the barrel forget it, then exits.
    void onExit() override;
    void update(float dt) override;

    // 0 flying to the barrel, 1 carrying it.
    int32_t carrying = 0;
    engine::Vec2 heading;
    int32_t pathIndex = 0;
    std::vector<int32_t> path;
    dzBarrel* carriedBarrel = nullptr;
    float hoverSpeed = 0.0f;
    float flyToSpeed = 0.0f;
    float flyOutSpeed = 0.0f;
    int32_t flapHandle = -1;

protected:
    dzTrapPojectileBird() = default;

private:
    void face(const engine::Vec2& direction);
    void pickUp();
    engine::Vec2 pathPoint(int32_t index) const;
    // The barrel's pointer to this pigeon is cleared; the pigeon forgets it.
    void dropBarrel();
};
