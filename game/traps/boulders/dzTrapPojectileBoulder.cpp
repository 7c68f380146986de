/*
 * Makes a physics-driven boulder that a carrier holds inactive and later drops. initBoulder builds
 * the sprite with a glare child, takes a body from the physics world and makes itself that body's
 * delegate, leaving the body inactive. setActive switches the body on and aims the roll toward the
 * arena middle. Each update spins the sprite by horizontal speed and pushes the body along the
 * roll while under the speed cap. It also lifts the boulder in water, shakes the screen on landing
 * and places the edge warning indicator. willCollideWithCell handles wall turns, bounces, landing
 * dust and the landing and rolling sounds.
 */
#include "game/traps/boulders/dzTrapPojectileBoulder.h"

#include "engine/foundation/Log.h"
#include "engine/scenegraph/Sprite.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/entities/dzEntityWorld.h"
#include "game/arena/physics/gbxAABB.h"
#include "game/arena/physics/gbxGrid.h"
#include "game/arena/physics/gbxMovableObject.h"
#include "game/arena/physics/gbxWorld.h"
#include "game/traps/projectiles/dzWarningIndicator.h"

#include <cmath>

namespace {

constexpr const char* kRedFrame = "TVL_boulder_projectile_red.png";
constexpr const char* kYellowFrame = "TVL_boulder_projectile_yellow.png";
constexpr const char* kGlareFrame = "TVL_boulder_projectile_glare.png";
constexpr const char* kDustFrame = "TVL_boulder_dust_01.png";
constexpr const char* kRollingEvent = "event:/Traps/boulder/movement_ground";
constexpr float kArenaMiddleX = 480.0f;
constexpr float kSplashSize = 50.0f;
// Time airborne after which the last landing sound is forgotten, so a shorter hop does not replay
// the landing.
constexpr float kLandingMemorySeconds = 0.1f;
// A cell whose centre lies less than this far below the body's centre is a
// wall, not the floor.
constexpr float kWallReach = 20.0f;
constexpr float kWaterLift = 0.5f;
constexpr float kShakeSeconds = 0.7f;
constexpr int32_t kShakeAmplitude = 20;
// Between these x edges the warning indicator is hidden.
constexpr float kMarkerLeftEdge = 160.0f;
constexpr float kMarkerRightEdge = 800.0f;
constexpr float kDustRaise = 16.0f;
// The z order puts dust in front of the boulder's siblings.
constexpr int32_t kDustZ = 999999;

} // namespace

dzTrapPojectileBoulder* dzTrapPojectileBoulder::create(gbxWorld* world, bool bouncing, float acceleration,
    float maxSpeed, float weight, int32_t bounceCount, const engine::Vec2& position)
{
    auto* boulder = new dzTrapPojectileBoulder();
    if (!boulder->initBoulder(world, bouncing, acceleration, maxSpeed, weight, bounceCount, position)) {
        delete boulder;
        return nullptr;
    }
    boulder->autorelease();
    return boulder;
}

dzTrapPojectileBoulder::~dzTrapPojectileBoulder()
{
    // The rolling sound loops until stopped, so it must end with the boulder.
    if (rollingSound != -1) {
        dzArenaServices::get().stopEvent(rollingSound);
        rollingSound = -1;
    }
}

bool dzTrapPojectileBoulder::initBoulder(gbxWorld* physicsWorld, bool isBouncing, float pushAcceleration,
    float speedLimit, float weight, int32_t bounces, const engine::Vec2& position)
{
    // Without a physics world, init fails before any sprite is made.
    if (!physicsWorld) {
        engine::logMessage("dzTrapPojectileBoulder: no physics world; no boulder");
        return false;
    }
    if (!initWithFrameName(isBouncing ? kYellowFrame : kRedFrame, nullptr)) {
        return false;
    }
    glare = createFrameSprite(kGlareFrame);
    glare->setPosition(14.0f, 14.0f);
    // The glare sits at (14, 14) inside the boulder and is drawn with its wrap copy, like the
    // boulder.
    glare->setDrawWrapCopy(true);
    addChild(glare);

    setWorld(physicsWorld);
    setOutOfArenaCheck(false);
    acceleration = pushAcceleration;
    maxSpeed = speedLimit;
    bounceCount = bounces;
    bouncing = isBouncing;
    setSplashSize(kSplashSize);
    setTag(kDzTrapTypeBoulder);

    gbxMovableObject* boulderBody = physicsWorld->acquireBody();
    boulderBody->reset(kSize, kSize, 1.0f);
    boulderBody->delegate = this;
    // Weight scales gravity, so a heavier boulder falls faster.
    boulderBody->gravityScale = weight;
    // The body stays off while the carrier holds the boulder; setActive(true) switches it on.
    boulderBody->active = false;
    setBody(boulderBody);

    setScale(2.0f);
    setPosition(position);
    return true;
}

