/*
 * Builds the nail gun: it frames its body, reads its move and nail speeds from the parameters,
 * follows its target and keeps at most one nail in heldObject. onEnter and each idle phase call
 * loadNail, which makes a nail and registers it with the trap layer. Each update parks the held
 * nail at the muzzle before stepping it. An attack plays the charge sound, then releaseHeldObject
 * plays the recoil and hands the nail to the base carrier.
 */
#include "game/traps/nails/dzTrapCarrierNailGun.h"

#include "game/arena/dzArenaServices.h"
#include "game/arena/entities/dzEntityWorld.h"
#include "game/traps/nails/dzTrapProjectileNail.h"

dzTrapCarrierNailGun* dzTrapCarrierNailGun::create(const dzCarrierSpawnInfo* info)
{
    auto* carrier = new dzTrapCarrierNailGun();
    if (!carrier->initWithSpawnInfo(info)) {
        delete carrier;
        return nullptr;
    }
    carrier->autorelease();
    return carrier;
}

bool dzTrapCarrierNailGun::initWithSpawnInfo(const dzCarrierSpawnInfo* info)
{
    // A failed base set-up returns false, so create deletes the carrier and returns null.
    if (!initCarrier("TVL_nailgun_body_recoil_04.png", info)) {
        return false;
    }
    width = 30.0f;
    speed = getParameter("carrierMoveSpeed");
    nailSpeed = getParameter("objectMoveSpeed");
    motion = kDzCarrierFollow;
    setAttackIntervalPhases();
    // On the bottom rail the body is turned half a turn, so the gun points up.
    if (isBottom == 1) {
        setRotation(180.0f);
    }
    return true;
}

dzTrapProjectileNail* dzTrapCarrierNailGun::heldNail() const
{
    // The only object this carrier ever holds.
    return static_cast<dzTrapProjectileNail*>(heldObject);
}

void dzTrapCarrierNailGun::onEnter()
{
    dzTrapCarrier::onEnter();
    loadNail();
}

void dzTrapCarrierNailGun::loadNail()
{
    // This guard keeps the one-nail rule, and it makes nothing when there is no entity world.
    if (heldObject || !entityWorld) {
        return;
    }
    // A bottom-rail gun fires up (+y); a gun on the top rail fires down.
    const engine::Vec2 direction(0.0f, isBottom == 1 ? 1.0f : -1.0f);
    dzTrapProjectileNail* nail = dzTrapProjectileNail::create(
        getPosition(), direction, world, getParameter("objectMoveSpeed"), getParameter("objectLifeDuration"));
    // If the nail cannot be made or added, nothing is held, and the next idle phase tries again.
    if (!nail || !entityWorld->trapsController.addTrapObject(nail, kNailZ)) {
        return;
    }
    heldObject = nail;
}

void dzTrapCarrierNailGun::update(float dt)
{
    dzTrapCarrier::update(dt);
    if (dzTrapProjectileNail* nail = heldNail()) {
        // The nail is placed before its own step, 45 points above the gun on the bottom rail or 45
        // below on the top rail.
        nail->setPosition(getPosition() + engine::Vec2(0.0f, isBottom == 1 ? kMuzzleReach : -kMuzzleReach));
        nail->update(dt);
    }
}

void dzTrapCarrierNailGun::onAttackPhase()
{
    dzArenaServices::get().playEvent("event:/Traps/nailgun/charge");
    releaseHeldObject();
}

void dzTrapCarrierNailGun::releaseHeldObject()
{
    // The recoil is started before the base release.
    dzArenaServices::get().playAnimation(
        this, "TVL_nailgun_recoil", false, engine::Node::INVALID_TAG, false, 0.0f);
    dzTrapCarrier::releaseHeldObject();
}
