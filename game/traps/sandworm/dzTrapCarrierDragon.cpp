/*
 * Runs the sand worm's sweep. update moves sweepAngle towards sweepTarget at sweepSpeed and lays
 * the segments on a half-ellipse from that angle, while the phase hooks pick the next target and
 * speed. The attack hook starts a fast sweep, update calls the recover hook when that sweep ends,
 * and the recover hook starts a slow drift back. arcHeight, set at each attack, gives the
 * ellipse's depth.
 */
#include "game/traps/sandworm/dzTrapCarrierDragon.h"

#include "engine/scenegraph/Sprite.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/physics/gbxMovableObject.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kStandStill = 3;
constexpr float kHoleInset = 64.0f;
constexpr float kRecoverSeconds = 0.2f;
constexpr float kIdleSeconds = 1.0f;
constexpr float kOutTarget = 280.0f;
constexpr float kBackTarget = -100.0f;
// This is where a drift ends after a sweep out to 280, so the next attack sweeps from 180 to -100.
constexpr float kRestAfterOut = 180.0f;
constexpr float kTrail = 5.0f;
constexpr float kBelowRail = 30.0f;
constexpr float kDegrees = 3.14159265358979f / 180.0f;

} // namespace

dzTrapCarrierDragon* dzTrapCarrierDragon::create(const dzCarrierSpawnInfo* info)
{
    auto* worm = new dzTrapCarrierDragon();
    if (!worm->initWithSpawnInfo(info)) {
        delete worm;
        return nullptr;
    }
    worm->autorelease();
    return worm;
}

bool dzTrapCarrierDragon::initWithSpawnInfo(const dzCarrierSpawnInfo* info)
{
    if (!initCarrier("TVL_emptyPixel.png", info)) {
        return false;
    }
    objectWidth = getParameter("objectWidth");
    // The carrier spans the worm plus 64 points, and the holes sit a quarter of that width to
    // either side.
    width = objectWidth + kHoleInset;
    speed = getParameter("carrierMoveSpeed");
    minimumMoveDistance = getParameter("carrierMinMoveDistance");
    motion = kDzCarrierPatrol;
    warningDuration = openLevelWarningDuration(level);
    recoverDuration = kRecoverSeconds;
    idleDuration = kIdleSeconds;
    attackDuration = -1.0f;
    fixedTarget = false;
    arcHeight = 300.0f;
    sweepAngle = 0.0f;
    sweepSpeed = kSweepSpeed;
    sweepTarget = 0.0f;

    leftHole = createFrameSprite("TVL_sandwurm_body.png");
    rightHole = createFrameSprite("TVL_sandwurm_body.png");
    leftHole->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    rightHole->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    leftHole->setPosition(width * -0.25f, 1.0f);
    rightHole->setPosition(width * 0.25f, 1.0f);
    addChild(leftHole, 0);
    addChild(rightHole, 0);

    segments.clear();
    for (int i = 0; i < kSegments; ++i) {
        engine::Sprite* segment = createFrameSprite(
            i == 0 ? "TVL_sandwurm_projectile_head_laugh_01.png" : "TVL_sandwurm_projectile_body.png");
        segment->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // The head is at z -1 and the last piece at -12, so each piece is drawn over the next and
        // all of them under the holes at z 0.
        addChild(segment, -1 - i);
        segments.push_back(segment);
    }
    head = segments.front();
    if (isBottom == 1) {
        setScaleY(-2.0f);
    }
    placeSegments();
    return true;
}

void dzTrapCarrierDragon::update(float dt)
{
    sweepAngle += sweepSpeed * dt;
    // Passing the target clamps the angle to it. At speed 100 towards 280, a 0.05 s step from 278
    // gives 283, which is kept at 280. While resting at target 0, each step clamps back, which
    // holds the worm still.
    if ((sweepSpeed > 0.0f && sweepAngle > sweepTarget) || (sweepSpeed < 0.0f && sweepAngle < sweepTarget)) {
        // Clamped to the target it passed: the recover hook sets the next one,
        // which the worm drifts to.
        sweepAngle = sweepTarget;
        if (phase == kDzCarrierAttack) {
            onRecoverPhase();
            phase = kDzCarrierRecover;
        }
    }
    placeSegments();
    dzTrapCarrier::update(dt);
}

void dzTrapCarrierDragon::placeSegments()
{
    // Pieces lag behind the head on the side it came from: while the angle rises, they sit 5, 10
    // and more degrees lower.
    const float trail = sweepSpeed > 0.0f ? -1.0f : 1.0f;
    const float radius = objectWidth * 0.25f + 16.0f;
    for (size_t i = 0; i < segments.size(); ++i) {
        const float angle = (sweepAngle + trail * kTrail * static_cast<float>(i)) * kDegrees;
        // The segments lie on a half-ellipse hung 30 points below the rail. At 90 degrees with
        // arcHeight 300, a piece sits at (0, -180). Every piece takes the head's rotation, not its
        // own angle.
        segments[i]->setPosition(
            radius * std::cos(angle), -(arcHeight * 0.5f * std::sin(angle)) - kBelowRail);
        segments[i]->setRotation(sweepAngle + 90.0f);
        segments[i]->setScaleX(sweepSpeed > 0.0f ? 1.0f : -1.0f);
    }
}

engine::Vec2 dzTrapCarrierDragon::segmentPosition(int index) const
{
    const engine::Vec2 world = convertToWorldSpace(segments[static_cast<size_t>(index)]->getPosition());
    return getParent() ? getParent()->convertToNodeSpace(world) : world;
}

bool dzTrapCarrierDragon::overlaps(dzSpriteEntity* other)
{
    if (phase != kDzCarrierAttack || !other || !other->body) {
        return false;
    }
    const engine::Vec2 centre = other->body->box.centre;
    // Only the first ten pieces can hit, or fewer if fewer were built.
    for (int i = 0; i < kHittingSegments && i < static_cast<int>(segments.size()); ++i) {
        if (segmentPosition(i).getDistance(centre) < kHitDistance) {
            return true;
        }
    }
    return false;
}

void dzTrapCarrierDragon::onAttackPhase()
{
    // Target 0 means the worm rests at 0 after drifting back, so it sweeps out to 280; otherwise
    // it rests at 180 and sweeps back to -100.
    if (sweepTarget == 0.0f) {
        sweepTarget = kOutTarget;
        sweepSpeed = kSweepSpeed;
    } else {
        sweepTarget = kBackTarget;
        sweepSpeed = -kSweepSpeed;
    }
    motion = kStandStill;
    dzArenaServices::get().playEvent("event:/Traps/dragon/launch");
    // Depth follows the target's y, truncated, with a floor of 150: y 412.7 gives 412, and y 90
    // gives 150.
    arcHeight = std::max(std::trunc(targetPosition.y), kMinArcHeight);
}

void dzTrapCarrierDragon::onRecoverPhase()
{
    motion = kDzCarrierPatrol;
    // Ends the head's laugh animation, which was started when idle.
    head->stopAllActions();
    if (sweepTarget == kBackTarget) {
        sweepTarget = 0.0f;
        sweepSpeed = kDriftSpeed;
    } else {
        sweepTarget = kRestAfterOut;
        sweepSpeed = -kDriftSpeed;
    }
}

void dzTrapCarrierDragon::onIdlePhase()
{
    dzArenaServices::get().playAnimation(
        head, "TVL_dragon_laugh", true, engine::Node::INVALID_TAG, false, 0.0f);
}
