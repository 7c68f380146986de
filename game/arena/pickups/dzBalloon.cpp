/*
 * A balloon pickup with a timed life. It starts invisible, appears after spawnDelay through a
 * delayed action, may turn pink, and can be collected only after hover, which also starts its
 * clock. It ends in one of three ways: collect, the clock running out, which plays the fail
 * animation and reports the balloon destroyed, or explode, which frees its body.
 */
#include "game/arena/pickups/dzBalloon.h"

#include "engine/scenegraph/ActionInstant.h"
#include "engine/scenegraph/actions/ActionInterval.h"
#include "engine/scenegraph/actions/Sequence.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/hud/dzTimer.h"
#include "game/arena/physics/gbxMovableObject.h"
#include "game/arena/pickups/dzPickupDelegate.h"

namespace {

// Opacities on the 0 to 255 scale: 153 is 60 percent, shown from spawn until hover.
constexpr uint8_t kSpawnedOpacity = 153;
constexpr uint8_t kPinkOpacity = 155;
constexpr uint8_t kHoverOpacity = 255;

} // namespace

dzBalloon* dzBalloon::create(const engine::Vec2& position, gbxWorld* world, float spawnDelay)
{
    auto* balloon = new dzBalloon();
    if (!balloon->initWithPosition(position, world, spawnDelay)) {
        delete balloon;
        return nullptr;
    }
    balloon->autorelease();
    return balloon;
}

bool dzBalloon::initWithPosition(const engine::Vec2& position, gbxWorld* world, float spawnDelay)
{
    if (!initWithFrameName("TVL_challenge_balloon_white_spawn_01.png", world)) {
        return false;
    }
    // Without a body the balloon is still made, only without these settings.
    if (gbxMovableObject* newBody = takeBody(25.0f, 25.0f, 1.0f)) {
        newBody->gravityScale = 0.0f;
        newBody->collidesWithGrid = false;
    }
    type = kDzPickupBalloon;
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    setBodyOffsetY(15.0f);
    setPosition(position);
    // Opacity 0 together with waiting keeps the balloon hidden until spawn runs.
    setOpacity(0);
    waiting = true;
    pink = false;
    engine::Action* appear = engine::Sequence::createWithTwoActions(
        engine::DelayTime::create(spawnDelay), engine::CallFunc::create([this] { spawn(); }));
    appear->setTag(kOneShotTag);
    runAction(appear);
    attachClock(kClockDuration, engine::Vec2(23.0f, 52.0f), false);
    return true;
}

void dzBalloon::playPop() const
{
    dzArenaServices::get().playEventAt("event:/Campaign/Balloons/BalloonPop", { { "pitch", pitch } }, 0.0f);
}

void dzBalloon::spawn()
{
    // Only the first call after creation does anything.
    if (!waiting) {
        return;
    }
    playPop();
    setOpacity(kSpawnedOpacity);
    stopAllActions();
    dzArenaServices::get().playAnimation(
        this, pink ? "TVL_balloon_spawn_pink" : "TVL_balloon_spawn_white", false, kOneShotTag, false, 0.0f);
    waiting = false;
}

void dzBalloon::makePink()
{
    if (pink) {
        return;
    }
    pink = true;
    // While waiting, only the flag changes: the pending spawn action survives, and spawn then
    // plays the pink animation.
    if (!waiting) {
        stopAllActions();
        if (engine::SpriteFrame* frame = findFrame("TVL_challenge_balloon_pink_spawn_08.png")) {
            setSpriteFrame(frame);
        }
    }
}

void dzBalloon::update(float dt)
{
    dzPickup::update(dt);
    // A waiting balloon stays invisible until it spawns.
    if (pink && !waiting) {
        setOpacity(kPinkOpacity);
    }
    // Reapplied every frame after the base update; hovering comes second, so it wins over pink.
    if (hovering) {
        setOpacity(kHoverOpacity);
    }
}

void dzBalloon::hover()
{
    // A second hover would restart the clock; the guard keeps the first one running.
    if (hovering) {
        return;
    }
    hovering = true;
    stopAllActions();
    dzArenaServices::get().playAnimation(this, "TVL_balloon_hover", true, kLoopTag, false, 0.0f);
    setOpacity(kHoverOpacity);
    if (dzTimer* clock = getClock()) {
        clock->setVisible(true);
        clock->start([this](dzTimer*) { onTimeOut(); });
    }
}

void dzBalloon::collect(dzSpriteEntity* by)
{
    // The pop sounds only when the collect actually passes on to the base class.
    if (exploded || removed || !hovering) {
        return;
    }
    playPop();
    dzPickup::collect(by);
}

void dzBalloon::onTimeOut()
{
    if (dzTimer* clock = getClock()) {
        clock->setVisible(false);
    }
    // The delegate hears pickupDestroyed twice: now, and again once the fail animation ends and
    // the balloon is marked removed.
    if (delegate) {
        delegate->pickupDestroyed(this, this);
    }
    stopAllActions();
    playThen("TVL_balloon_fail", [this] {
        setRemoved(true);
        if (delegate) {
            delegate->pickupDestroyed(this, this);
        }
    });
    failed = true;
}

void dzBalloon::explode()
{
    // The attached node is detached first so it does not stay on screen after the balloon goes.
    if (attachedNode) {
        attachedNode->removeFromParent();
        attachedNode = nullptr;
    }
    stopAllActions();
    playThen("TVL_balloon_explode", [this] { setRemoved(true); });
    // The body goes back to the world at once, while setRemoved waits for the end of the explode
    // animation.
    releaseBody();
    exploded = true;
}
