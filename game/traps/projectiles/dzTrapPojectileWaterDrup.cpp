/*
 * Implements a water drop fired by the water cannon: a tinted body that spins at random and
 * stretches with its vertical speed. When it overlaps an entity it shows a splash sprite in its
 * parent and sends it flying away, flagging the owning cannon. On the ground it rolls at least 200
 * points per second the way it faces, and it flags the cannon. It is removed as soon as inWater is
 * set. Unlike the nail and the obstacle, a drop is active from init.
 */
#include "game/traps/projectiles/dzTrapPojectileWaterDrup.h"

#include "engine/rendering/Texture2D.h"
#include "engine/scenegraph/Sprite.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/physics/gbxAABB.h"
#include "game/arena/physics/gbxMovableObject.h"
#include "game/arena/physics/gbxWorld.h"
#include "game/traps/water/dzTrapCarrierWaterCannon.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kFrame = "TVL_waterdrup2.png";
const engine::Color3B kWaterColour(91, 117, 230);
constexpr float kMaxFallSpeed = 700.0f;
constexpr float kRollSpeed = 200.0f;
constexpr float kSplashSpeed = 700.0f;

dzTrapCarrierWaterCannon* cannonOf(dzTrapCarrier* owner)
{
    // The result is null when the owner is not a water cannon, so the cannon flags are only set
    // for a cannon.
    return dynamic_cast<dzTrapCarrierWaterCannon*>(owner);
}

} // namespace

dzTrapPojectileWaterDrup* dzTrapPojectileWaterDrup::create(
    gbxWorld* world, bool facingRight, float pushForce, const engine::Vec2& position)
{
    auto* drop = new dzTrapPojectileWaterDrup();
    if (!drop->initDrop(world, facingRight, pushForce, position)) {
        delete drop;
        return nullptr;
    }
    drop->autorelease();
    return drop;
}

bool dzTrapPojectileWaterDrup::initDrop(
    gbxWorld* physicsWorld, bool isFacingRight, float push, const engine::Vec2& position)
{
    if (!physicsWorld || !initWithFrameName(kFrame, nullptr)) {
        return false;
    }
    // The drop's splash size is 2.
    setSplashSize(2.0f);
    setWorld(physicsWorld);
    gbxMovableObject* dropBody = physicsWorld->acquireBody();
    dropBody->reset(1.0f, 1.0f, 1.0f);
    setBody(dropBody);
    setColor(kWaterColour);
    setAnchorPoint(engine::Vec2(0.54f, 0.54f));
    setPosition(position);
    pushForce = push;
    facingRight = isFacingRight ? 1 : 0;
    splashing = false;
    splashDirection = engine::Vec2();
    setTag(kDzTrapTypeWaterCannon);
    spinAngle = 0;
    setActive(true);
    return true;
}

void dzTrapPojectileWaterDrup::onEnter()
{
    // The splash sprite is made once, and only when there is a parent to hold it; setRemoved takes
    // it off that parent.
    if (!splashSprite && getParent()) {
        splashSprite = engine::Sprite::create();
        if (engine::SpriteFrame* frame = findFrame(kFrame)) {
            splashSprite->setSpriteFrame(frame);
        }
        if (engine::Texture2D* texture = splashSprite->getTexture()) {
            // Alias parameters turn off smoothing, so the doubled splash keeps hard pixels.
            texture->setAliasTexParameters();
        }
        splashSprite->setScale(2.0f);
        splashSprite->setColor(kWaterColour);
        splashSprite->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        splashSprite->setVisible(false);
        getParent()->addChild(splashSprite);
    }
    dzTrapProjectile::onEnter();
}

void dzTrapPojectileWaterDrup::setRemoved(bool isRemoved)
{
    dzTrapProjectile::setRemoved(isRemoved);
    if (isRemoved && splashSprite) {
        splashSprite->removeFromParent();
        splashSprite = nullptr;
    }
}

bool dzTrapPojectileWaterDrup::overlaps(dzSpriteEntity* other)
{
    if (!dzTrapProjectile::overlaps(other)) {
        return false;
    }
    splashing = true;
    // The splash first points from the other entity to the drop, away from whatever it hit.
    splashDirection = getPosition() - other->getPosition();
    if (dzTrapCarrierWaterCannon* cannon = cannonOf(ownerCarrier)) {
        cannon->splashFlag = true;
    }
    // On the ground, the splash direction becomes straight up turned by a random whole value from
    // -40 to 39 (for a non-negative draw).
    if (body->onGround) {
        const float angle = static_cast<float>(dzArenaServices::get().random() % 80 - 40);
        splashDirection = engine::Vec2(0.0f, 1.0f).rotateByAngle(engine::Vec2(), angle);
    }
    splashDirection = splashDirection.getNormalized();
    if (splashSprite) {
        splashSprite->setPosition(getPosition());
        splashSprite->setOpacity(255);
        splashSprite->setVisible(true);
    }
    return true;
}

void dzTrapPojectileWaterDrup::update(float dt)
{
    if (body) {
        // The scale is min(1 - 2 * vy / 1000, 2): falling at -250 gives 1.5, at -500 or faster it
        // gives 2, and rising at +250 gives 0.5.
        setScale(std::min(1.0f - 2.0f * (body->velocity.y / 1000.0f), 2.0f));
    }
    // Each step adds 0 to 14 degrees of spin, wrapping once past 360.
    spinAngle += dzArenaServices::get().random() % 15;
    if (spinAngle > 360) {
        spinAngle -= 360;
    }
    setRotation(static_cast<float>(spinAngle));

    if (splashing && splashSprite) {
        // The splash moves 700 points per second along its direction, and that direction's y loses
        // 5 per second, so its path bends down.
        splashSprite->setPosition(splashSprite->getPosition() + splashDirection * (kSplashSpeed * dt));
        splashDirection.y -= 5.0f * dt;
        // The new opacity is truncated to a byte, so at dt = 1/60 the value 255 - 0.033 becomes
        // 254; it drops one per step and reaches 0 after 255 steps.
        const auto opacity = static_cast<uint8_t>(static_cast<float>(splashSprite->getOpacity()) - 2.0f * dt);
        splashSprite->setOpacity(opacity);
        if (opacity == 0) {
            splashSprite->setVisible(false);
            splashing = false;
        }
    }
    if (body) {
        // Vertical speed is held within ±700.
        body->velocity.y = std::clamp(body->velocity.y, -kMaxFallSpeed, kMaxFallSpeed);
        if (body->onGround) {
            if (dzTrapCarrierWaterCannon* cannon = cannonOf(ownerCarrier)) {
                cannon->groundFlag = true;
            }
            // On the ground, the drop keeps any faster roll but never rolls slower than 200 in its
            // facing direction.
            if (facingRight) {
                body->velocity.x = std::max(body->velocity.x, kRollSpeed);
            } else {
                body->velocity.x = std::min(body->velocity.x, -kRollSpeed);
            }
        }
    }
    // A drop that reached water is flagged removed before the base step.
    if (inWater) {
        setRemoved(true);
    }
    dzTrapProjectile::update(dt);
}
