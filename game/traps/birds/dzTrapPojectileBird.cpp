/*
 * Makes a pigeon projectile that flies to one barrel, lifts it, and carries it around a fixed cell
 * path of the current arena. Once the barrel is gone, it flies toward a point over the top and is
 * removed. initWithBarrel links both ways, carriedBarrel here and barrel->bird there, and turns
 * the barrel's gravity off. dropBarrel undoes the link and is reached from releaseCarriedObject,
 * setRemoved(true), onExit and the destructor. update branches on carriedBarrel and carrying: it
 * approaches first, pickUp sets carrying to 1, and after that it follows the path dragging the
 * barrel.
 */
#include "game/traps/birds/dzTrapPojectileBird.h"

#include "game/app/dzGameSetup.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/physics/gbxMovableObject.h"
#include "game/traps/projectiles/dzWrapSteering.h"

namespace {

constexpr float kFacingScale = 2.0f;
constexpr float kNoDistance = 1e8f;
// The fly-off target has x 480 and height kExitY; the pigeon is removed once it rises above
// kExitY.
const engine::Vec2 kExitPoint(480.0f, dzTrapPojectileBird::kExitY);

} // namespace

const std::vector<int32_t>& dzTrapPojectileBird::pathOf(int32_t arena)
{
    static const std::vector<int32_t> kPaths[] = {
        { 460, 400, 311, 318, 410, 498, 493, 400, 311, 224, 134, 101, 91, 118, 108, 136, 225, 318, 410, 472,
            478, 451 },
        { 451, 365, 278, 312, 406, 470, 444, 323, 318, 406, 529, 537, 512, 521, 312, 188, 99, 111, 323, 444,
            448 },
        { 512, 526, 409, 290, 171, 116, 93, 158, 279, 398, 422, 447, 413, 472, 533, 537 },
    };
    // Only arena 1 and 2 have their own path; any other arena index uses path 0.
    return arena == 1 || arena == 2 ? kPaths[arena] : kPaths[0];
}

dzTrapPojectileBird* dzTrapPojectileBird::create(
    dzBarrel* barrel, float flyToSpeed, float hoverSpeed, float flyOutSpeed)
{
    auto* bird = new dzTrapPojectileBird();
    if (!bird->initWithBarrel(barrel, flyToSpeed, hoverSpeed, flyOutSpeed)) {
        delete bird;
        return nullptr;
    }
    bird->autorelease();
    return bird;
}

dzTrapPojectileBird::~dzTrapPojectileBird()
{
    dropBarrel();
}

bool dzTrapPojectileBird::initWithBarrel(dzBarrel* barrel, float flyTo, float hover, float flyOut)
{
    // A null barrel fails before any sprite is made, so create returns null for it.
    if (!barrel || !initWithFrameName("TVL_card_pigeon_only_01.png", nullptr)) {
        return false;
    }
    path = pathOf(currentGameSetup.arena);
    dzArenaServices::get().playAnimation(
        this, "TVL_card_pidgeon", true, engine::Node::INVALID_TAG, false, 0.0f);
    carriedBarrel = barrel;
    barrel->bird = this;
    if (barrel->body) {
        // dropBarrel never turns gravity back on, so a dropped barrel stays where the pigeon left
        // it.
        barrel->body->gravityEnabled = false;
    }
    hoverSpeed = hover;
    flyToSpeed = flyTo;
    flyOutSpeed = flyOut;
    return true;
}

void dzTrapPojectileBird::dropBarrel()
{
    // The barrel's pointer is cleared only if it still names this pigeon, so another pigeon's
    // claim is left alone.
    if (carriedBarrel && carriedBarrel->bird == this) {
        carriedBarrel->bird = nullptr;
    }
    carriedBarrel = nullptr;
}

void dzTrapPojectileBird::releaseCarriedObject()
{
    dzArenaServices& services = dzArenaServices::get();
    if (carriedBarrel) {
        // The break sound plays only while a barrel is still linked; a pigeon that has already let
        // go makes no sound here.
        services.playEvent("event:/Traps/birds/break");
    }
    // flapHandle stays -1 until pickUp starts the flap loop, so a pigeon that never lifted its
    // barrel sends no cue.
    if (flapHandle != -1) {
        services.triggerCue(flapHandle, "keyOff");
    }
    dropBarrel();
}

