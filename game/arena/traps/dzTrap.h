#pragma once

#include "game/app/data/dzTrapType.h"
#include "game/arena/entities/dzSpriteEntity.h"

class gbxPlayer;

// Base of every trap object (carriers and their projectiles): an entity that
// aims at a player. The entity world retargets traps whose fixedTarget is
// off (see dzEntityWorld::update). The target player is not owned; players
// live as long as the round.
//
// Three hooks let the referee read the kinds it cannot see: the push of a
// water-cannon drop, the slowdown of a goo ball and the player a laser beam
// belongs to; a fourth lets the traps controller send a carrier away, and a
// fifth tells the player's death a nail's direct hit; a sixth tells the
// scenery which rail a carrier rides.
class dzTrap : public dzSpriteEntity {
public:
    // While the retarget interval is greater than the clock, the clock
    // advances by dt; then the entity's update.
    void update(float dt) override;
    // Distance from the trap's position to the point.
    virtual float distanceTo(const engine::Vec2& point);

    // Strength of the push a water-cannon drop gives a player. Default 0.
    virtual float getPushForce() const { return 0.0f; }
    // What a goo ball divides a touching player's velocity by. Default 1.
    virtual float getSlowFactor() const { return 1.0f; }
    // The player a laser beam fires for, or null. Default null.
    virtual gbxPlayer* getOwnerPlayer() const { return nullptr; }
    // Sends a carrier off its rail (dzTrapsController::dismissAll). Default:
    // nothing.
    virtual void startLeaving() { }
    // Whether the object is still in its first, flying state (a nail not yet
    // stuck). Default false.
    virtual bool isFlying() const { return false; }
    // Whether a carrier rides the bottom rail. Default false.
    virtual bool isOnBottomRail() const { return false; }

    engine::Vec2 targetPosition;
    gbxPlayer* targetPlayer = nullptr;
    bool fixedTarget = true;
    // Seconds since the last retarget; starting at the interval makes the
    // first step retarget.
    float retargetClock = 0.2f;
    float retargetInterval = 0.2f;

protected:
    dzTrap() = default;
};
