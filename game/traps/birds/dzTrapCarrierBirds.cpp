/*
 * Builds a stationary bird cage carrier driven by the attack-interval phases. Its warning comes
 * from openLevelWarningDuration(level), and idle fills the rest of "carrierAttackInterval". On
 * each attack, releaseHeldObject looks for the first barrel with no bird that has not exploded. It
 * creates a pigeon for that barrel, adds it to the traps controller and releases it through the
 * base carrier. Then it plays the open animation before going back to the looping idle animation.
 * If there is no barrel or no pigeon, the phase drops straight to recover.
 */
#include "game/traps/birds/dzTrapCarrierBirds.h"

#include "engine/scenegraph/ActionInstant.h"
#include "engine/scenegraph/actions/Sequence.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/entities/dzEntityWorld.h"
#include "game/arena/pickups/dzBarrel.h"
#include "game/traps/birds/dzTrapPojectileBird.h"

namespace {

constexpr int32_t kStandStill = 3;

} // namespace

dzTrapCarrierBirds* dzTrapCarrierBirds::create(const dzCarrierSpawnInfo* info)
{
    auto* cage = new dzTrapCarrierBirds();
    if (!cage->initWithSpawnInfo(info)) {
        delete cage;
        return nullptr;
    }
    cage->autorelease();
    return cage;
}

bool dzTrapCarrierBirds::initWithSpawnInfo(const dzCarrierSpawnInfo* info)
{
    if (!initCarrier("TVL_birdcage_animation_01.png", info)) {
        return false;
    }
    width = kWidth;
    speed = 0.0f;
    motion = kStandStill;
    setAttackIntervalPhases();
    warningDuration = openLevelWarningDuration(level);
    // Warning and idle add up to the interval: with an interval of 3 and a warning of 0.4, idle is
    // 2.6.
    idleDuration = getParameter("carrierAttackInterval") - warningDuration;
    playIdle();
    if (isBottom == 1) {
        // On the bottom rail the sprite is anchored at its bottom middle instead of its centre.
        setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    }
    return true;
}

void dzTrapCarrierBirds::playIdle()
{
    dzArenaServices::get().playAnimation(
        this, "TVL_birdcage_idle", true, engine::Node::INVALID_TAG, false, 0.0f);
}

void dzTrapCarrierBirds::releaseHeldObject()
{
    // Calls outside the attack phase are ignored, so a cage releases at most one pigeon per
    // attack.
    if (phase != kDzCarrierAttack) {
        return;
    }
    dzBarrel* free = nullptr;
    if (entityWorld) {
        for (dzPickup* pickup : entityWorld->pickupsController.getBarrels()) {
            // Every entry from getBarrels is treated as a dzBarrel.
            auto* barrel = static_cast<dzBarrel*>(pickup);
            // A barrel already claimed by a pigeon, or one that exploded, is skipped, so two
            // pigeons never chase one barrel.
            if (!barrel->bird && !barrel->exploded) {
                free = barrel;
                break;
            }
        }
    }
    if (!free) {
        phase = kDzCarrierRecover;
        return;
    }
    dzTrapPojectileBird* bird = dzTrapPojectileBird::create(free, getParameter("objectFlyToMoveSpeed"),
        getParameter("objectHoverToMoveSpeed"), getParameter("objectFlyOutMoveSpeed"));
    if (!bird) {
        phase = kDzCarrierRecover;
        return;
    }
    bird->setPosition(getPosition());
    // The result of addTrapObject is not checked here; the pigeon is released either way.
    entityWorld->trapsController.addTrapObject(bird, dzTrapPojectileBird::kBirdZ);
    // The base release takes no argument, so the pigeon is handed over through heldObject before
    // the call.
    heldObject = bird;
    dzTrapCarrier::releaseHeldObject();

    // Stopping the looping idle animation first lets the open animation play. The CallFunc then
    // restarts idle; without the open animation, idle restarts at once.
    stopAllActions();
    engine::FiniteTimeAction* open = dzArenaServices::get().animationAction("TVL_birdcage_open");
    engine::FiniteTimeAction* back = engine::CallFunc::create([this] { playIdle(); });
    runAction(open ? engine::Sequence::createWithTwoActions(open, back) : back);
}
