/*
 * Builds and runs the versus bomb. Init shows the owner-neutral frame, takes a body and attaches
 * the clock. setOwner recolours it, and arm starts either the clock or, without one, the fuse that
 * update counts. Whichever ends first calls onClockEnded, which fires three rockets through the
 * traps controller's launcher and then explodes. Exploding removes the clock, raises the sprite
 * and returns the body, and update then removes the bomb once the explosion action ends. exploded
 * keeps the burst to one.
 */
#include "game/arena/pickups/dzBomb.h"

#include "engine/foundation/Log.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/entities/dzEntityWorld.h"
#include "game/arena/hud/dzTimer.h"
#include "game/arena/player/gbxPlayer.h"

namespace {

constexpr int kRockets = 3;
constexpr float kRocketLife = 2.5f;
constexpr float kRaise = 32.0f;

// Owner 0 gets the "_b" frames and every other value gets "_a", so the unowned bomb of init shows
// owner 0's barrel.
const char* barrelFrame(int32_t owner)
{
    return owner == 0 ? "TVL_mp_barrel_b.png" : "TVL_mp_barrel_a.png";
}

const char* rocketFrame(int32_t owner)
{
    return owner == 0 ? "TVL_mp_rocket_b.png" : "TVL_mp_rocket_a.png";
}

} // namespace

dzBomb* dzBomb::create(gbxWorld* world, const engine::Vec2& position)
{
    auto* bomb = new dzBomb();
    if (!bomb->initWithWorld(world, position)) {
        delete bomb;
        return nullptr;
    }
    bomb->autorelease();
    return bomb;
}

bool dzBomb::initWithWorld(gbxWorld* physicsWorld, const engine::Vec2& position)
{
    if (!initWithFrameName(barrelFrame(0), physicsWorld)) {
        return false;
    }
    takeBody(36.0f, 46.0f, 1.0f);
    setPosition(position);
    type = kDzPickupVersusBomb;
    exploded = false;
    // Without its clock the bomb keeps its own fuse.
    attachClock();
    return true;
}

dzTimer* dzBomb::clock() const
{
    return static_cast<dzTimer*>(attachedNode);
}

void dzBomb::setOwner(int32_t playerIndex)
{
    owner = playerIndex;
    // The owner is stored for any value, but only 0 and 1 change the frame.
    if (playerIndex != 0 && playerIndex != 1) {
        return;
    }
    if (engine::SpriteFrame* frame = findFrame(barrelFrame(playerIndex))) {
        setSpriteFrame(frame);
    }
}

void dzBomb::arm(float time)
{
    explodeTime = time;
    armed = true;
    fuse = 0.0f;
    dzTimer* timer = clock();
    if (!timer) {
        return;
    }
    timer->duration = time;
    timer->mode = 1;
    timer->setProgress(0.0f);
    timer->setPosition(9.0f, 33.0f);
    // The timer is the bomb's child, so capturing this is bound to the bomb's life.
    timer->start([this](dzTimer*) { onClockEnded(); });
}

void dzBomb::collect(dzSpriteEntity* by)
{
    const auto* player = dynamic_cast<const gbxPlayer*>(by);
    // Only a player other than the owner counts; the bomb is flagged removed without any report
    // and fires no rockets.
    if (exploded || removed || !player || player->playerIndex == owner) {
        return;
    }
    setRemoved(true);
}

void dzBomb::onClockEnded()
{
    if (exploded) {
        return;
    }
    launchRockets();
    explode();
}

void dzBomb::launchRockets()
{
    // No entity world or no installed launcher means no rockets; explode still follows in
    // onClockEnded.
    dzTrapsController* traps = entityWorld ? &entityWorld->trapsController : nullptr;
    if (!traps || !dzTrapsController::rocketLauncher) {
        engine::logMessage("dzBomb: no rocket launcher (entity world %p); the bomb bursts without rockets",
            static_cast<void*>(entityWorld));
        return;
    }
    const auto& random = dzArenaServices::get().random;
    for (int i = 0; i < kRockets; ++i) {
        // lean is 0..199, so x runs from 2.0 down to 0.01 and every rocket heads upward. Example:
        // lean 50 gives (1.5, 1), normalized to about (0.83, 0.55), at a speed of 200..299.
        const int lean = random() % 200;
        const engine::Vec2 direction
            = engine::Vec2(2.0f - static_cast<float>(lean) / 100.0f, 1.0f).getNormalized();
        const auto speed = static_cast<float>(200 + random() % 100);
        dzTrapsController::rocketLauncher(
            *traps, getPosition(), direction, speed, kRocketLife, rocketFrame(owner));
    }
}

void dzBomb::explode()
{
    if (dzTimer* timer = clock()) {
        // The clock may be ending its own step: it lives until the frame ends.
        timer->retain();
        timer->autorelease();
        timer->removeFromParent();
        // With attachedNode cleared, clock() returns null from now on.
        attachedNode = nullptr;
    }
    setPositionY(getPositionY() + kRaise);
    releaseBody();
    exploded = true;
    playLastAnimation("TVL_barrel_golden_explode", kExplodeTag);
}

void dzBomb::update(float dt)
{
    dzPickup::update(dt);
    if (exploded) {
        removeAfterAction(kExplodeTag);
        return;
    }
    // The fuse counts only when there is no clock. Example: explodeTime 3 with steps of 1/60 s
    // bursts after about 180 steps.
    if (armed && !clock()) {
        fuse += dt;
        if (fuse >= explodeTime) {
            onClockEnded();
        }
    }
}
