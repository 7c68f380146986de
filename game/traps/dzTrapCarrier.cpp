/*
 * Gives every rail carrier its shared behaviour. `update` dispatches on `moveState`: entering
 * slides the carrier onto its rail, active moves it and runs the phase cycle, and leaving slides
 * it away and flags it removed. Kinds hook into the phase changes and the arrival. `releaseObject`
 * hands a projectile to the traps controller with this carrier as its owner. `onExit` clears that
 * ownership again on every listed projectile.
 */
#include "game/traps/dzTrapCarrier.h"

#include "engine/events/EventDispatcher.h"
#include "engine/foundation/Log.h"
#include "game/app/data/dzCartDefinition.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/entities/dzEntityWorld.h"
#include "game/traps/projectiles/dzTrapProjectile.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <utility>

namespace {

// Centre of the 960-point width that `mirrorWidth` and `rangeLength` default to.
constexpr float kRailCentreX = 480.0f;
constexpr float kArenaCentreY = 320.0f;
constexpr float kIntervalRecoverSeconds = 0.5f;

// Sends the node itself as user data; a node without a dispatcher sends nothing.
void dispatch(engine::Node* node, const char* eventName)
{
    if (engine::EventDispatcher* dispatcher = node->getEventDispatcher()) {
        dispatcher->dispatchCustomEvent(eventName, node);
    }
}

} // namespace

// Level 0 gives 1.2 / 4 = 0.3 s, level 1 gives 0.4 s and level 2 gives 0.6 s. From level 3 on the
// divisor is clamped to 1, giving 1.2 s; level -1 gives 1.2 / 5 = 0.24 s.
float dzTrapCarrier::levelWarningDuration(int32_t level)
{
    return 1.2f / static_cast<float>(std::max(4 - level, 1));
}

float dzTrapCarrier::openLevelWarningDuration(int32_t level)
{
    // With an infinite duration the check warningClock > warningDuration in updatePhases never
    // passes, so the carrier stays in its warning phase.
    return level >= 4 ? std::numeric_limits<float>::infinity() : levelWarningDuration(level);
}

void dzTrapCarrier::setAttackIntervalPhases()
{
    warningDuration = levelWarningDuration(level);
    recoverDuration = kIntervalRecoverSeconds;
    // For example, an interval of 3 at level 1 gives a warning of 0.4 s and an idle of 2.6 s. A
    // cart without the parameter reads 0, which makes the idle negative, so idle ends on the first
    // active step.
    idleDuration = getParameter("carrierAttackInterval") - warningDuration;
    // -1 holds the attack until releaseHeldObject ends it.
    attackDuration = -1.0f;
}

bool dzTrapCarrier::initCarrier(const std::string& frameName, const dzCarrierSpawnInfo* info)
{
    if (!info || !info->cart) {
        engine::logMessage("dzTrapCarrier::initCarrier: no cart for '%s'; no carrier", frameName.c_str());
        return false;
    }
    if (!initWithFrameName(frameName, nullptr)) {
        return false;
    }
    cart = info->cart;
    level = info->level;
    isBottom = info->isBottom;
    // The tag is set only after the sprite is made, since a failed sprite returns before it.
    setTag(cart->type);

    kind = kDzEntityKindTrapCarrier;
    setRemoved(false);
    motion = kDzCarrierPatrol;
    setOutOfArenaCheck(false);

    setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    // Starts beyond the rail, so the entering state slides it into view.
    setPosition(kRailCentreX, isBottom == 1 ? kBottomStartY : kTopStartY);

    targetPosition = engine::Vec2(kRailCentreX, kArenaCentreY);
    fixedTarget = false;
    // 0 or 1, that is, left or right.
    patrolDirection = dzArenaServices::get().random() % 2;
    // The point the patrol measures from before it rerolls its direction.
    railAnchor = getPosition();

    // Sent last, once cart, level and rail are set on the carrier that goes out with it.
    dispatch(this, "event_cart_object_arrived");
    return true;
}

void dzTrapCarrier::update(float dt)
{
    switch (moveState) {
    case kDzCarrierEntering:
        updateEntering(dt);
        break;
    case kDzCarrierActive:
        updateActive(dt);
        break;
    case kDzCarrierLeaving:
        updateLeaving(dt);
        break;
    default:
        break;
    }
    // Runs in every move state, including gone.
    dzTrap::update(dt);
}

