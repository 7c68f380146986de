/*
 * Makes a bee swarm projectile that loops forever through a fixed list of four grid cells chosen
 * by its swarm index. Init copies the loop, starts a looping animation and sound, and onEnter aims
 * at the first cell. Each update steers toward the target or toward one of its two copies shifted
 * by the arena width. It turns the heading, moves, and advances to the next cell on arrival. The
 * sound handle is kept so the destructor can stop it. Hits are a plain distance test.
 */
#include "game/traps/bees/dzTrapPojectileBees.h"

#include "game/app/data/dzTrapType.h"
#include "game/arena/dzArenaServices.h"
#include "game/traps/projectiles/dzWrapSteering.h"

#include <cmath>

const std::vector<int32_t>& dzTrapPojectileBees::waypointsOf(int32_t swarmIndex)
{
    // Swarms 0 and 1 circle mirror images on the right and left, swarm 2 the
    // middle.
    static const std::vector<int32_t> kLoops[] = {
        { 349, 413, 534, 470 },
        { 340, 396, 515, 459 },
        { 164, 165, 317, 312 },
    };
    // Only 1 and 2 get their own loop; 0, negatives and anything above 2 fall back to loop 0, so
    // the array is never indexed out of range.
    return swarmIndex == 1 || swarmIndex == 2 ? kLoops[swarmIndex] : kLoops[0];
}

dzTrapPojectileBees* dzTrapPojectileBees::create(
    const engine::Vec2& position, int32_t swarmIndex, float speed)
{
    auto* bees = new dzTrapPojectileBees();
    if (!bees->initWithSwarm(position, swarmIndex, speed)) {
        delete bees;
        return nullptr;
    }
    bees->autorelease();
    return bees;
}

dzTrapPojectileBees::~dzTrapPojectileBees()
{
    // -1 means no sound was started, so there is nothing to stop.
    if (soundHandle != -1) {
        dzArenaServices::get().stopEvent(soundHandle);
    }
}

bool dzTrapPojectileBees::initWithSwarm(const engine::Vec2& position, int32_t index, float flyingSpeed)
{
    if (!initWithFrameName("TVL_beehive_bees_01.png", nullptr)) {
        return false;
    }
    swarmIndex = index;
    speed = flyingSpeed;
    waypointIndex = 0;
    // The loop is copied, so advancing waypointIndex never touches the shared static table.
    waypoints = waypointsOf(index);
    setSplashSize(0.0f);
    fixedTarget = true;
    setPosition(position);
    dzArenaServices::get().playAnimation(
        this, "TVL_beehive_swarm", true, engine::Node::INVALID_TAG, false, 0.0f);
    clock = 0.0f;
    setTag(kDzTrapTypeBeehive);
    soundHandle = dzArenaServices::get().playEvent("event:/Traps/beeHive/swarm");
    return true;
}

void dzTrapPojectileBees::onEnter()
{
    dzTrapProjectile::onEnter();
    aimAtWaypoint();
}

void dzTrapPojectileBees::aimAtWaypoint()
{
    if (!waypoints.empty()) {
        // The cast is in range because update wraps waypointIndex modulo the loop size; an empty
        // loop leaves the target unchanged.
        targetPosition = dzWrapSteering::cellCentre(world, waypoints[static_cast<size_t>(waypointIndex)]);
    }
}

void dzTrapPojectileBees::update(float dt)
{
    dzTrapProjectile::update(dt);
    clock += dt;

    const engine::Vec2 target = targetPosition;
    const engine::Vec2 whole(std::trunc(target.x), std::trunc(target.y));
    // The two copies use the truncated target and lie one arena width right and left, so steering
    // can cross the horizontal wrap.
    const engine::Vec2 right = whole + engine::Vec2(kArenaWidth, 0.0f);
    const engine::Vec2 left = whole - engine::Vec2(kArenaWidth, 0.0f);
    const engine::Vec2 desired = dzWrapSteering::towards(getPosition(), target, right, left);
    heading = dzWrapSteering::turn(heading, desired, kTurnShare);
    // The step follows the turned heading rather than the desired direction, so the swarm curves
    // into each new waypoint.
    const engine::Vec2 next = getPosition() + heading * speed * dt;
    setPosition(next);

    // The real target counts within kArrival (20) but the wrapped copies only within
    // kWrappedArrival (10).
    if (next.getDistance(target) < kArrival || next.getDistance(right) < kWrappedArrival
        || next.getDistance(left) < kWrappedArrival) {
        if (!waypoints.empty()) {
            // With four waypoints, index 3 advances to 0, so the loop repeats for the swarm's
            // whole life.
            waypointIndex = (waypointIndex + 1) % static_cast<int32_t>(waypoints.size());
        }
        aimAtWaypoint();
    }
}

bool dzTrapPojectileBees::overlaps(dzSpriteEntity* other)
{
    // A null entity never overlaps; otherwise only the distance between positions matters, under
    // kHitDistance.
    return other && other->getPosition().getDistance(getPosition()) < kHitDistance;
}
