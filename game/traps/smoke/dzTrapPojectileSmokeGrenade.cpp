/*
 * Makes and runs a sticky-smoke grenade. initGrenade takes a body from the physics world, makes
 * itself that body's delegate and launches it by adding kLaunchSpeed along the direction to its
 * force. It also keeps a retained, stopped smoke emitter, which onEnter puts into a layer. A
 * solid-cell contact restarts the smoke and sets hit, and the next update drops the body so the
 * grenade stays put. Separately, lifeClock counts up, and once it passes lifeTime endLife stops
 * the emission and flags the grenade removed.
 */
#include "game/traps/smoke/dzTrapPojectileSmokeGrenade.h"

#include "engine/foundation/Log.h"
#include "engine/scenegraph/particles/ParticleSystemQuad.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/entities/dzEntityWorld.h"
#include "game/arena/physics/gbxMovableObject.h"
#include "game/arena/physics/gbxWorld.h"

#include <cmath>

namespace {

constexpr const char* kGrenadeFrame = "TVL_stickysmoke_grenade_fly_01.png";
constexpr const char* kSmokeParticles = "particles/TVL_stickysmoke_particle.plist";
constexpr float kDegreesPerRadian = 180.0f / static_cast<float>(M_PI);

} // namespace

dzTrapPojectileSmokeGrenade* dzTrapPojectileSmokeGrenade::create(
    const engine::Vec2& position, const engine::Vec2& direction, gbxWorld* world, float lifeTime)
{
    auto* grenade = new dzTrapPojectileSmokeGrenade();
    if (!grenade->initGrenade(position, direction, world, lifeTime)) {
        delete grenade;
        return nullptr;
    }
    grenade->autorelease();
    return grenade;
}

bool dzTrapPojectileSmokeGrenade::initGrenade(
    const engine::Vec2& position, const engine::Vec2& direction, gbxWorld* physicsWorld, float life)
{
    // Without a world there is no body to acquire, so init fails before any frame is loaded.
    if (!physicsWorld) {
        engine::logMessage("dzTrapPojectileSmokeGrenade: no physics world; no grenade");
        return false;
    }
    // Checking findFrame first makes a missing frame fail init instead of building an empty
    // sprite.
    if (!findFrame(kGrenadeFrame) || !initWithFrameName(kGrenadeFrame, physicsWorld)) {
        return false;
    }
    lifeTime = life;
    lifeClock = 0.0f;
    gbxMovableObject* grenadeBody = physicsWorld->acquireBody();
    grenadeBody->reset(kBodySize, kBodySize, 1.0f);
    // As delegate, this object gets the body's cell contacts through willCollideWithCell.
    grenadeBody->delegate = this;
    grenadeBody->gravityScale = kGravityScale;
    grenadeBody->active = true;
    // One step's impulse: the body leaves at the launch speed.
    grenadeBody->force = grenadeBody->force + direction * kLaunchSpeed;
    setBody(grenadeBody);
    setTag(kDzTrapTypeStickySmoke);
    setPosition(position);

    // The retain keeps the emitter alive while it has no parent (until onEnter) and is balanced by
    // the release in the destructor; it stays stopped until the first hit.
    smoke = engine::ParticleSystemQuad::create(kSmokeParticles);
    if (smoke) {
        smoke->retain();
        smoke->stopSystem();
    } else {
        engine::logMessage("dzTrapPojectileSmokeGrenade: no smoke from '%s'", kSmokeParticles);
    }
    return true;
}

dzTrapPojectileSmokeGrenade::~dzTrapPojectileSmokeGrenade()
{
    if (smoke) {
        // With auto-removal set, endLife has already left the emitter to fade out and remove
        // itself; otherwise a grenade that goes early takes its smoke down here.
        if (!smoke->isAutoRemoveOnFinish()) {
            smoke->removeFromParentAndCleanup(true);
        }
        smoke->release();
        smoke = nullptr;
    }
}

void dzTrapPojectileSmokeGrenade::setActive(bool isActive)
{
    // Only activation touches the body; deactivating leaves its active flag as it was.
    if (isActive && body) {
        body->active = true;
    }
    dzTrapProjectile::setActive(isActive);
}

void dzTrapPojectileSmokeGrenade::onEnter()
{
    dzTrapProjectile::onEnter();
    // The entity world's layer is used when there is one, otherwise the grenade's own parent.
    engine::Node* layer = entityWorld && entityWorld->layer ? entityWorld->layer : getParent();
    // Added only once, and not after endLife has left it to remove itself.
    if (smoke && !smoke->getParent() && layer && !smoke->isAutoRemoveOnFinish()) {
        layer->addChild(smoke, kSmokeZ);
    }
}

void dzTrapPojectileSmokeGrenade::willCollideWithCell(gbxMovableObject* /*body*/, gbxGrid* /*grid*/,
    const gbxAABB& /*cellBox*/, const gbxContact& /*contact*/, int32_t /*col*/, int32_t /*row*/)
{
    if (smoke) {
        // This runs for each touching cell, so several contacts in one step restart it several
        // times at the same spot.
        smoke->resetSystem();
        smoke->setPosition(getPosition());
    }
    dzArenaServices::get().playEvent("event:/Traps/smokeGun/smoke");
    hit = true;
}

void dzTrapPojectileSmokeGrenade::update(float dt)
{
    // The body is dropped one update after the contact; until a hit, the sprite turns with its
    // velocity, e.g. velocity (1, 0) gives atan2(1, 0) = 90 degrees.
    if (body && hit) {
        hit = false;
        releaseBody();
    } else if (body) {
        setRotation(std::atan2(body->velocity.x, body->velocity.y) * kDegreesPerRadian);
    }
    // Checked before the clock advances. Example: lifeTime 2 with dt 0.5 ends at the sixth update,
    // when the clock reads 2.5; removed stops a second endLife.
    if (lifeClock > lifeTime && !removed) {
        endLife();
    }
    lifeClock += dt;
    dzTrapProjectile::update(dt);
}

void dzTrapPojectileSmokeGrenade::endLife()
{
    if (smoke) {
        smoke->stopSystem();
        if (smoke->getParticleCount() == 0) {
            // Nothing left to fade: the emitter would wait for a last
            // particle that never dies.
            smoke->removeFromParentAndCleanup(true);
        } else {
            // The remaining particles fade out, then the emitter removes itself, which the
            // destructor checks before removing it.
            smoke->setAutoRemoveOnFinish(true);
        }
    }
    setRemoved(true);
}
