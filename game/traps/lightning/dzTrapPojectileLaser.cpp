/*
 * Builds and drives the cyclops card's beam sprite. initLaser gives it a looping start animation,
 * a weightless physics body that ignores the grid and reports to the laser as its delegate, and a
 * row of mid pieces capped by an end piece. update then pins it to its owner each frame and
 * mirrors it with his facing. overlaps accepts only barrels, testing the barrel's box where it is
 * and shifted one arena width either way, and onExit removes the warning indicator and drops the
 * owner's link.
 */
#include "game/traps/lightning/dzTrapPojectileLaser.h"

#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/actions/Repeat.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/physics/gbxMovableObject.h"
#include "game/arena/physics/gbxWorld.h"
#include "game/arena/pickups/dzBarrel.h"
#include "game/arena/player/gbxPlayer.h"
#include "game/traps/projectiles/dzWarningIndicator.h"

namespace {

// Half the body's height, so the box built in initLaser is 20 points tall.
constexpr float kHalfHeight = 10.0f;
// Offsets from the owner's position to the beam's anchor; the x offset flips with his facing.
constexpr float kOwnerOffsetX = 6.0f;
constexpr float kOwnerOffsetY = 16.0f;

// Loops the named animation on the node only when the services return it as an ActionInterval;
// otherwise the node is left unanimated.
void playForever(engine::Node* node, const char* animation)
{
    if (auto* pass
        = dynamic_cast<engine::ActionInterval*>(dzArenaServices::get().animationAction(animation))) {
        node->runAction(engine::RepeatForever::create(pass));
    }
}

} // namespace

dzTrapPojectileLaser* dzTrapPojectileLaser::create(
    gbxWorld* world, const engine::Vec2& position, const engine::Vec2& /*unused*/)
{
    auto* laser = new dzTrapPojectileLaser();
    if (!laser->initLaser(world, position)) {
        delete laser;
        return nullptr;
    }
    laser->autorelease();
    return laser;
}

bool dzTrapPojectileLaser::initLaser(gbxWorld* physicsWorld, const engine::Vec2& position)
{
    // Fails before touching the world when it is null or the start frame is missing.
    if (!physicsWorld || !findFrame("TVL_card_cyclops_laser_start_01.png")
        || !initWithFrameName("TVL_card_cyclops_laser_start_01.png", nullptr)) {
        return false;
    }
    kind = kDzEntityKindTrapProjectile;
    playForever(this, "TVL_card_laser_start");
    setDrawWrapCopy(true);
    setWorld(physicsWorld);
    setSplashSize(0.0f);
    setAnchorPoint(engine::Vec2(0.0f, 0.5f));

    // The body is as long as the beam and is centred half a length ahead of the left-middle
    // anchor, so a length of 224 gives an offset of 112.
    segmentCount = kSegments;
    length = kLength;
    gbxMovableObject* beamBody = physicsWorld->acquireBody();
    beamBody->reset(length, 2.0f * kHalfHeight, 0.0f);
    beamBody->gravityEnabled = false;
    beamBody->dampingEnabled = false;
    beamBody->collidesWithGrid = false;
    beamBody->gravityScale = 0.0f;
    beamBody->delegate = this;
    setBody(beamBody);
    bodyOffset.x = length / 2.0f;

    auto addPiece = [this](const char* frame, const char* animation, float x) {
        engine::Sprite* piece = createFrameSprite(frame);
        piece->setPosition(x, 8.0f);
        piece->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        piece->setDrawWrapCopy(true);
        piece->setSkipVisibilityTest(true);
        playForever(piece, animation);
        addChild(piece);
    };
    // Mid pieces sit every 16 points from x 20. With 5 segments they land at 20, 36, 52, 68 and
    // 84, and the end piece at 100 follows the last one.
    for (int32_t i = 0; i < segmentCount; ++i) {
        addPiece(
            "TVL_card_cyclops_laser_mid_01.png", "TVL_card_laser_mid", 20.0f + 16.0f * static_cast<float>(i));
    }
    addPiece("TVL_card_cyclops_laser_end_01.png", "TVL_card_laser_end", 100.0f);

    setTag(kDzTrapTypeLaser);
    setPosition(position);
    return true;
}

void dzTrapPojectileLaser::update(float dt)
{
    if (owner) {
        // Facing comes from the sign of the owner's x scale. Facing left (-1) sets the body offset
        // to -112, mirrors the sprite at x scale -2 and puts the anchor 6 points to the owner's
        // left.
        const float facing = owner->getScaleX() > 0.0f ? 1.0f : -1.0f;
        bodyOffset.x = facing * length / 2.0f;
        setScaleX(2.0f * facing);
        setPosition(owner->getPositionX() + facing * kOwnerOffsetX, owner->getPositionY() + kOwnerOffsetY);
    } else {
        // Without an owner the beam only flags itself removed; dzTrap::update still runs this
        // frame.
        setRemoved(true);
    }
    dzTrap::update(dt);
}

void dzTrapPojectileLaser::onExit()
{
    // The indicator is flagged before the base exit. The owner's cyclopsLaser is cleared only
    // while it still points at this beam, so a different beam he holds keeps its link.
    if (warningIndicator) {
        warningIndicator->setRemoved(true);
    }
    dzTrapProjectile::onExit();
    if (owner && owner->cyclopsLaser == this) {
        owner->cyclopsLaser = nullptr;
    }
}

bool dzTrapPojectileLaser::overlaps(dzSpriteEntity* other)
{
    // Anything that is not a barrel, lacks a body or is already flagged removed never counts.
    if (!dynamic_cast<dzBarrel*>(other) || !body || !other->body || removed || other->removed) {
        return false;
    }
    gbxAABB barrel = other->body->box;
    if (gbxAABB::overlaps(body->box, barrel)) {
        return true;
    }
    // A copy of the barrel's box is tried one arena width to either side, so a barrel across the
    // wrapped edge from the beam is still hit.
    for (float shift : { kArenaWidth, -kArenaWidth }) {
        barrel.centre.x = other->body->box.centre.x + shift;
        if (gbxAABB::overlaps(body->box, barrel)) {
            return true;
        }
    }
    return false;
}
