/*
 * Builds and drives the sticky-smoke gun carrier. create runs initWithSpawnInfo, which sets up the
 * patrol, the barrel child and the phase timings. Each update lets the base carrier step first,
 * then recomputes aimAngle from the offset to targetPosition and turns the barrel to match. When
 * the base releases, releaseHeldObject first makes a grenade along the aimAngle of the last update
 * and hands it to the traps controller.
 */
#include "game/traps/smoke/dzTrapCarrierStickySmoke.h"

#include "engine/scenegraph/Sprite.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/entities/dzEntityWorld.h"
#include "game/traps/smoke/dzTrapPojectileSmokeGrenade.h"

#include <cmath>

namespace {

// Degrees in one radian: it multiplies atan2's result into degrees, and dividing by it turns the
// aim back into radians when firing.
constexpr float kDegreesPerRadian = 57.29578f;

} // namespace

dzTrapCarrierStickySmoke* dzTrapCarrierStickySmoke::create(const dzCarrierSpawnInfo* info)
{
    auto* carrier = new dzTrapCarrierStickySmoke();
    if (!carrier->initWithSpawnInfo(info)) {
        delete carrier;
        return nullptr;
    }
    carrier->autorelease();
    return carrier;
}

float dzTrapCarrierStickySmoke::clampedAim(const engine::Vec2& offset, bool bottom)
{
    // atan2 (0, 0) is 0: a zero offset aims along +x before the clamp.
    const float a = std::atan2(offset.y, offset.x) * kDegreesPerRadian;
    // Example: on the top rail an offset of (10, 10) gives 45, above -45, so it becomes -45; an
    // offset of (0, -10) gives -90 and is kept.
    if (bottom) {
        return a > 135.0f ? 135.0f : (a < 45.0f ? 45.0f : a);
    }
    return a > -45.0f ? -45.0f : (a < -135.0f ? -135.0f : a);
}

bool dzTrapCarrierStickySmoke::initWithSpawnInfo(const dzCarrierSpawnInfo* info)
{
    // On failure nothing else is built, and create deletes the carrier.
    if (!initCarrier("TVL_stickysmoke_carrier.png", info)) {
        return false;
    }
    width = 30.0f;
    speed = getParameter("carrierMoveSpeed");
    minimumMoveDistance = getParameter("carrierMinMoveDistance");
    motion = kDzCarrierPatrol;
    setAnchorPoint(engine::Vec2(0.5f, 1.0f));

    barrel = createFrameSprite("TVL_stickysmoke_barrel.png");
    // z -1 draws the barrel behind the carrier's own frame.
    barrel->setLocalZOrder(-1);
    barrel->setPosition(14.0f, 0.0f);
    // The barrel turns round a point 20/27 of its height up, not round its centre.
    barrel->setAnchorPoint(engine::Vec2(0.5f, 20.0f / 27.0f));
    addChild(barrel);

    aimAngle = 0.0f;
    setAttackIntervalPhases();
    recoverDuration = kRecoverSeconds;
    // On the bottom rail the whole gun, barrel included, is turned over; update adds 180 to the
    // barrel's rotation to undo this.
    if (isBottom == 1) {
        setRotation(180.0f);
    }
    return true;
}

void dzTrapCarrierStickySmoke::update(float dt)
{
    // The base steps first, so the position and target read below belong to this step.
    dzTrapCarrier::update(dt);
    const bool bottom = isBottom == 1;
    aimAngle = clampedAim(targetPosition - getPosition(), bottom);
    if (barrel) {
        // Example: on the top rail an aim of -90 (straight down) gives rotation 0 and -45 gives
        // -45; on the bottom rail an aim of 90 gives -90 - 90 + 180 = 0.
        barrel->setRotation(-aimAngle - 90.0f + (bottom ? 180.0f : 0.0f));
    }
}

void dzTrapCarrierStickySmoke::releaseHeldObject()
{
    // A grenade is made only when nothing is held; the base release runs either way.
    if (!heldObject) {
        const float radians = aimAngle / kDegreesPerRadian;
        const engine::Vec2 direction(std::cos(radians), std::sin(radians));
        dzTrapPojectileSmokeGrenade* grenade = dzTrapPojectileSmokeGrenade::create(
            getPosition(), direction, world, getParameter("objectLifeDuration"));
        // heldObject is set only when the grenade exists and the traps controller took it;
        // otherwise the base release still runs with it null.
        if (grenade && entityWorld && entityWorld->trapsController.addTrapObject(grenade, kGrenadeZ)) {
            heldObject = grenade;
        }
        dzArenaServices::get().playEvent("event:/Traps/smokeGun/shoot");
    }
    dzTrapCarrier::releaseHeldObject();
}
