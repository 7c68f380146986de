/*
 * Builds and runs the barrel pickup. Init gives it a body, a fade-in and a shine child. onEnter
 * adds a dust cloud, and update retires the dust, times the pause between shines and, once
 * exploded, removes the barrel after the break animation. The shine action is retained after its
 * first run so that later shines replay it, and the destructor drops that reference. The carrier
 * pointer is cleared before the carrier is told to let go, so a carrier that calls back finds the
 * barrel already free.
 */
#include "game/arena/pickups/dzBarrel.h"

#include "engine/scenegraph/Action.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/actions/FadeTo.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/hud/dzTimer.h"
#include "game/arena/pickups/dzPickupDelegate.h"

dzBarrel* dzBarrel::create(gbxWorld* world, const engine::Vec2& position)
{
    auto* barrel = new dzBarrel();
    if (!barrel->initWithWorld(world, position)) {
        delete barrel;
        return nullptr;
    }
    barrel->autorelease();
    return barrel;
}

dzBarrel::~dzBarrel()
{
    // Only set when startShine managed to retain an action, so a barrel whose shine never played
    // has nothing to release.
    if (shineAction) {
        shineAction->release();
    }
}

bool dzBarrel::initWithWorld(gbxWorld* world, const engine::Vec2& position)
{
    if (!initWithFrameName("TVL_barrel.png", world)) {
        return false;
    }
    takeBody(30.0f, 32.0f, 1.0f);
    setOpacity(0);
    runAction(engine::FadeTo::create(0.2f, 255));
    setPosition(position);
    type = kDzPickupBarrel;
    shine = createDecoration("TVL_emptyPixel.png");
    shine->setPosition(8.0f, 8.0f);
    addChild(shine);
    startShine();
    return true;
}

void dzBarrel::startShine()
{
    // A negative pause means a shine is playing; update waits for the tagged action to end before
    // it starts counting the next pause.
    shinePause = -1.0f;
    if (shineAction) {
        shine->runAction(shineAction);
        return;
    }
    // When the animation cannot play, the next attempt comes after kShinePause; shineAction stays
    // null, so that attempt asks the services again.
    if (!dzArenaServices::get().playAnimation(shine, "TVL_barrel_shine", false, kShineTag, false, 0.0f)) {
        shinePause = kShinePause;
        return;
    }
    // Retained so that the finished action survives its removal from the shine and can be run
    // again by the next startShine.
    shineAction = shine->getActionByTag(kShineTag);
    if (shineAction) {
        shineAction->retain();
    }
}

void dzBarrel::setGolden(bool isGolden)
{
    // An unchanged value returns early, so the frame is not set again.
    if (golden == isGolden) {
        return;
    }
    golden = isGolden;
    if (engine::SpriteFrame* frame = findFrame(golden ? "TVL_golden_barrel.png" : "TVL_barrel.png")) {
        setSpriteFrame(frame);
    }
}

void dzBarrel::onEnter()
{
    dzPickup::onEnter();
    // A barrel can enter a layer more than once; an earlier cloud is removed first so only one
    // exists.
    removePoof();
    poof = createDecoration("TVL_Barrel_Poof01.png");
    poof->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    poof->setPosition(8.0f, 0.0f);
    addChild(poof);
    if (!dzArenaServices::get().playAnimation(poof, "TVL_barrel_poof", false, kPoofTag, false, 0.0f)) {
        removePoof();
    }
}

void dzBarrel::removePoof()
{
    if (poof) {
        poof->removeFromParent();
        poof = nullptr;
    }
}

void dzBarrel::collect(dzSpriteEntity* by)
{
    if (isVisible() && !exploded) {
        dzPickup::collect(by);
    }
}

void dzBarrel::destroyBy(dzSpriteEntity* by)
{
    // The break runs before pickupDestroyed is reported, so the delegate already sees an exploded
    // barrel.
    explode();
    dzPickup::destroyBy(by);
}

void dzBarrel::releaseCarrier()
{
    if (bird) {
        // The pointer is cleared before the call, so a carrier that reacts by clearing it or
        // calling back does not cause a second release.
        dzBarrelCarrier* carrier = bird;
        bird = nullptr;
        carrier->releaseCarriedObject();
    }
}

void dzBarrel::setRemoved(bool isRemoved)
{
    if (isRemoved) {
        releaseCarrier();
    }
    dzPickup::setRemoved(isRemoved);
}

void dzBarrel::onExit()
{
    releaseCarrier();
    dzPickup::onExit();
}

void dzBarrel::leaveCell()
{
    if (delegate) {
        delegate->pickupLeftCell(this);
    }
    // The delegate is told first, so it still reads the old cell.
    cell = -1;
}

dzTimer* dzBarrel::restartClock(float duration, const engine::Vec2& position)
{
    dzTimer* clock = attachClock(duration, position, true);
    if (!clock) {
        return nullptr;
    }
    // Resets the reused clock and drops any earlier finish handler; the empty callback makes the
    // clock's end do nothing for the barrel.
    clock->running = 0;
    clock->onFinished = nullptr;
    clock->start([](dzTimer*) { });
    return clock;
}

void dzBarrel::explode()
{
    if (exploded) {
        return;
    }
    releaseCarrier();
    if (attachedNode) {
        attachedNode->removeFromParent();
        attachedNode = nullptr;
    }
    const char* animation = golden ? "TVL_barrel_golden_explode" : "TVL_barrel_explode";
    if (engine::SpriteFrame* frame
        = findFrame(golden ? "TVL_golden_barrel_explosion_01.png" : "TVL_barrel_explode_01.png")) {
        setSpriteFrame(frame);
    }
    // After the frame changes to the explosion's first frame, the sprite moves up by 16, or by 32
    // for a golden barrel.
    setPositionY(getPositionY() + (golden ? 32.0f : 16.0f));
    removePoof();
    shine->stopAllActions();
    shine->setVisible(false);
    shinePause = -1.0f;
    releaseBody();
    exploded = true;
    playLastAnimation(animation, kExplodeTag);
}

void dzBarrel::update(float dt)
{
    dzPickup::update(dt);
    if (poof && !poof->getActionByTag(kPoofTag)) {
        removePoof();
    }
    if (exploded) {
        removeAfterAction(kExplodeTag);
        return;
    }
    // Example: a shine ends, so the pause becomes 1.0; after 60 steps of 1/60 s it reaches zero
    // and startShine runs again.
    if (shinePause < 0.0f) {
        if (!shine->getActionByTag(kShineTag)) {
            shinePause = kShinePause;
        }
    } else if ((shinePause -= dt) <= 0.0f) {
        startShine();
    }
}
