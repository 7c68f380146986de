/*
 * Rocket projectile that flies straight or steers towards its target across the arena's horizontal
 * wrap. Carriers create it through createForCarrier, which registers it with the traps controller.
 * Each carrier update then moves it to its tube with followCarrier, which also runs update. Once
 * active, update advances it by its speed and tests the grid cell at its nose. It explodes on
 * solid ground, after its life runs out, or on touching a non-pickup entity. An exploded rocket
 * plays its explosion under kExplosionTag and flags itself removed once that action is gone. The
 * smoke trail and travel sound follow activation and explosion, and the destructor releases them.
 */
#include "game/traps/rockets/dzTrapPojectileRocket.h"

#include "engine/foundation/Log.h"
#include "engine/scenegraph/SpriteFrame.h"
#include "engine/scenegraph/SpriteFrameCache.h"
#include "engine/scenegraph/particles/ParticleSystemQuad.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/effects/dzArenaParticles.h"
#include "game/arena/entities/dzEntityWorld.h"
#include "game/arena/grid/dzOnPlatformSprite.h"
#include "game/arena/physics/gbxGrid.h"
#include "game/arena/physics/gbxWorld.h"
#include "game/arena/traps/dzTrapsController.h"
#include "game/traps/dzTrapCarrier.h"
#include "game/traps/projectiles/dzWarningIndicator.h"

#include <cmath>

namespace {

constexpr const char* kRocketFrame = "TVL_rocket.png";
constexpr const char* kHeatFrame = "TVL_rocket_heatseeking_01.png";
constexpr const char* kSmokeFrame = "TVL_smoke_particle.png";
// One arena width; copies of the target this far to either side let steering take the wrap.
constexpr float kWrapWidth = 960.0f;
// A marker shows only within 80 points of either edge while the rocket is heading out through it.
constexpr float kMarkerLeftEdge = 80.0f;
constexpr float kMarkerRightEdge = 880.0f;
constexpr float kSteerShare = 0.1f;
constexpr float kScorchRaise = 16.0f;
constexpr uint8_t kScorchOpacity = 180;
constexpr float kScorchFadeSeconds = 10.0f;
constexpr float kShakeSeconds = 0.7f;
constexpr int32_t kShakeAmplitude = 20;

// Both straight carrier kinds share the plain rocket's sounds and explosion handling.
bool straightTag(int32_t tag)
{
    return tag == kDzTrapTypeRocket || tag == kDzTrapTypeRocketRow;
}

bool solidAt(const gbxGrid& grid, int32_t index)
{
    // The bounds check makes indices off the grid read as not solid instead of reading outside the
    // cells. A cell at or above kGbxCellSolid counts as solid.
    return index >= 0 && index < grid.cols * grid.rows
        && grid.cells[static_cast<size_t>(index)] >= kGbxCellSolid;
}

engine::Vec2 truncated(const engine::Vec2& point)
{
    // trunc drops the fraction of each coordinate towards zero.
    return engine::Vec2(std::trunc(point.x), std::trunc(point.y));
}

} // namespace

dzTrapPojectileRocket* dzTrapPojectileRocket::create(const engine::Vec2& position,
    const engine::Vec2& direction, gbxWorld* world, float moveSpeed, float lifeDuration)
{
    auto* rocket = new dzTrapPojectileRocket();
    if (!rocket->initRocket(position, direction, world, moveSpeed, lifeDuration)) {
        delete rocket;
        return nullptr;
    }
    rocket->autorelease();
    return rocket;
}

dzTrapPojectileRocket* dzTrapPojectileRocket::createForCarrier(dzTrapCarrier* carrier,
    const engine::Vec2& position, const engine::Vec2& direction, float moveSpeed, float lifeDuration)
{
    // Without an entity world there is no traps controller to add the rocket to, so none is made.
    if (!carrier->entityWorld) {
        engine::logMessage("dzTrapPojectileRocket: carrier tagged %d has no entity world; no rocket loaded",
            carrier->getTag());
        return nullptr;
    }
    dzTrapPojectileRocket* rocket = create(position, direction, carrier->world, moveSpeed, lifeDuration);
    if (!rocket) {
        return nullptr;
    }
    // The rocket starts from the carrier's current target so its first steer already aims at it.
    rocket->targetPosition = carrier->targetPosition;
    // A rocket the controller refuses is not returned and is left to the autorelease from create.
    if (!carrier->entityWorld->trapsController.addTrapObject(rocket, kRocketZ)) {
        return nullptr;
    }
    return rocket;
}

