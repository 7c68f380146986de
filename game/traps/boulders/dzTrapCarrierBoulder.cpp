/*
 * Builds a boulder dropper carrier whose cart type picks colour, motion and whether its boulder
 * bounces. On entering and at every idle phase, loadBoulder creates an inactive boulder and holds
 * it. update keeps the boulder kHoldDrop below the carrier and steps it, then resets motion from
 * the phase. The warning phase plays the charge sound and the shoot animation. The attack phase
 * releases the boulder and restores the body frame.
 */
#include "game/traps/boulders/dzTrapCarrierBoulder.h"

#include "engine/foundation/Log.h"
#include "game/app/data/dzCartDefinition.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/entities/dzEntityWorld.h"
#include "game/traps/boulders/dzTrapPojectileBoulder.h"

namespace {

constexpr float kCarrierWidth = 30.0f;
constexpr int32_t kStandStill = 3;

} // namespace

dzTrapCarrierBoulder* dzTrapCarrierBoulder::create(const dzCarrierSpawnInfo* info)
{
    auto* carrier = new dzTrapCarrierBoulder();
    if (!carrier->initWithSpawnInfo(info)) {
        delete carrier;
        return nullptr;
    }
    carrier->autorelease();
    return carrier;
}

bool dzTrapCarrierBoulder::initWithSpawnInfo(const dzCarrierSpawnInfo* info)
{
    // A missing info or cart counts as the plain boulder type, giving a red, patrolling carrier.
    const int32_t type = info && info->cart ? info->cart->type : kDzTrapTypeBoulder;
    // Types other than boulder and boulderStill give "orange", so bouncing types load frames such
    // as "TVL_boulder_orange_body.png".
    colour = type == kDzTrapTypeBoulder || type == kDzTrapTypeBoulderStill ? "red" : "orange";
    if (!initCarrier("TVL_boulder_" + colour + "_body.png", info)) {
        return false;
    }
    width = kCarrierWidth;
    setTopOutOfArenaCheck(false);
    // Only boulder and boulderBouncing patrol with cart speed and minimum move distance; the other
    // types stand at "carrierPositionX".
    if (type == kDzTrapTypeBoulder || type == kDzTrapTypeBoulderBouncing) {
        speed = getParameter("carrierMoveSpeed");
        minimumMoveDistance = getParameter("carrierMinMoveDistance");
        motion = kDzCarrierPatrol;
    } else {
        motion = kStandStill;
        setPositionX(getParameter("carrierPositionX"));
    }
    setAttackIntervalPhases();
    return true;
}

bool dzTrapCarrierBoulder::isBouncing() const
{
    // Bounciness is read from the node's tag, not from the cart's type.
    const int32_t type = getTag();
    return type == kDzTrapTypeBoulderBouncing || type == kDzTrapTypeBoulderBouncingStill;
}

void dzTrapCarrierBoulder::onEnter()
{
    // Loading before the base onEnter means the boulder is held from the first frame.
    loadBoulder();
    dzTrapCarrier::onEnter();
}

void dzTrapCarrierBoulder::loadBoulder()
{
    // A boulder still held is kept, so repeated idle phases never stack boulders.
    if (heldObject) {
        return;
    }
    if (!entityWorld) {
        engine::logMessage(
            "dzTrapCarrierBoulder: carrier tagged %d has no entity world; no boulder", getTag());
        return;
    }
    dzTrapPojectileBoulder* boulder = dzTrapPojectileBoulder::create(world, isBouncing(),
        getParameter("objectMoveAcceleration"), getParameter("objectMaxMoveSpeed"),
        getParameter("objectWeight"), static_cast<int32_t>(getParameter("objectBounceCount")),
        getPosition() + engine::Vec2(0.0f, -kHoldDrop));
    // heldObject is set only when the boulder was added to the traps controller; otherwise no
    // boulder is held and the next idle phase tries again.
    if (boulder && entityWorld->trapsController.addTrapObject(boulder, dzTrapPojectileBoulder::kBoulderZ)) {
        heldObject = boulder;
    }
}

void dzTrapCarrierBoulder::update(float dt)
{
    dzTrapCarrier::update(dt);
    if (heldObject) {
        // The held boulder's body is inactive, so the carrier moves it and calls its update
        // itself.
        heldObject->setPosition(getPosition() + engine::Vec2(0.0f, -kHoldDrop));
        heldObject->update(dt);
    }
    // Motion is recomputed every frame for every type, overriding what init chose: kStandStill
    // during warning and recover, patrol otherwise.
    motion = phase == kDzCarrierWarning || phase == kDzCarrierRecover ? kStandStill : kDzCarrierPatrol;
}

void dzTrapCarrierBoulder::showBody()
{
    // Stopping actions ends the shoot animation before the plain body frame is set back; a missing
    // frame leaves the current one.
    stopAllActions();
    if (engine::SpriteFrame* frame = findFrame("TVL_boulder_" + colour + "_body.png")) {
        setSpriteFrame(frame);
    }
}

void dzTrapCarrierBoulder::onWarningPhase()
{
    dzArenaServices::get().playEvent("event:/Traps/boulder/charge");
    stopAllActions();
    dzArenaServices::get().playAnimation(
        this, "TVL_boulder_" + colour + "_shoot", false, engine::Node::INVALID_TAG, false, 0.0f);
}

void dzTrapCarrierBoulder::onAttackPhase()
{
    // The release comes before showBody, so the boulder drops on the first frame of the attack.
    releaseHeldObject();
    showBody();
}

void dzTrapCarrierBoulder::onIdlePhase()
{
    // A fresh boulder is loaded only if the last one was released, thanks to the check in
    // loadBoulder.
    loadBoulder();
    showBody();
}
