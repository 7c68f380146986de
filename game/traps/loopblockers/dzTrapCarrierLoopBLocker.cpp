/*
 * Runs the loop blocker carrier: two mirrored dzLoopBlockerPart sprites, plus holders and
 * stretched pipes for the moving kind, and two tall boxes that count as contact. Each update lets
 * the base carrier step first and then places parts and boxes from width. It counts down the
 * arming time, and once armed it either starts the fixed kind's flaming sound or changes the
 * moving kind's width while the phase is attack. endMovement ends each stroke by flipping
 * direction and going idle, and onAttackPhase later restores attack and starts the next stroke's
 * sound. Sound handles hold -1 when nothing is kept.
 */
#include "game/traps/loopblockers/dzTrapCarrierLoopBLocker.h"

#include "game/arena/dzArenaServices.h"
#include "game/arena/entities/dzEntityWorld.h"
#include "game/arena/physics/gbxMovableObject.h"
#include "game/traps/loopblockers/dzLoopBlockerPart.h"

namespace {

constexpr int32_t kStandStill = 3;
constexpr float kWarningSeconds = 1.0f;
constexpr float kPartX = 240.0f;
constexpr float kPartY = 5.0f;
constexpr float kHolderX = 31.0f;
constexpr float kShakeSeconds = 0.7f;
constexpr int32_t kShakeAmplitude = 20;

// Stops a kept event and sets the handle to -1, so stopping twice, or stopping with nothing kept,
// does no harm.
void stopKept(int32_t& handle)
{
    if (handle != -1) {
        dzArenaServices::get().stopEvent(handle);
        handle = -1;
    }
}

} // namespace

dzTrapCarrierLoopBLocker* dzTrapCarrierLoopBLocker::create(const dzCarrierSpawnInfo* info)
{
    auto* blocker = new dzTrapCarrierLoopBLocker();
    if (!blocker->initWithSpawnInfo(info)) {
        delete blocker;
        return nullptr;
    }
    blocker->autorelease();
    return blocker;
}

dzTrapCarrierLoopBLocker::~dzTrapCarrierLoopBLocker()
{
    stopKept(flamingSound);
    stopKept(retractSound);
}

bool dzTrapCarrierLoopBLocker::initWithSpawnInfo(const dzCarrierSpawnInfo* info)
{
    if (!initCarrier("TVL_emptyPixel.png", info)) {
        return false;
    }
    retractSound = -1;
    flamingSound = -1;
    width = kOpenWidth;
    motion = kStandStill;
    const bool moving = isMoving();
    // Only the fixed kind keeps its parts 16 points further out. gapWidth is the width the moving
    // kind closes to.
    gapOffset = moving ? 0.0f : 16.0f;
    gapWidth = getParameter("carrierGapWidth");

    warningDuration = kWarningSeconds;
    recoverDuration = -1.0f;
    attackDuration = -1.0f;
    // Only the moving kind rests between strokes; the fixed kind gets -1.
    idleDuration = moving ? getParameter("carrierOuterIdleStateDuration") : -1.0f;

    leftPart = dzLoopBlockerPart::create(moving);
    rightPart = dzLoopBlockerPart::create(moving);
    // Both parts must exist, so a missing blocker frame makes init fail.
    if (!leftPart || !rightPart) {
        return false;
    }
    leftPart->setScale(1.0f, 1.0f);
    leftPart->setAnchorPoint(engine::Vec2(0.0f, 1.0f));
    leftPart->setPosition(-kPartX - gapOffset, kPartY);
    addChild(leftPart);
    rightPart->setScale(-1.0f, 1.0f);
    rightPart->setAnchorPoint(engine::Vec2(0.0f, 1.0f));
    rightPart->setPosition(gapOffset + kPartX, kPartY);
    addChild(rightPart);

    if (moving) {
        // Holders and pipes sit at plus or minus (31 - gapWidth/4), behind the parts at z -1. For
        // example, a gapWidth of 100 puts them at plus or minus 6.
        const float inner = kHolderX - gapWidth / 4.0f;
        auto add = [this](const char* frame, float x, float y, float scaleX) {
            engine::Sprite* sprite = createFrameSprite(frame);
            sprite->setAnchorPoint(engine::Vec2(0.0f, 1.0f));
            sprite->setScaleX(scaleX);
            sprite->setPosition(x, y);
            addChild(sprite, -1);
            return sprite;
        };
        leftHolder = add("TVL_movingloopblocker_holder.png", inner, 1.0f, 1.0f);
        leftPipe = add("TVL_movingloopblocker_pipe.png", inner, -12.0f, 1.0f);
        rightHolder = add("TVL_movingloopblocker_holder.png", -inner, 1.0f, -1.0f);
        rightPipe = add("TVL_movingloopblocker_pipe.png", -inner, -12.0f, 1.0f);
    }

    armingTime = kArmingTime;
    armingClock = 0.0f;
    // Only a bottom blocker changes its y scale, to -2.
    if (isBottom == 1) {
        setScaleY(-2.0f);
    }
    // Starting in attack makes the moving kind begin closing as soon as it is armed.
    phase = kDzCarrierAttack;
    // Each box is 40 by 1280 points; placeParts sets its centre.
    leftBox = { engine::Vec2(0.0f, 0.0f), engine::Vec2(kHalfWidth, kHalfHeight) };
    rightBox = leftBox;
    return true;
}