dzTrapPojectileRocket* dzTrapPojectileRocket::launchHoming(dzTrapsController& controller,
    const engine::Vec2& position, const engine::Vec2& direction, float moveSpeed, float lifeDuration,
    const std::string& frameName)
{
    dzTrapPojectileRocket* rocket = create(position, direction, controller.world, moveSpeed, lifeDuration);
    if (!rocket || !controller.addTrapObject(rocket, kRocketZ)) {
        return nullptr;
    }
    controller.trackTrapObject(rocket);
    rocket->setHeatSeeking(true);
    // The owner's colours stand in for the heat flash.
    rocket->stopAllActions();
    if (engine::SpriteFrame* frame = findFrame(frameName)) {
        rocket->setSpriteFrame(frame);
    }
    // Activated at once, because a homing launch has no carrier to release it.
    rocket->setActive(true);
    return rocket;
}

const char* dzTrapPojectileRocket::chargeEvent(int32_t tag)
{
    // Other tags get null, and callers then play nothing.
    if (straightTag(tag)) {
        return "event:/Traps/rocket/charge";
    }
    return tag == kDzTrapTypeRocketHeat ? "event:/Traps/rocketheat/charge" : nullptr;
}

dzTrapPojectileRocket::~dzTrapPojectileRocket()
{
    stopTravelSound();
    if (smoke) {
        // A trail still on the layer fades out where it is and then leaves.
        if (smoke->getParent()) {
            smoke->setAutoRemoveOnFinish(true);
            smoke->stopSystem();
        }
        // This drops the retain taken in onEnter.
        smoke->release();
        smoke = nullptr;
    }
}

bool dzTrapPojectileRocket::initRocket(const engine::Vec2& position, const engine::Vec2& flightDirection,
    gbxWorld* physicsWorld, float speed, float life)
{
    if (!initWithFrameName(kRocketFrame, nullptr)) {
        return false;
    }
    setWorld(physicsWorld);
    direction = flightDirection;
    moveSpeed = speed;
    lifeDuration = life;
    // -1 means no travel sound is playing; stopTravelSound checks for it.
    travelSound = -1;
    hitRadius = kHitRadius;
    // Every rocket starts heat seeking under the plain rocket tag; carriers and launchHoming call
    // setHeatSeeking afterwards to choose.
    heatSeeking = true;
    fixedTarget = false;
    // The splash size scales with speed. Example: 400 points/s gives 100.
    setSplashSize(moveSpeed * 0.25f);
    setTag(kDzTrapTypeRocket);
    setPosition(position);
    setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    setRotationFromDirection();
    return true;
}

void dzTrapPojectileRocket::setRotationFromDirection()
{
    // The angle is measured from +y and shifted by 180. Example: direction (0, -1) gives 180 + 180
    // = 360, the same as 0.
    setRotation(std::atan2(direction.x, direction.y) * 180.0f / static_cast<float>(M_PI) + 180.0f);
}

void dzTrapPojectileRocket::setHeatSeeking(bool seeking)
{
    heatSeeking = seeking;
    if (seeking) {
        // The heat tag makes chargeEvent, setActive and explode pick the heat seeker's sounds.
        setTag(kDzTrapTypeRocketHeat);
        if (engine::SpriteFrame* frame = findFrame(kHeatFrame)) {
            setSpriteFrame(frame);
        }
        dzArenaServices::get().playAnimation(
            this, "TVL_rocket_heatseeking_flash", true, engine::Node::INVALID_TAG, false, 0.0f);
    } else if (engine::SpriteFrame* frame = findFrame(kRocketFrame)) {
        setSpriteFrame(frame);
    }
}

void dzTrapPojectileRocket::setActive(bool isActive)
{
    // Only the change from inactive to active starts the trail and the travel sound, so a repeated
    // setActive(true) starts no second sound.
    if (!active && isActive) {
        if (smoke) {
            smoke->resetSystem();
        }
        const int32_t tag = getTag();
        if (straightTag(tag)) {
            travelSound = dzArenaServices::get().playEvent("event:/Traps/rocket/travel");
        } else if (tag == kDzTrapTypeRocketHeat) {
            travelSound = dzArenaServices::get().playEvent("event:/Traps/rocketheat/travel");
        }
    }
    dzTrapProjectile::setActive(isActive);
}