void dzTrapPojectileBoulder::onEnter()
{
    dzTrapProjectile::onEnter();
    showWarningIndicator();
}

void dzTrapPojectileBoulder::setActive(bool isActive)
{
    if (isActive) {
        if (body) {
            body->active = true;
        }
        // The roll heads toward the middle: at x 300 it is +1 (right), and at x 600 it is -1.
        // Walls can change it later.
        rollDirection.x = getPositionX() < kArenaMiddleX ? 1.0f : -1.0f;
    }
    dzTrapProjectile::setActive(isActive);
}

void dzTrapPojectileBoulder::setInWater(bool isInWater, float /*damping*/)
{
    // Only a change of state does anything, and both entering and leaving water set the damping to
    // kDefaultDamping.
    if (isInWater == inWater) {
        return;
    }
    inWater = isInWater;
    waterDamping = kDefaultDamping;
    if (body) {
        body->damping = kDefaultDamping;
    }
}

bool dzTrapPojectileBoulder::belowMaxSpeed() const
{
    // The bounds are strict: with maxSpeed 200, a vx of 150 passes while 200 or -250 do not. body
    // must not be null.
    return -maxSpeed < body->velocity.x && body->velocity.x < maxSpeed;
}

void dzTrapPojectileBoulder::pushAlongRoll(float dt)
{
    body->force.add(rollDirection * (acceleration * dt));
}

void dzTrapPojectileBoulder::update(float dt)
{
    if (body) {
        // The spin depends only on horizontal speed and runs even while inactive. The glare turns
        // the opposite way, so it keeps its screen angle.
        setRotation(getRotation() + body->velocity.x * dt);
    }
    if (glare) {
        glare->setRotation(-getRotation());
    }
    // A held boulder stops here, so no force, sound or shake happens before it is dropped.
    if (!active || !body) {
        return;
    }
    const bool onGround = body->onGround;
    if (onGround) {
        // On the ground, red boulders always push; bouncing ones push only in water.
        if ((!bouncing || inWater) && belowMaxSpeed()) {
            pushAlongRoll(dt);
        }
    } else if (airborneClock >= kLandingMemorySeconds) {
        // Forgotten, not stopped: the next landing may play its own.
        landingSound = -1;
    } else {
        airborneClock += dt;
    }
    if (rollingSound != -1) {
        // OnGround is 1 on the ground and 0 in the air.
        dzArenaServices::get().setEventParameter(rollingSound, { "OnGround", onGround ? 1.0f : 0.0f });
    }
    // After its first bounce, a bouncing boulder pushes along the roll in the air as well.
    if (bouncing && bouncesDone > 0 && belowMaxSpeed()) {
        pushAlongRoll(dt);
    }
    if (inWater) {
        // The water lift is added to both axes every frame.
        body->force.add(engine::Vec2(kWaterLift, kWaterLift));
    }
    // The shake fires only on the frame the body goes from airborne to grounded.
    if (onGround && !body->wasOnGround) {
        shake();
    }
    updateWarningIndicator();
    dzTrapProjectile::update(dt);
}

void dzTrapPojectileBoulder::updateWarningIndicator()
{
    if (!warningIndicator) {
        return;
    }
    const float x = getPositionX();
    const float vx = body->velocity.x;
    // Moving left past the left edge shows the right-side indicator, and moving right past the
    // right edge shows the left side; anything else hides it.
    if (x < kMarkerLeftEdge && vx < 0.0f) {
        warningIndicator->setSide(kDzIndicatorRight);
    } else if (x > kMarkerRightEdge && vx > 0.0f) {
        warningIndicator->setSide(kDzIndicatorLeft);
    } else {
        warningIndicator->hide();
    }
}

