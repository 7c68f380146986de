/*
 * Single-rocket launcher carrier. Init picks the tube frame by tag and keeps heat seeking on for
 * every tag except the plain rocket. A rocket is loaded into the base carrier's heldObject slot on
 * entry and at each idle phase. Every update puts the held rocket at the tube mouth and lets it
 * step through followCarrier. The warning phase plays the charge sound, and a release in the
 * attack phase plays the recoil before the base carrier hands the rocket off.
 */
#include "game/traps/rockets/dzTrapCarrierRocket.h"

#include "engine/scenegraph/Sprite.h"
#include "game/arena/dzArenaServices.h"
#include "game/traps/rockets/dzTrapPojectileRocket.h"

#include <cmath>

namespace {

constexpr float kHeatTubeRise = 30.0f;
constexpr float kStraightTubeRise = 45.0f;
constexpr int32_t kBodyTag = 1;

} // namespace

dzTrapCarrierRocket* dzTrapCarrierRocket::create(const dzCarrierSpawnInfo* info)
{
    auto* carrier = new dzTrapCarrierRocket();
    if (!carrier->initWithSpawnInfo(info)) {
        delete carrier;
        return nullptr;
    }
    carrier->autorelease();
    return carrier;
}

bool dzTrapCarrierRocket::initWithSpawnInfo(const dzCarrierSpawnInfo* info)
{
    if (!initCarrier("TVL_rocket_holster.png", info)) {
        return false;
    }
    width = 30.0f;
    speed = getParameter("carrierMoveSpeed");
    motion = kDzCarrierMirror;
    fixedTarget = false;

    // The frame here is chosen by tag only; motion and heat seeking are settled further down.
    const bool heat = getTag() == kDzTrapTypeRocketHeat;
    bodySprite = engine::Sprite::create();
    if (engine::SpriteFrame* frame
        = findFrame(heat ? "TVL_rocket_body_heatseeking_recoil_04.png" : "TVL_rocket_body_recoil_06.png")) {
        bodySprite->setSpriteFrame(frame);
    }
    // The anchor sits 29/35 of the way up the tube sprite, so the rotation set in update swings
    // the tube about that point.
    bodySprite->setAnchorPoint(engine::Vec2(0.5f, 29.0f / 35.0f));
    bodySprite->setPosition(9.0f, 4.0f);
    bodySprite->setTag(kBodyTag);
    // At z -1 the tube draws behind the carrier's own holster frame.
    addChild(bodySprite, -1);

    heatSeeking = true;
    if (getTag() == kDzTrapTypeRocket) {
        heatSeeking = false;
        motion = kDzCarrierFollow;
    }
    setAttackIntervalPhases();
    // The bottom rail's carrier is turned over, which also flips its children and the tube offsets
    // used below.
    if (isBottom == 1) {
        setRotation(180.0f);
    }
    return true;
}

dzTrapPojectileRocket* dzTrapCarrierRocket::heldRocket() const
{
    // The only object this carrier ever holds.
    return static_cast<dzTrapPojectileRocket*>(heldObject);
}

void dzTrapCarrierRocket::onEnter()
{
    dzTrapCarrier::onEnter();
    loadRocket();
}

void dzTrapCarrierRocket::loadRocket()
{
    if (heldObject) {
        return;
    }
    // The rocket points away from its rail: +y from the bottom rail, -y from the top.
    const engine::Vec2 direction(0.0f, isBottom == 1 ? 1.0f : -1.0f);
    dzTrapPojectileRocket* rocket = dzTrapPojectileRocket::createForCarrier(
        this, getPosition(), direction, getParameter("objectMoveSpeed"), getParameter("objectLifeDuration"));
    if (!rocket) {
        return;
    }
    // One steer step before the first update, so the loaded heat seeker already leans towards its
    // target.
    if (heatSeeking) {
        rocket->steer();
    }
    rocket->setHeatSeeking(heatSeeking);
    heldObject = rocket;
}

void dzTrapCarrierRocket::update(float dt)
{
    dzTrapCarrier::update(dt);
    dzTrapPojectileRocket* rocket = heldRocket();
    if (!rocket) {
        return;
    }
    const engine::Vec2 d = rocket->getDirection();
    const float side = isBottom == 1 ? 1.0f : -1.0f;
    if (heatSeeking) {
        // atan2(x, y) gives the direction's angle measured from +y, converted to degrees.
        const float angle = std::atan2(d.x, d.y) * 180.0f / static_cast<float>(M_PI);
        bodySprite->setRotation(isBottom == 1 ? angle : angle + 180.0f);
        // The mouth is 30 points off the rail plus 30 more along the flight direction, so the
        // rocket sits at the turned tube's tip. Example: top rail with direction (0, -1) gives an
        // offset of (0, -60).
        rocket->followCarrier(
            getPosition() + engine::Vec2(0.0f, kHeatTubeRise * side) + d * kHeatTubeRise, this, dt);
    } else {
        // The straight tube never turns, so the rocket is held a fixed 45 points off the rail.
        rocket->followCarrier(getPosition() + engine::Vec2(0.0f, kStraightTubeRise * side), this, dt);
    }
}

void dzTrapCarrierRocket::onWarningPhase()
{
    if (const char* charge = dzTrapPojectileRocket::chargeEvent(getTag())) {
        dzArenaServices::get().playEvent(charge);
    }
}

void dzTrapCarrierRocket::releaseHeldObject()
{
    // Outside the attack phase there is no recoil or sound, but the base release still runs.
    if (phase == kDzCarrierAttack) {
        const int32_t tag = getTag();
        if (tag == kDzTrapTypeRocketHeat) {
            dzArenaServices::get().playAnimation(bodySprite, "TVL_rocket_heatseeking_body_recoil", false,
                engine::Node::INVALID_TAG, false, 0.0f);
            dzArenaServices::get().playEvent("event:/Traps/rocketheat/shoot");
        } else if (tag == kDzTrapTypeRocket) {
            dzArenaServices::get().playAnimation(
                bodySprite, "TVL_rocket_body_recoil", false, engine::Node::INVALID_TAG, false, 0.0f);
        }
    }
    dzTrapCarrier::releaseHeldObject();
}