void dzTrapPojectileRocket::onEnter()
{
    dzTrapProjectile::onEnter();
    // The trail goes on the entity world's layer when there is one, otherwise beside the rocket,
    // so it stays behind as the rocket moves.
    engine::Node* layer = entityWorld && entityWorld->layer ? entityWorld->layer : getParent();
    if (!smoke && layer) {
        smoke = engine::ParticleSystemQuad::create(kDzRocketSmokeParticles);
        if (smoke) {
            // Retained so the destructor can still reach the trail whether or not it is on a
            // layer.
            smoke->retain();
            if (engine::SpriteFrame* frame
                = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(kSmokeFrame)) {
                smoke->setTextureWithRect(frame->getTexture(), frame->getRect());
            }
            // The trail stays stopped until setActive starts it, so a held rocket leaves no smoke.
            smoke->stopSystem();
            smoke->setPosition(getPosition());
            layer->addChild(smoke, kScorchZ);
        } else {
            engine::logMessage("dzTrapPojectileRocket: no smoke trail from '%s'", kDzRocketSmokeParticles);
        }
    }
    showWarningIndicator();
}

void dzTrapPojectileRocket::steer()
{
    const engine::Vec2 position = getPosition();
    const engine::Vec2 right = truncated(targetPosition + engine::Vec2(kWrapWidth, 0.0f));
    const engine::Vec2 left = truncated(targetPosition - engine::Vec2(kWrapWidth, 0.0f));
    const float direct = position.getDistance(targetPosition);
    engine::Vec2 aim = targetPosition;
    // The right copy wins when strictly nearer, then the left; on a tie the rocket aims at the
    // target itself. Example: rocket at x 900 and target at x 40: the right copy at 1000 is 100
    // away against 860, so it aims across the right edge.
    if (position.getDistance(right) < direct) {
        aim = right;
    } else if (position.getDistance(left) < direct) {
        aim = left;
    }
    const engine::Vec2 desired = (aim - position).getNormalized();
    // lerp moves 10% of the way to the desired direction on each call before renormalising, so a
    // turn spreads over many updates.
    direction = direction.lerp(desired, kSteerShare).getNormalized();
    setRotationFromDirection();
}

void dzTrapPojectileRocket::followCarrier(
    const engine::Vec2& position, const dzTrapCarrier* carrier, float dt)
{
    setPosition(position);
    // The carrier's latest target is picked up before update steers.
    targetPosition = carrier->targetPosition;
    // Update runs even while the rocket is held; an inactive rocket only steers, moves its trail
    // and updates its marker.
    update(dt);
}

void dzTrapPojectileRocket::updateWarningIndicator()
{
    if (!warningIndicator) {
        return;
    }
    const float x = getPositionX();
    // A rocket near the left edge heading left comes back in on the right, so the right-edge
    // marker shows, and the reverse for the right edge.
    if (x < kMarkerLeftEdge && direction.x < 0.0f) {
        warningIndicator->setSide(kDzIndicatorRight);
    } else if (x > kMarkerRightEdge && direction.x > 0.0f) {
        warningIndicator->setSide(kDzIndicatorLeft);
    } else {
        warningIndicator->hide();
    }
}

void dzTrapPojectileRocket::update(float dt)
{
    if (smoke) {
        smoke->setPosition(getPosition());
    }
    // Steering stops once exploded, so the blast keeps its place and rotation.
    if (heatSeeking && !exploded) {
        steer();
    }
    updateWarningIndicator();
    if (!active) {
        return;
    }
    if (exploded) {
        // Removal waits until the explosion action tagged kExplosionTag has finished.
        if (!getActionByTag(kExplosionTag)) {
            setRemoved(true);
        }
    } else {
        // The nose is sampled before this update's move.
        const engine::Vec2 nose = getPosition() + direction * kNoseReach;
        const float speed = inWater ? moveSpeed * 0.5f : moveSpeed;
        setPosition(getPosition() + direction * (speed * dt));
        hitPlatform(nose);
        // The check runs before the clock advances. Example: with a life of 1 s and dt 0.5, the
        // clock reads 0, 0.5, 1.0 and 1.5, so the rocket explodes on the fourth active update.
        if (lifeClock > lifeDuration) {
            explode();
        }
        lifeClock += dt;
    }
    dzTrapProjectile::update(dt);
}

void dzTrapPojectileRocket::hitPlatform(const engine::Vec2& nose)
{
    const gbxGrid* grid = world ? world->grid : nullptr;
    // With no grid or a non-positive cell size there is no platform test; this also keeps the
    // divisions below from dividing by zero.
    if (!grid || grid->cellWidth <= 0 || grid->cellHeight <= 0) {
        return;
    }
    // Integer division truncates towards zero, so a nose less than one cell left of or below the
    // origin still maps to column or row 0.
    const int32_t col = (static_cast<int32_t>(nose.x) - grid->originX) / grid->cellWidth;
    const int32_t row = (static_cast<int32_t>(nose.y) - grid->originY) / grid->cellHeight;
    // A nose beyond the right or top edge would read a cell of the next row.
    if (col < 0 || col >= grid->cols || row < 0 || row >= grid->rows) {
        return;
    }
    const int32_t index = row * grid->cols + col;
    if (!solidAt(*grid, index)) {
        return;
    }
    // The scorch is placed before explode moves the rocket forward.
    scorch(index, col, row);
    explode();
}

