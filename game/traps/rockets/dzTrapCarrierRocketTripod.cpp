/*
 * Three-tube launcher. rockets holds the middle, left and right rockets, each null when empty.
 * loadRockets fills all three only when every slot is empty, and update keeps each loaded rocket
 * at its tube mouth and steps it. A release in the attack phase plays the recoil, lets all three
 * go, clears the slots and sets recover before the base release runs. Removal takes loaded rockets
 * off their parent first.
 */
#include "game/traps/rockets/dzTrapCarrierRocketTripod.h"

#include "game/arena/dzArenaServices.h"
#include "game/traps/rockets/dzTrapPojectileRocket.h"

namespace {

constexpr float kTubeRise = 45.0f;
constexpr float kSideTubeDrop = 12.0f;
constexpr float kSideTubeSpread = 30.0f;

} // namespace

dzTrapCarrierRocketTripod* dzTrapCarrierRocketTripod::create(const dzCarrierSpawnInfo* info)
{
    auto* carrier = new dzTrapCarrierRocketTripod();
    if (!carrier->initWithSpawnInfo(info)) {
        delete carrier;
        return nullptr;
    }
    carrier->autorelease();
    return carrier;
}

bool dzTrapCarrierRocketTripod::initWithSpawnInfo(const dzCarrierSpawnInfo* info)
{
    if (!initCarrier("TVL_tripod_rocket_recoil_01.png", info)) {
        return false;
    }
    width = 30.0f;
    speed = getParameter("carrierMoveSpeed");
    motion = kDzCarrierMirror;
    setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    if (isBottom == 1) {
        setRotation(180.0f);
    }
    setAttackIntervalPhases();
    return true;
}

void dzTrapCarrierRocketTripod::onEnter()
{
    dzTrapCarrier::onEnter();
    loadRockets();
}

void dzTrapCarrierRocketTripod::loadRockets()
{
    // Any loaded slot blocks the whole load.
    if (rockets[0] || rockets[1] || rockets[2]) {
        return;
    }
    const float up = isBottom == 1 ? 1.0f : -1.0f;
    // The side directions normalise (±0.5, ±0.5) to about (±0.707, ±0.707), which is 45 degrees
    // off the middle rocket.
    const engine::Vec2 directions[3] = {
        engine::Vec2(0.0f, up),
        engine::Vec2(-0.5f, 0.5f * up).getNormalized(),
        engine::Vec2(0.5f, 0.5f * up).getNormalized(),
    };
    const float life = getParameter("objectLifeDuration");
    for (size_t i = 0; i < rockets.size(); ++i) {
        // Slot 0, the middle, uses the inner speed; both side slots use the outer speed.
        const float rocketSpeed = getParameter(i == 0 ? "objectInnerMoveSpeed" : "objectOuterMoveSpeed");
        rockets[i]
            = dzTrapPojectileRocket::createForCarrier(this, getPosition(), directions[i], rocketSpeed, life);
        if (rockets[i]) {
            rockets[i]->setHeatSeeking(false);
        }
    }
}

void dzTrapCarrierRocketTripod::update(float dt)
{
    dzTrapCarrier::update(dt);
    const float up = isBottom == 1 ? 1.0f : -1.0f;
    // The side rockets sit 30 points out and 12 points nearer the rail than the middle one's 45.
    // Example: on the top rail the left rocket is at (-30, -33).
    const engine::Vec2 places[3] = {
        engine::Vec2(0.0f, kTubeRise * up),
        engine::Vec2(-kSideTubeSpread, (kTubeRise - kSideTubeDrop) * up),
        engine::Vec2(kSideTubeSpread, (kTubeRise - kSideTubeDrop) * up),
    };
    for (size_t i = 0; i < rockets.size(); ++i) {
        if (rockets[i]) {
            rockets[i]->followCarrier(getPosition() + places[i], this, dt);
        }
    }
}

void dzTrapCarrierRocketTripod::releaseHeldObject()
{
    if (phase == kDzCarrierAttack) {
        stopAllActions();
        dzArenaServices::get().playAnimation(
            this, "TVL_rocket_tripod_recoil", false, engine::Node::INVALID_TAG, false, 0.0f);
        for (dzTrapPojectileRocket*& rocket : rockets) {
            releaseObject(rocket);
            // Cleared slots let the next idle phase load again.
            rocket = nullptr;
        }
        phase = kDzCarrierRecover;
    }
    dzTrapCarrier::releaseHeldObject();
}

void dzTrapCarrierRocketTripod::removeFromParentAndCleanup(bool cleanup)
{
    for (dzTrapPojectileRocket*& rocket : rockets) {
        if (rocket) {
            rocket->removeFromParent();
            rocket = nullptr;
        }
    }
    dzTrapCarrier::removeFromParentAndCleanup(cleanup);
}
