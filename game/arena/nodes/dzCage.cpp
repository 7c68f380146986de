/*
 * A cage entity with its own physics body that confines another entity's body. init loads the
 * frame through dzSpriteEntity, sets the tag and takes a body from the physics world. Each update
 * first runs keepInside, which clamps the caged body to the cage box minus margin, then updates
 * the cage as a sprite entity. setRemoved leaves a smoke puff in the cage's parent.
 */
#include "game/arena/nodes/dzCage.h"

#include "engine/foundation/Log.h"
#include "engine/scenegraph/Action.h"
#include "engine/scenegraph/Sprite.h"
#include "engine/scenegraph/SpriteFrameCache.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/physics/gbxMovableObject.h"
#include "game/arena/physics/gbxWorld.h"

namespace {

constexpr const char* kCageFrame = "TVL_cage.png";
constexpr const char* kSmokeFrame = "TVL_disappear_smoke_01.png";
constexpr const char* kSmokeAnimation = "TVL_disappear_smoke";
constexpr float kBodySize = 62.0f;

} // namespace

dzCage* dzCage::create(gbxWorld* world, dzSpriteEntity* caged)
{
    auto* cage = new dzCage();
    if (!cage->init(world, caged)) {
        delete cage;
        return nullptr;
    }
    cage->autorelease();
    return cage;
}

dzCage::~dzCage() = default;

bool dzCage::init(gbxWorld* physicsWorld, dzSpriteEntity* cagedEntity)
{
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(kCageFrame);
    if (!initWithSpriteFrame(frame, physicsWorld)) {
        engine::logMessage("dzCage: cannot build the cage: frame '%s' is missing", kCageFrame);
        return false;
    }
    caged = cagedEntity;
    margin = engine::Size(6.0f, 7.0f);
    setTag(kTag);
    // Without a physics world the cage has no body, and keepInside does nothing.
    if (physicsWorld) {
        gbxMovableObject* cageBody = physicsWorld->acquireBody();
        cageBody->reset(kBodySize, kBodySize, 1.0f);
        setBody(cageBody);
    }
    return true;
}

void dzCage::update(float dt)
{
    keepInside();
    dzSpriteEntity::update(dt);
}

void dzCage::keepInside()
{
    if (!body || !caged || !caged->body) {
        return;
    }
    const gbxAABB& cageBox = body->box;
    gbxMovableObject& held = *caged->body;
    const engine::Vec2 half = held.box.halfSize;
    const float cageLeft = cageBox.centre.x - cageBox.halfSize.x;
    const float cageRight = cageBox.centre.x + cageBox.halfSize.x;
    const float cageBottom = cageBox.centre.y - cageBox.halfSize.y;
    const float cageTop = cageBox.centre.y + cageBox.halfSize.y;
    const float heldLeft = held.box.centre.x - half.x;
    const float heldRight = held.box.centre.x + half.x;
    const float heldBottom = held.box.centre.y - half.y;
    const float heldTop = held.box.centre.y + half.y;

    // Position and box centre move together. Zeroing horizontal speed keeps the body from pressing
    // into the wall again on the next step.
    auto placeX = [&held](float x) {
        held.position.x = x;
        held.box.centre.x = x;
        held.velocity.x = 0.0f;
    };
    auto placeY = [&held](float y) {
        held.position.y = y;
        held.box.centre.y = y;
    };
    // Example: a cage centred at x 100 with half width 31 has its right side at 131. A held half
    // width of 10 with margin 6 is clamped to centre 115 once its centre passes 115.
    if (heldRight + margin.width > cageRight) {
        placeX(cageRight - half.x - margin.width);
    }
    // Checked second so that it wins for a body wider than the inner space.
    if (cageLeft > heldLeft - margin.width) {
        placeX(cageLeft + half.x + margin.width);
    }
    // A body sunk below the floor keeps its falling speed.
    if (cageBottom > heldBottom) {
        placeY(cageBottom + half.y);
    }
    // Only the top clamp stops vertical speed, so a caged body cannot keep rising through the
    // roof.
    if (heldTop + margin.height > cageTop) {
        placeY(cageTop - half.y - margin.height);
        held.velocity.y = 0.0f;
    }
}

void dzCage::setRemoved(bool isRemoved)
{
    dzSpriteEntity::setRemoved(isRemoved);
    // The flag is stored first. The parent check guards puffSmoke, which adds the smoke to the
    // parent.
    if (isRemoved && getParent()) {
        puffSmoke();
    }
}

void dzCage::puffSmoke()
{
    engine::Sprite* smoke = engine::Sprite::createWithSpriteFrameName(kSmokeFrame);
    // A missing smoke frame silently skips the puff.
    if (!smoke) {
        return;
    }
    smoke->setPosition(getPosition());
    smoke->setScale(2.0f);
    // The smoke takes the cage's z order in the same parent, so it draws where the cage was.
    getParent()->addChild(smoke, getLocalZOrder());
    dzArenaServices::get().playAnimation(
        smoke, kSmokeAnimation, false, engine::Action::INVALID_TAG, true, 0.0f);
}