void dzTrapPojectileBoulder::willCollideWithCell(gbxMovableObject* contactBody, gbxGrid* grid,
    const gbxAABB& cellBox, const gbxContact& contact, int32_t /*col*/, int32_t row)
{
    const float gap = std::max(contact.distance, 0.0f);
    // Contacts the body will not reach this frame are ignored. For a floor normal (0, 1), vy -5
    // with distance 3 gives -2 and is handled, while distance 8 gives 3 and is skipped.
    if (contactBody->velocity.dot(contact.normal) + gap >= 0.0f) {
        return;
    }
    // A cell whose centre is no more than kWallReach below the body's centre, met with a
    // horizontal normal, is a wall. The roll turns to the normal: body y 100 and cell centre 85 is
    // a wall, while a centre of 70 is not.
    if (cellBox.centre.y + kWallReach >= contactBody->position.y
        && (contact.normal.x == -1.0f || contact.normal.x == 1.0f)) {
        rollDirection.x = contact.normal.x;
    }
    // Only upward-facing normals, which are floors, continue to the bounce and landing handling.
    if (contact.normal.y <= 0.0f) {
        return;
    }
    // In water, a bouncing boulder lands like a red one.
    if (bouncing && !inWater) {
        if (bouncesDone < bounceCount) {
            raiseDust(grid, row);
            shake();
            dzArenaServices::get().playEvent("event:/Traps/boulderbouncing/bounce");
            // The kick shrinks linearly: with bounceCount 3, bounces 0, 1 and 2 get the full
            // bounceStrength, two thirds and one third. With bounceCount 0 this branch never runs,
            // so the division never sees zero.
            const float kick = bounceStrength
                - bounceStrength / static_cast<float>(bounceCount) * static_cast<float>(bouncesDone);
            // Clearing vertical velocity first makes each kick start from rest, whatever the fall
            // speed.
            contactBody->velocity.y = 0.0f;
            contactBody->force.add(engine::Vec2(0.0f, kick));
            ++bouncesDone;
        } else {
            // Once the bounces are used up, floor contacts only start the rolling sound.
            startRollingSound();
        }
        return;
    }
    // A body already on the ground is rolling, not landing, so nothing more is done.
    if (contactBody->wasOnGround) {
        return;
    }
    if (landingSound == -1) {
        if (!inWater) {
            raiseDust(grid, row);
        }
        landingSound = dzArenaServices::get().playEvent("event:/Traps/boulder/hit_ground");
    }
    // The rolling sound starts once and is reused; startRollingSound does nothing while a handle
    // is held.
    startRollingSound();
    airborneClock = 0.0f;
}

void dzTrapPojectileBoulder::startRollingSound()
{
    if (rollingSound == -1) {
        rollingSound = dzArenaServices::get().playEvent(kRollingEvent);
    }
}

void dzTrapPojectileBoulder::shake()
{
    // The shake hook may be empty; then no shake happens.
    if (entityWorld && entityWorld->startVerticalShake) {
        entityWorld->startVerticalShake(kShakeSeconds, kShakeAmplitude);
    }
}

void dzTrapPojectileBoulder::raiseDust(const gbxGrid* grid, int32_t row)
{
    engine::Node* parent = getParent();
    if (!parent || !grid) {
        return;
    }
    engine::Sprite* dust = createFrameSprite(kDustFrame);
    // The cell's vertical middle is truncated to whole points. With cellHeight 33 and row 3, 99 +
    // 16.5 gives 115, and the dust sits at 115 + 16 + originY.
    const float cellMiddle = std::trunc(static_cast<float>(row * grid->cellHeight) + grid->cellHeight / 2.0f);
    dust->setPosition(getPositionX(), cellMiddle + kDustRaise + static_cast<float>(grid->originY));
    dust->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    dust->setScale(2.0f);
    dust->setOpacity(255);
    // The dust is added to the boulder's parent, not the boulder, so it stays put and does not
    // spin.
    parent->addChild(dust, kDustZ);
    // The animation ends on an empty frame; the sprite then goes, so that
    // a round of landings leaves no dust behind on the layer.
    dzArenaServices::get().playAnimation(
        dust, "TVL_boulder_dust", false, engine::Node::INVALID_TAG, true, 0.0f);
}