void dzTrapPojectileBird::setRemoved(bool isRemoved)
{
    if (isRemoved) {
        // The barrel keeps hanging where it is, with its gravity off.
        dropBarrel();
    }
    dzTrapProjectile::setRemoved(isRemoved);
}

void dzTrapPojectileBird::onEnter()
{
    dzTrapProjectile::onEnter();
    dzArenaServices::get().playEvent("event:/Traps/birds/launch");
}

void dzTrapPojectileBird::onExit()
{
    dropBarrel();
    dzTrapProjectile::onExit();
}

void dzTrapPojectileBird::face(const engine::Vec2& direction)
{
    // Moving right flips the sprite with a scale of -2, and anything else uses 2. The pigeon is
    // drawn at double size in both cases.
    setScaleX(direction.x > 0.0f ? -kFacingScale : kFacingScale);
}

engine::Vec2 dzTrapPojectileBird::pathPoint(int32_t index) const
{
    // The index must lie within path. pickUp and the modulo in update keep pathIndex in range, and
    // the point is raised by kCarryDrop to match the carrying height.
    return dzWrapSteering::cellCentre(world, path[static_cast<size_t>(index)])
        + engine::Vec2(0.0f, kCarryDrop);
}

void dzTrapPojectileBird::pickUp()
{
    // The huge start value makes the first path point win the first comparison; with an empty
    // path, pathIndex stays unchanged.
    float nearest = kNoDistance;
    for (size_t i = 0; i < path.size(); ++i) {
        const float distance = pathPoint(static_cast<int32_t>(i)).getDistance(getPosition());
        if (distance < nearest) {
            nearest = distance;
            pathIndex = static_cast<int32_t>(i);
        }
    }
    dzArenaServices& services = dzArenaServices::get();
    flapHandle = services.playEvent("event:/Traps/birds/flap");
    carriedBarrel->leaveCell();
    services.playEvent("event:/Traps/birds/pickup");
    carrying = 1;
}

void dzTrapPojectileBird::update(float dt)
{
    dzTrapProjectile::update(dt);
    const engine::Vec2 position = getPosition();
    // With no barrel, the pigeon flies straight toward kExitPoint at flyOutSpeed. Past kExitY it
    // is marked removed, but it still moves this frame.
    if (!carriedBarrel) {
        if (position.y > kExitY) {
            setRemoved(true);
        }
        const engine::Vec2 direction = (kExitPoint - position).getNormalized();
        face(direction);
        setPosition(position + direction * flyOutSpeed * dt);
        return;
    }
    const engine::Vec2 drop(0.0f, kCarryDrop);
    // While approaching, the target is kCarryDrop above the barrel, and pickUp fires once the next
    // position is within kPickUpDistance of it.
    if (carrying == 0) {
        const engine::Vec2 direction = dzWrapSteering::towards(position, carriedBarrel->getPosition() + drop);
        face(direction);
        const engine::Vec2 next = position + direction * flyToSpeed * dt;
        setPosition(next);
        if ((carriedBarrel->getPosition() + drop).getDistance(next) < kPickUpDistance) {
            pickUp();
        }
    } else if (carrying == 1 && !path.empty()) {
        const engine::Vec2 target = pathPoint(pathIndex);
        const engine::Vec2 direction = dzWrapSteering::towards(position, target);
        heading = dzWrapSteering::turn(heading, direction, kTurnShare);
        // Facing follows the raw direction while movement follows the smoothed heading, so the
        // sprite flips before the curve completes.
        face(direction);
        setPosition(position + heading * hoverSpeed * dt);
        // The barrel is placed kCarryDrop below the pigeon each frame, which keeps the same offset
        // used for the pickup test.
        carriedBarrel->setPosition(getPosition() - drop);
        if (getPosition().getDistance(target) < kPathArrival) {
            // Arena 0's path has 22 cells, so index 21 wraps to 0 and the carry never ends on its
            // own.
            pathIndex = (pathIndex + 1) % static_cast<int32_t>(path.size());
        }
    }
}
