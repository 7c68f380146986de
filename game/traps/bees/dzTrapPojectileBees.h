#pragma once

#include "game/traps/projectiles/dzTrapProjectile.h"

#include <cstdint>
#include <vector>

// A bee swarm of the beehive: flies for the rest of the round round a loop of
// four cells of the arena grid (one loop per swarm index), always the shorter
// way round the horizontal wrap, with a heading that turns a tenth of the way
// to the desired direction each step. A player within 32 points of it is
// killed (cause 24); the swarm flies on. No body. Its looping sound stops
// when the swarm is destroyed.
class dzTrapPojectileBees : public dzTrapProjectile {
public:
    static constexpr int32_t kBeesZ = 45;
    static constexpr float kHitDistance = 32.0f;
    static constexpr float kArrival = 20.0f;
    static constexpr float kWrappedArrival = 10.0f;
    static constexpr float kTurnShare = 0.1f;

    // The loop of the swarm index (0 for any index but 1 and 2).
    static const std::vector<int32_t>& waypointsOf(int32_t swarmIndex);

    // Autoreleased swarm at the position, flying at speed points/s; null when
    // init fails.
    static dzTrapPojectileBees* create(const engine::Vec2& position, int32_t swarmIndex, float speed);
    ~dzTrapPojectileBees() override;

    virtual bool initWithSwarm(const engine::Vec2& position, int32_t swarmIndex, float speed);

    // Enters; the target becomes the centre of the current waypoint's cell.
    void onEnter() override;
    void update(float dt) override;
    // The entity's position within 32 points of the swarm's; no body needed.
    bool overlaps(dzSpriteEntity* other) override;

    engine::Vec2 heading;
    float speed = 0.0f;
    float clock = 0.0f;
    int32_t soundHandle = -1;
    std::vector<int32_t> waypoints;
    int32_t waypointIndex = 0;
    int32_t swarmIndex = 0;

protected:
    dzTrapPojectileBees() = default;

private:
    void aimAtWaypoint();
};