void dzTrapCarrier::updateEntering(float dt)
{
    // At 150 points/s a bottom carrier climbs from -100 to 0, and a top one drops from 740 to the
    // default rail at 640, in about 0.67 s.
    const float step = kEnterSpeed * dt;
    if (isBottom == 1) {
        setPositionY(getPositionY() + step);
        if (getPositionY() > 0.0f) {
            setPositionY(0.0f);
            moveState = kDzCarrierActive;
            // Called once the state is active and the position is snapped onto the rail.
            onArrived();
        }
    } else {
        setPositionY(getPositionY() - step);
        if (getPositionY() < topRailY) {
            setPositionY(topRailY);
            moveState = kDzCarrierActive;
            onArrived();
        }
    }
    // Held at idle while entering, and updatePhases is not called, so no phase clock runs before
    // arrival.
    phase = kDzCarrierIdle;
}

void dzTrapCarrier::updateLeaving(float dt)
{
    // At 1500 points/s a bottom carrier at 0 needs about 0.13 s to pass -200.
    const float step = kLeaveSpeed * dt;
    if (isBottom == 1) {
        setPositionY(getPositionY() - step);
        if (getPositionY() < -kLeaveDistance) {
            moveState = kDzCarrierGone;
            // Once gone, update only runs dzTrap::update; the carrier no longer moves.
            setRemoved(true);
        }
    } else {
        setPositionY(getPositionY() + step);
        if (getPositionY() > topRailY + kLeaveDistance) {
            moveState = kDzCarrierGone;
            setRemoved(true);
        }
    }
    phase = kDzCarrierIdle;
}

void dzTrapCarrier::updateActive(float dt)
{
    // Any other motion value leaves the carrier standing, but its phases still run.
    if (motion == kDzCarrierFollow || motion == kDzCarrierMirror) {
        updateFollow(dt);
    } else if (motion == kDzCarrierPatrol) {
        updatePatrol(dt);
    }
    updatePhases(dt);
}

void dzTrapCarrier::updatePatrol(float dt)
{
    // Limits leave half the width inside the range. With width 100 and range 0 to 960 the carrier
    // stays between 50 and 910, and reaching either limit turns it around.
    float x = getPositionX() + (patrolDirection == 0 ? -speed * dt : speed * dt);
    if (x <= leftLimit()) {
        x = leftLimit();
        patrolDirection = 1;
    }
    if (x >= rightLimit()) {
        x = rightLimit();
        patrolDirection = 0;
    }
    setPositionX(x);
    // A carrier that has moved more than minimumMoveDistance from the anchor rerolls its direction
    // and takes the new spot as its anchor. With the default of 0, every step that moves rerolls.
    if (getPosition().getDistance(railAnchor) > minimumMoveDistance) {
        patrolDirection = dzArenaServices::get().random() % 2;
        railAnchor = getPosition();
    }
}

void dzTrapCarrier::updateFollow(float dt)
{
    // In mirror motion a target at x 300 becomes 960 - 300 = 660.
    float tx = std::trunc(targetPosition.x);
    if (motion == kDzCarrierMirror) {
        tx = mirrorWidth - tx;
    }
    const float x = getPositionX();
    const float d = tx - x;
    const float step = d < 0.0f ? -speed * dt : speed * dt;
    const float nx = x + step;
    float next = nx;
    // Snaps onto the target when within 3 points or when the step would pass it. Example: x 100,
    // target 104, speed 200, dt 1/60 gives a step of 3.33. Then d = 4 and nothing is passed, so
    // the carrier goes to 103.33; on the next step d = 0.67, so it snaps to 104 and atTarget
    // becomes true.
    if (std::fabs(d) <= kSnapDistance || (d < 0.0f && nx < tx) || (d > 0.0f && nx > tx)) {
        next = tx;
        atTarget = true;
    } else {
        atTarget = false;
    }
    // Not std::clamp: a carrier wider than its range has crossed limits.
    next = std::min(std::max(next, leftLimit()), rightLimit());
    setPositionX(next);
}