void dzTrapCarrierLoopBLocker::placeParts()
{
    // Parts sit a quarter width plus gapOffset out, and boxes sit half a width out from the
    // carrier's position. At width 960 the moving parts are at plus or minus 240 and the boxes at
    // plus or minus 480. Pipes scale by the difference of quarter widths, so a gap of 100 at width
    // 960 gives -215 and 215.
    leftPart->setPosition(-width / 4.0f - gapOffset, 1.0f);
    rightPart->setPosition(width / 4.0f + gapOffset, 1.0f);
    if (leftPipe && rightPipe) {
        leftPipe->setScaleX(gapWidth / 4.0f - width / 4.0f);
        rightPipe->setScaleX(width / 4.0f - gapWidth / 4.0f);
    }
    const engine::Vec2 half(width / 2.0f, 0.0f);
    leftBox.centre = getPosition() - half;
    rightBox.centre = getPosition() + half;
}

void dzTrapCarrierLoopBLocker::update(float dt)
{
    dzTrapCarrier::update(dt);
    // Parts and boxes follow the width every frame, arming included, so the boxes track the
    // carrier before they can hurt.
    placeParts();
    if (armingClock < armingTime) {
        armingClock += dt;
        return;
    }
    if (!isMoving()) {
        // The fixed kind only starts its flaming sound, once, and keeps its handle for the
        // destructor.
        if (flamingSound == -1) {
            flamingSound = dzArenaServices::get().playEvent("event:/Traps/loopBlocker/flaming");
        }
        return;
    }
    if (phase != kDzCarrierAttack) {
        return;
    }
    if (movingIn) {
        // Closing ends when the next step would reach gapWidth: the width snaps to gapWidth, the
        // stroke ends, and the world shakes for 0.7 s. For example, width 960, speed 400 and dt
        // 0.016 give 953.6.
        const float next = width - getParameter("carrierInMoveSpeed") * dt;
        if (gapWidth >= next) {
            endMovement(gapWidth, "carrierInnerIdleStateDuration");
            if (entityWorld && entityWorld->startHorizontalShake) {
                entityWorld->startHorizontalShake(kShakeSeconds, kShakeAmplitude);
            }
        } else {
            width = next;
        }
    } else {
        // Opening snaps to 960 and stops the retract sound that onAttackPhase kept.
        const float next = width + getParameter("carrierOutMoveSpeed") * dt;
        if (next >= kOpenWidth) {
            endMovement(kOpenWidth, "carrierOuterIdleStateDuration");
            stopKept(retractSound);
        } else {
            width = next;
        }
    }
}

void dzTrapCarrierLoopBLocker::updateEntering(float dt)
{
    // The base step may change phase; restoring it keeps the blocker's own idle/attack cycle
    // running.
    const int32_t held = phase;
    dzTrapCarrier::updateEntering(dt);
    phase = held;
}

void dzTrapCarrierLoopBLocker::updateLeaving(float dt)
{
    const int32_t held = phase;
    dzTrapCarrier::updateLeaving(dt);
    phase = held;
}

void dzTrapCarrierLoopBLocker::endMovement(float newWidth, const char* idleParameter)
{
    // Flips the next stroke's direction, rests for the given parameter's seconds and plays the hit
    // sound.
    movingIn = !movingIn;
    width = newWidth;
    idleDuration = getParameter(idleParameter);
    phase = kDzCarrierIdle;
    dzArenaServices::get().playEvent("event:/Traps/loopBlocker/hitBlock");
}

void dzTrapCarrierLoopBLocker::onAttackPhase()
{
    phase = kDzCarrierAttack;
    if (!isMoving()) {
        return;
    }
    // Holders and parts have any running actions stopped before the new stroke starts.
    for (engine::Node* node :
        { static_cast<engine::Node*>(leftHolder), static_cast<engine::Node*>(rightHolder),
            static_cast<engine::Node*>(leftPart), static_cast<engine::Node*>(rightPart) }) {
        if (node) {
            node->stopAllActions();
        }
    }
    // Closing plays a one-shot sound; opening keeps the retract handle so update can stop it at
    // full width.
    if (movingIn) {
        dzArenaServices::get().playEvent("event:/Traps/loopBlocker/fallIn");
    } else {
        retractSound = dzArenaServices::get().playEvent("event:/Traps/loopBlocker/retrackt");
    }
}

bool dzTrapCarrierLoopBLocker::overlaps(dzSpriteEntity* other)
{
    // Harmless while arming, against an entity without a body, or outside the active move state,
    // which also covers leaving.
    if (armingClock < armingTime || !other || !other->body || moveState != kDzCarrierActive) {
        return false;
    }
    return gbxAABB::overlaps(leftBox, other->body->box) || gbxAABB::overlaps(rightBox, other->body->box);
}
