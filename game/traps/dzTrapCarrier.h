#pragma once

#include "game/arena/traps/dzCarrierSpawnInfo.h"
#include "game/arena/traps/dzTrap.h"

#include <cstdint>
#include <string>

struct dzCartDefinition;
class dzTrapProjectile;

// kDzCarrierMoveState
enum kDzCarrierMoveState : int32_t {
    kDzCarrierEntering = 0,
    kDzCarrierActive = 1,
    kDzCarrierLeaving = 2,
    kDzCarrierGone = 3,
};

// kDzCarrierPhase
enum kDzCarrierPhase : int32_t {
    kDzCarrierIdle = 0,
    kDzCarrierAttack = 1,
    kDzCarrierRecover = 2,
    kDzCarrierWarning = 3,
};

// kDzCarrierMotion; any other value stands still.
enum kDzCarrierMotion : int32_t {
    kDzCarrierFollow = 0,
    kDzCarrierMirror = 1,
    kDzCarrierPatrol = 2,
};

// Base of every trap that rides a rail. It enters from beyond its rail (y -100
// below the bottom rail, 740 above the top one) at 150 points/s, then follows
// the target's x, mirrors it or patrols, and runs the phase cycle idle ->
// warning -> attack -> recover -> idle, one phase change per step, calling a
// hook at each change. A duration of -1 holds its phase until the kind ends
// it; the first idle phase lasts half its duration. Sent away it leaves at
// 1500 points/s and flags itself removed 200 points beyond its rail.
//
// Kinds derive, set their sprite and read their cart parameters in their own
// initWithSpawnInfo (which calls initCarrier) and fill in the hooks. The cart
// belongs to the rail manager; the held projectile is the layer's.
class dzTrapCarrier : public dzTrap {
public:
    static constexpr float kEnterSpeed = 150.0f;
    static constexpr float kLeaveSpeed = 1500.0f;
    static constexpr float kBottomStartY = -100.0f;
    static constexpr float kTopStartY = 740.0f;
    static constexpr float kLeaveDistance = 200.0f;
    static constexpr float kSnapDistance = 3.0f;

    // Warning time of the kinds that warn faster with each level:
    // 1.2 / max(4 - level, 1) seconds.
    static float levelWarningDuration(int32_t level);
    // The same for the kinds that stop attacking at the top level: from
    // level 4 on the warning never ends (infinite seconds).
    static float openLevelWarningDuration(int32_t level);
    // The phases of the kinds that attack at an interval: warning by level,
    // recover 0.5 s, idle = "carrierAttackInterval" - warning, attack held
    // until the kind releases its load.
    void setAttackIntervalPhases();

    // Sprite of the frame (a missing one is logged and left empty), cart,
    // level and rail from the info (null gives false), tag = the cart's type,
    // kind carrier, patrol, no out-of-arena test, anchor (0.5, 1) at x 480 off
    // screen, target (480, 320) not fixed, random patrol direction; then
    // "event_cart_object_arrived" goes out with the carrier.
    virtual bool initCarrier(const std::string& frameName, const dzCarrierSpawnInfo* info);
    virtual void updateEntering(float dt);
    virtual void updateActive(float dt);
    virtual void updateLeaving(float dt);
    virtual void onRecoverPhase() { }
    virtual void onWarningPhase() { }
    virtual void onIdlePhase() { }
    // Releases the held object.
    virtual void onAttackPhase();
    virtual void onArrived() { }
    // Only in the attack phase of a held attack (duration -1): the phase
    // becomes recover (no hook) and a held object is released.
    virtual void releaseHeldObject();
    // Activates the projectile, clears its removed flag, makes this carrier
    // its owner and, when it has a parent, lists it as pending in the entity
    // world's traps controller. Forgets it when it was the held object.
    virtual void releaseObject(dzTrapProjectile* projectile);

    // The value at the carrier's level of the cart parameter; 0 when the cart
    // lacks it or has no values. A level past the values reads the last one
    // (logged once per cart and parameter).
    float getParameter(const char* name);

    void updatePatrol(float dt);
    void updateFollow(float dt);
    void updatePhases(float dt);
    float leftLimit() const { return rangeStart + width / 2.0f; }
    float rightLimit() const { return rangeStart + rangeLength - width / 2.0f; }

    // By move state: entering, active or leaving; then the trap's update.
    void update(float dt) override;
    // In mirror motion 960 minus the distance, so the farthest player wins.
    float distanceTo(const engine::Vec2& point) override;
    void startLeaving() override { moveState = kDzCarrierLeaving; }
    bool isOnBottomRail() const override { return isBottom != 0; }
    // A carrier's body hurts nobody unless a kind says so.
    bool overlaps(dzSpriteEntity* /*other*/) override { return false; }
    // Takes a held object off its parent first, then leaves with clean-up
    // (whatever the argument).
    void removeFromParentAndCleanup(bool cleanup) override;
    // Sends "event_cart_object_removed" with the carrier, makes the listed
    // projectiles it released forget it, then exits.
    void onExit() override;

    const dzCartDefinition* cart = nullptr;
    int32_t level = -1;
    dzTrapProjectile* heldObject = nullptr;
    engine::Vec2 railAnchor;
    float width = 0.0f;
    float mirrorWidth = 960.0f;
    float rangeStart = 0.0f;
    float rangeLength = 960.0f;
    float topRailY = 640.0f;
    float speed = 0.0f;
    float minimumMoveDistance = 0.0f;
    // 0 left, 1 right.
    int32_t patrolDirection = 0;
    int32_t motion = kDzCarrierPatrol;
    int32_t isBottom = 0;
    int32_t moveState = kDzCarrierEntering;
    int32_t phase = kDzCarrierIdle;
    bool atTarget = false;
    float idleDuration = -1.0f;
    float attackDuration = -1.0f;
    float recoverDuration = -1.0f;
    float warningDuration = -1.0f;
    float firstIdleFactor = 0.5f;
    float idleClock = 0.0f;
    float attackClock = 0.0f;
    float recoverClock = 0.0f;
    float warningClock = 0.0f;

protected:
    dzTrapCarrier() = default;
};