void dzTrapCarrier::updatePhases(float dt)
{
    // Each case breaks after one change, so a phase moves on at most once per step. A -1 duration
    // returns before its clock counts.
    switch (phase) {
    case kDzCarrierIdle:
        if (idleDuration == -1.0f) {
            return;
        }
        idleClock += dt;
        // firstIdleFactor halves only the first idle. With an idle of 2.6 s the first warning
        // comes after 1.3 s and each later one after 2.6 s. Resetting the clock to 0 drops the
        // overshoot.
        if (idleClock > idleDuration * firstIdleFactor) {
            firstIdleFactor = 1.0f;
            idleClock = 0.0f;
            phase = kDzCarrierWarning;
            onWarningPhase();
        }
        break;
    case kDzCarrierWarning:
        if (warningDuration == -1.0f) {
            return;
        }
        warningClock += dt;
        if (warningClock > warningDuration) {
            warningClock = 0.0f;
            phase = kDzCarrierAttack;
            onAttackPhase();
        }
        break;
    case kDzCarrierAttack:
        if (attackDuration == -1.0f) {
            return;
        }
        attackClock += dt;
        if (attackClock > attackDuration) {
            attackClock = 0.0f;
            phase = kDzCarrierRecover;
            onRecoverPhase();
        }
        break;
    case kDzCarrierRecover:
        if (recoverDuration == -1.0f) {
            return;
        }
        recoverClock += dt;
        if (recoverClock > recoverDuration) {
            recoverClock = 0.0f;
            phase = kDzCarrierIdle;
            onIdlePhase();
        }
        break;
    default:
        break;
    }
}

void dzTrapCarrier::onAttackPhase()
{
    // With a timed attack, whose duration is not -1, releaseHeldObject returns at once and nothing
    // is released here.
    releaseHeldObject();
}

void dzTrapCarrier::releaseHeldObject()
{
    if (attackDuration != -1.0f || phase != kDzCarrierAttack) {
        return;
    }
    // Goes to recover without calling onRecoverPhase; recoverClock then runs from the value it was
    // left at.
    phase = kDzCarrierRecover;
    if (heldObject) {
        releaseObject(heldObject);
    }
}

void dzTrapCarrier::releaseObject(dzTrapProjectile* projectile)
{
    if (!projectile) {
        return;
    }
    projectile->setActive(true);
    projectile->setRemoved(false);
    projectile->setOwnerCarrier(this);
    // Only a parented projectile is handed to the traps controller.
    if (projectile->getParent() && entityWorld) {
        entityWorld->trapsController.trackTrapObject(projectile);
    }
    // Other projectiles may be released without touching `heldObject`.
    if (projectile == heldObject) {
        heldObject = nullptr;
    }
}

float dzTrapCarrier::getParameter(const char* name)
{
    if (!cart || !name) {
        return 0.0f;
    }
    const auto found = cart->parameters.find(name);
    if (found == cart->parameters.end() || found->second.empty()) {
        return 0.0f;
    }
    const std::vector<float>& values = found->second;
    // The default level of -1, or any level past the end, falls through to the last value.
    if (level >= 0 && static_cast<size_t>(level) < values.size()) {
        return values[static_cast<size_t>(level)];
    }
    // Static, so there is one log per cart type and parameter for the whole process, shared by
    // every carrier.
    static std::set<std::pair<int32_t, std::string>> reported;
    if (reported.emplace(cart->type, name).second) {
        engine::logMessage("dzTrapCarrier::getParameter: cart %d has %zu values of '%s', none at level %d; "
                           "using the last",
            static_cast<int>(cart->type), values.size(), name, static_cast<int>(level));
    }
    return values.back();
}

float dzTrapCarrier::distanceTo(const engine::Vec2& point)
{
    const float distance = dzTrap::distanceTo(point);
    // For example, a distance of 100 becomes 860, so the nearest point ranks as the farthest.
    return motion == kDzCarrierMirror ? dzSpriteEntity::kArenaWidth - distance : distance;
}

void dzTrapCarrier::removeFromParentAndCleanup(bool /*cleanup*/)
{
    if (heldObject) {
        // `heldObject` is cleared before the detach, so the carrier holds no pointer to an object
        // being removed.
        dzTrapProjectile* held = heldObject;
        heldObject = nullptr;
        held->removeFromParent();
    }
    dzTrap::removeFromParentAndCleanup(true);
}

void dzTrapCarrier::onExit()
{
    // Sent before the projectiles are unlinked, while the carrier is still whole.
    dispatch(this, "event_cart_object_removed");
    if (entityWorld) {
        const dzTrapsController& traps = entityWorld->trapsController;
        // Both lists are checked, since releaseObject can list a projectile as pending that has
        // not yet gone live.
        for (const std::vector<dzTrap*>* list : { &traps.liveObjects, &traps.pendingObjects }) {
            for (dzTrap* trap : *list) {
                auto* projectile = dynamic_cast<dzTrapProjectile*>(trap);
                // dynamic_cast skips traps that are not projectiles; only projectiles owned by
                // this carrier lose their owner.
                if (projectile && projectile->ownerCarrier == this) {
                    projectile->setOwnerCarrier(nullptr);
                }
            }
        }
    }
    dzTrap::onExit();
}
