/*
 * Supplies the behaviour shared by pickups. Both init paths run setUpPickup, and collect,
 * destroyBy, fellOutOfArena and onExit forward to the delegate when one is set. The helpers make
 * decoration sprites with an empty-sprite fallback, take a body from the world, and keep a single
 * dzTimer clock as attachedNode. They also play an animation followed by either a callback or
 * removal.
 */
#include "game/arena/pickups/dzPickup.h"

#include "engine/foundation/Log.h"
#include "engine/scenegraph/ActionInstant.h"
#include "engine/scenegraph/actions/Sequence.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/hud/dzTimer.h"
#include "game/arena/physics/gbxMovableObject.h"
#include "game/arena/physics/gbxWorld.h"
#include "game/arena/pickups/dzPickupDelegate.h"

namespace {

// dzTimer's draining mode.
constexpr int32_t kClockDraining = 1;

} // namespace

engine::Sprite* dzPickup::createDecoration(const std::string& frameName)
{
    engine::SpriteFrame* frame = findFrame(frameName);
    engine::Sprite* sprite = frame ? engine::Sprite::createWithSpriteFrame(frame) : nullptr;
    // A missing frame still yields a plain sprite, so callers get a child to position.
    return sprite ? sprite : engine::Sprite::create();
}

dzTimer* dzPickup::attachClock()
{
    // A pickup has at most one clock; once attachedNode is set it is reused. getClock gives null
    // if attachedNode is not a dzTimer.
    if (!attachedNode) {
        dzTimer* clock = dzTimer::create();
        if (!clock) {
            engine::logMessage("dzPickup: pickup of type %d has no clock", static_cast<int>(type));
            return nullptr;
        }
        addChild(clock, kClockZ);
        attachedNode = clock;
    }
    return getClock();
}

void dzPickup::playLastAnimation(const std::string& animation, int tag)
{
    // If the animation cannot be played, the pickup is removed at once.
    if (!dzArenaServices::get().playAnimation(this, animation, false, tag, false, 0.0f)) {
        setRemoved(true);
    }
}

void dzPickup::removeAfterAction(int tag)
{
    // Removes the pickup only when no action with that tag is still running, and never removes it
    // twice.
    if (!removed && !getActionByTag(tag)) {
        setRemoved(true);
    }
}

dzPickup::~dzPickup()
{
    delegate = nullptr;
}

void dzPickup::setUpPickup()
{
    setSplashSize(20.0f);
    kind = kDzEntityKindPickup;
    delegate = nullptr;
}

bool dzPickup::init()
{
    if (!dzSpriteEntity::init()) {
        return false;
    }
    setUpPickup();
    return true;
}

bool dzPickup::initWithFrameName(const std::string& frameName, gbxWorld* world)
{
    if (!dzSpriteEntity::initWithFrameName(frameName, world)) {
        return false;
    }
    setUpPickup();
    return true;
}

void dzPickup::fellOutOfArena()
{
    // The pickup is removed first. pickupLost is still reported when the pickup was already
    // removed.
    if (!removed) {
        setRemoved(true);
    }
    if (delegate) {
        delegate->pickupLost(this);
    }
}

void dzPickup::onExit()
{
    if (delegate) {
        delegate->pickupRemoved(this);
    }
    dzSpriteEntity::onExit();
}

void dzPickup::collect(dzSpriteEntity* by)
{
    if (delegate) {
        delegate->pickupCollected(this, by);
    }
}

void dzPickup::destroyBy(dzSpriteEntity* by)
{
    if (delegate) {
        delegate->pickupDestroyed(this, by);
    }
}

gbxMovableObject* dzPickup::takeBody(float width, float height, float gravityScale)
{
    // Without a world there is no body; callers check for null.
    if (!world) {
        return nullptr;
    }
    gbxMovableObject* newBody = world->acquireBody();
    newBody->reset(width, height, gravityScale);
    setBody(newBody);
    return newBody;
}

dzTimer* dzPickup::attachClock(float duration, const engine::Vec2& position, bool visible)
{
    dzTimer* clock = attachClock();
    if (!clock) {
        return nullptr;
    }
    // Every call resets the clock to draining mode, so a caller wanting another mode sets it
    // afterwards.
    clock->duration = duration;
    clock->mode = kClockDraining;
    // No time has run yet: a draining dial is full.
    clock->setProgress(0.0f);
    clock->setPosition(position);
    clock->setVisible(visible);
    return clock;
}

dzTimer* dzPickup::getClock() const
{
    // Null when there is no clock or when attachedNode is not a dzTimer.
    return dynamic_cast<dzTimer*>(attachedNode);
}

void dzPickup::playThen(const std::string& animation, std::function<void()> then)
{
    engine::FiniteTimeAction* pass = dzArenaServices::get().animationAction(animation);
    if (!pass) {
        // Without an animation the callback runs at once, before playThen returns.
        then();
        return;
    }
    engine::Action* sequence = engine::Sequence::createWithTwoActions(pass, engine::CallFunc::create(then));
    // The tag lets the sequence be found or stopped by kOneShotTag.
    sequence->setTag(kOneShotTag);
    runAction(sequence);
}
