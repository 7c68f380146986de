/*
 * Runs the gattler carrier. Init reads its tuning parameters and adds three empty-pixel barrel
 * sprites that carry only rotation and muzzle flashes. Each frame, update advances fireClock in
 * the attack phase and calls fireVolley whenever the clock passes fireInterval. Once volleyCount
 * exceeds volleyLimit, it switches to recover. onAttackPhase zeroes the counters, so each attack
 * starts fresh. The motion mode is rewritten before the base update on every frame.
 */
#include "game/traps/gattler/dzTrapCarrierGattler.h"

#include "engine/scenegraph/Sprite.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/entities/dzEntityWorld.h"
#include "game/traps/gattler/dzTrapPojectileBullet.h"

#include <array>
#include <cmath>

namespace {

constexpr int32_t kStationary = 3;
// Multiplies degrees into radians for cos and sin.
constexpr float kDegrees = static_cast<float>(M_PI) / 180.0f;

} // namespace

dzTrapCarrierGattler* dzTrapCarrierGattler::create(const dzCarrierSpawnInfo* info)
{
    // On failure the carrier is deleted outright, because it is not yet autoreleased.
    auto* carrier = new dzTrapCarrierGattler();
    if (!carrier->initWithSpawnInfo(info)) {
        delete carrier;
        return nullptr;
    }
    carrier->autorelease();
    return carrier;
}

bool dzTrapCarrierGattler::initWithSpawnInfo(const dzCarrierSpawnInfo* info)
{
    if (!initCarrier("TVL_gattler_body.png", info)) {
        return false;
    }
    width = 30.0f;
    speed = getParameter("carrierMoveSpeed");
    minimumMoveDistance = kRepickDistance;
    motion = kDzCarrierPatrol;
    setAttackIntervalPhases();

    volleyCount = 0;
    bulletSpeed = getParameter("objectMoveSpeed");
    // The float parameter is truncated, so 4.7 gives 4. Because of the > test in update, that
    // means 5 volleys.
    volleyLimit = static_cast<int32_t>(getParameter("objectBulletAmount"));
    cannonAngle = getParameter("objectCannonAngle");
    maxAngleOffset = getParameter("objectMaxBulletAngleOffset");
    fireInterval = getParameter("carrierFireRate");
    fireClock = 0.0f;

    // The barrels are anchored at bottom centre, at local x 4, 32 and 61. The centre barrel sits 7
    // lower than the others.
    const auto barrelSprite = [](float x, float y) {
        engine::Sprite* barrel = createFrameSprite("TVL_emptyPixel.png");
        barrel->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
        barrel->setPosition(x, y);
        return barrel;
    };
    leftBarrel = barrelSprite(4.0f, 0.0f);
    centreBarrel = barrelSprite(32.0f, -7.0f);
    rightBarrel = barrelSprite(61.0f, 0.0f);
    addChild(leftBarrel);
    addChild(centreBarrel);
    addChild(rightBarrel);
    // On the bottom rail the whole carrier, barrels included, is turned upside down.
    if (isBottom == 1) {
        setRotation(180.0f);
    }
    return true;
}

void dzTrapCarrierGattler::update(float dt)
{
    if (phase == kDzCarrierAttack) {
        // onAttackPhase zeroes the clock, so the first volley comes one interval into the attack.
        // With a limit of 3, the volley that takes the count to 4 is the last. stopAllActions then
        // ends the spin.
        if (fireClock > fireInterval) {
            fireVolley();
            ++volleyCount;
            fireClock = 0.0f;
            if (volleyCount > volleyLimit) {
                stopAllActions();
                phase = kDzCarrierRecover;
            }
        }
        fireClock += dt;
    }
    // This is set every frame, before the base update, so the carrier stands still only during
    // warning and attack.
    motion = phase == kDzCarrierWarning || phase == kDzCarrierAttack ? kStationary : kDzCarrierPatrol;
    dzTrapCarrier::update(dt);
}

void dzTrapCarrierGattler::onAttackPhase()
{
    volleyCount = 0;
    fireClock = 0.0f;
    dzArenaServices::get().playAnimation(
        this, "TVL_gattler_bulletspin", true, engine::Node::INVALID_TAG, false, 0.0f);
}

float dzTrapCarrierGattler::drawAngleOffset(float maxOffset)
{
    // Example: max 10 gives range 20, so draws 0..19 become -10..9 degrees. A negative max also
    // gives no spread.
    if (maxOffset == 0.0f) {
        return 0.0f;
    }
    // A spread under half a degree truncates to an empty range: no spread
    // rather than a draw modulo 0.
    const int range = static_cast<int>(std::trunc(2.0f * maxOffset));
    if (range <= 0) {
        return 0.0f;
    }
    return static_cast<float>(dzArenaServices::get().random() % range) - maxOffset;
}

void dzTrapCarrierGattler::fireVolley()
{
    // Off the rail nothing is fired, but update still counts the volley.
    if (moveState != kDzCarrierActive) {
        return;
    }
    dzArenaServices::get().playEvent("event:/Traps/gattler/shoot");
    const bool bottom = isBottom == 1;
    // The muzzle is offset kMuzzleReach from the carrier's position: minus y on the top rail, plus
    // on the bottom.
    const engine::Vec2 muzzle = getPosition() + engine::Vec2(0.0f, bottom ? kMuzzleReach : -kMuzzleReach);

    struct Barrel {
        engine::Sprite* sprite;
        float angle;
        float x;
        float rotation;
    };
    // With cannonAngle 20 the angles are 110, 90 and 70 degrees, before the top-rail y flip. The
    // barrel rotations stay at 30, 0 and -30 whatever the angle.
    const std::array<Barrel, 3> barrels { {
        { leftBarrel, cannonAngle + 90.0f, -kBarrelSpacing, 30.0f },
        { centreBarrel, 90.0f, 0.0f, 0.0f },
        { rightBarrel, 90.0f - cannonAngle, kBarrelSpacing, -30.0f },
    } };
    dzTrapsController* controller = entityWorld ? &entityWorld->trapsController : nullptr;
    for (const Barrel& barrel : barrels) {
        const float angle = (barrel.angle + drawAngleOffset(maxAngleOffset)) * kDegrees;
        engine::Vec2 direction(std::cos(angle), std::sin(angle));
        if (!bottom) {
            direction.y = -direction.y;
        }
        const engine::Vec2 position(muzzle.x + barrel.x, muzzle.y);
        dzTrapPojectileBullet* bullet
            = dzTrapPojectileBullet::create(world, bulletSpeed, position, direction);
        // A bullet goes to releaseObject only when the controller accepted it. Without a
        // controller it is made but never added.
        if (bullet && controller && controller->addTrapObject(bullet, kBulletZ)) {
            releaseObject(bullet);
        }
        // The flash and barrel turn happen even when no bullet was created.
        barrel.sprite->setRotation(barrel.rotation);
        dzArenaServices::get().playAnimation(
            barrel.sprite, "TVL_gattler_muzzle_flash", false, engine::Node::INVALID_TAG, false, 0.0f);
    }
}