void dzTrapPojectileRocket::scorch(int32_t index, int32_t col, int32_t row)
{
    engine::Node* parent = getParent();
    if (!parent) {
        return;
    }
    const gbxGrid& grid = *world->grid;
    float x = getPositionX();
    // A cell with a non-solid neighbour on either side gets its mark snapped to the cell centre;
    // inside a solid run the mark keeps the rocket's x. Example: cell width 32, origin 0, column 3
    // gives x 112.
    if (!solidAt(grid, index - 1) || !solidAt(grid, index + 1)) {
        x = std::trunc(col * grid.cellWidth + grid.cellWidth / 2.0f) + grid.originX;
    }
    // The mark sits 16 points above the cell's centre row.
    const float y = std::trunc(row * grid.cellHeight + grid.cellHeight / 2.0f) + grid.originY + kScorchRaise;

    if (dzOnPlatformSprite* mark = dzOnPlatformSprite::create(index)) {
        mark->setPosition(x, y);
        mark->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
        mark->setScale(2.0f);
        mark->setOpacity(kScorchOpacity);
        mark->fadeOut(kScorchFadeSeconds);
        parent->addChild(mark, kScorchZ);
    }
    engine::Sprite* puff = engine::Sprite::create();
    if (engine::SpriteFrame* frame = findFrame("TVL_rocket_scorchsmoke_01.png")) {
        puff->setSpriteFrame(frame);
    }
    puff->setPosition(x, y);
    puff->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    puff->setScale(2.0f);
    parent->addChild(puff, kScorchZ);
    dzArenaServices::get().playAnimation(
        puff, "TVL_rocket_scorch_smoke", false, engine::Node::INVALID_TAG, true, 0.0f);
}

void dzTrapPojectileRocket::stopTravelSound()
{
    if (travelSound != -1) {
        dzArenaServices::get().stopEvent(travelSound);
        travelSound = -1;
    }
}

void dzTrapPojectileRocket::explode()
{
    // Only the first call acts, so a hit and the end of life in the same update explode once.
    if (exploded) {
        return;
    }
    stopTravelSound();
    const int32_t tag = getTag();
    if (straightTag(tag)) {
        dzArenaServices::get().playEvent("event:/Traps/rocket/destroy");
        setDrawWrapCopy(false);
    } else if (tag == kDzTrapTypeRocketHeat) {
        dzArenaServices::get().playEvent("event:/Traps/rocketheat/destroy");
        setDrawWrapCopy(true);
    }
    if (smoke) {
        smoke->stopSystem();
    }
    // startShake may be unset, so it is checked before the call.
    if (entityWorld && entityWorld->startShake) {
        entityWorld->startShake(kShakeSeconds, kShakeAmplitude);
    }
    exploded = true;
    // Stopping actions ends the heat flash before the explosion takes kExplosionTag, which update
    // watches.
    stopAllActions();
    dzArenaServices::get().playAnimation(this, "TVL_rocket_explosion", false, kExplosionTag, false, 0.0f);
    if (engine::SpriteFrame* frame = findFrame("TVL_rocket_explosion_01.png")) {
        setSpriteFrame(frame);
    }
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // The blast is centred and moved forward by kHitReach, to the same point that overlaps
    // measures from.
    setPosition(getPosition() + direction * kHitReach);
    setRotation(0.0f);
    // The scale is random from 2.0 to 3.9 in steps of 0.1.
    setScale(static_cast<float>(dzArenaServices::get().random() % 20) / 10.0f + 2.0f);
}

bool dzTrapPojectileRocket::overlaps(dzSpriteEntity* other)
{
    // Pickups never set it off, and an exploded rocket hits nothing more.
    if (!other || other->kind == kDzEntityKindPickup || exploded) {
        return false;
    }
    // Distance is measured from kHitReach ahead along the direction, not from the sprite's anchor.
    if ((getPosition() + direction * kHitReach).getDistance(other->getPosition()) >= hitRadius) {
        return false;
    }
    // Only a hit that sets off the explosion reports true.
    explode();
    return true;
}
