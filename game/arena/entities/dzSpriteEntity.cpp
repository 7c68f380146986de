/*
 * Gives arena objects a sprite kept in step with a borrowed physics body. setPosition writes
 * through to the body. update copies the body back into the sprite, clamps its speed, tests for
 * falls out of the arena and wraps it horizontally. The card and water-filler listeners capture
 * the entity, so they are removed on exit or destruction and never call into a dead object. A body
 * is linked with setBody and handed back by releaseBody or onExit.
 */
#include "game/arena/entities/dzSpriteEntity.h"

#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/foundation/Log.h"
#include "engine/rendering/Texture2D.h"
#include "engine/scenegraph/SpriteFrame.h"
#include "engine/scenegraph/SpriteFrameCache.h"
#include "game/arena/physics/gbxMovableObject.h"
#include "game/arena/physics/gbxWorld.h"

#include <algorithm>
#include <set>

using engine::EventCustom;
using engine::EventListenerCustom;
using engine::Vec2;

namespace {

float clampToLimit(float value, float limit)
{
    // Keeps the value within plus or minus the limit; with a limit of 300, -450 becomes -300.
    return std::clamp(value, -limit, limit);
}

} // namespace

dzSpriteEntity* dzSpriteEntity::create(engine::SpriteFrame* frame)
{
    auto* entity = new dzSpriteEntity();
    if (!entity->initWithSpriteFrame(frame, nullptr)) {
        // A failed init deletes the object directly, since it was never put in the autorelease
        // pool.
        delete entity;
        return nullptr;
    }
    entity->autorelease();
    return entity;
}

dzSpriteEntity::~dzSpriteEntity()
{
    // attachedNode was never retained, so it is only forgotten.
    attachedNode = nullptr;
    // An entity that never entered (or never left) the scene may still have
    // listeners whose callbacks point at it.
    removeCardListeners();
    if (waterFillerListener) {
        getEventDispatcher()->removeEventListener(waterFillerListener);
        waterFillerListener = nullptr;
    }
}

engine::SpriteFrame* dzSpriteEntity::findFrame(const std::string& frameName)
{
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) {
        static std::set<std::string> reported;
        // The second member of insert's result is true only the first time a name is seen, so each
        // missing name is logged once per run.
        if (reported.insert(frameName).second) {
            engine::logMessage(
                "dzSpriteEntity: no sprite frame '%s'; the entity shows nothing", frameName.c_str());
        }
    }
    return frame;
}

engine::Sprite* dzSpriteEntity::createFrameSprite(const std::string& frameName)
{
    engine::Sprite* sprite = engine::Sprite::create();
    if (engine::SpriteFrame* frame = findFrame(frameName)) {
        sprite->setSpriteFrame(frame);
    }
    return sprite;
}

bool dzSpriteEntity::initWithFrameName(const std::string& frameName, gbxWorld* physicsWorld)
{
    if (engine::SpriteFrame* frame = findFrame(frameName)) {
        return initWithSpriteFrame(frame, physicsWorld);
    }
    // A missing frame does not make init fail: the entity becomes an empty sprite with the same
    // setup.
    if (!Sprite::init()) {
        return false;
    }
    setUpEntity(physicsWorld);
    return true;
}

bool dzSpriteEntity::initWithSpriteFrame(engine::SpriteFrame* frame, gbxWorld* physicsWorld)
{
    if (!frame || !Sprite::initWithSpriteFrame(frame)) {
        return false;
    }
    setUpEntity(physicsWorld);
    return true;
}

void dzSpriteEntity::setUpEntity(gbxWorld* physicsWorld)
{
    setDrawWrapCopy(true);
    setWorld(physicsWorld);
    kind = kDzEntityKindOther;
    setScale(2.0f);
    if (engine::Texture2D* texture = getTexture()) {
        // Alias parameters give nearest-neighbour sampling, so the doubled sprite keeps hard pixel
        // edges.
        texture->setAliasTexParameters();
    }
}

void dzSpriteEntity::fellOutOfArena()
{
    if (!removed) {
        setRemoved(true);
    }
}

void dzSpriteEntity::setRemoved(bool isRemoved)
{
    removed = isRemoved;
}

void dzSpriteEntity::setInWater(bool isInWater, float damping)
{
    // Repeating the current state is ignored, so a second call with a different damping does not
    // replace the stored one.
    if (isInWater == inWater) {
        return;
    }
    inWater = isInWater;
    waterDamping = damping;
    if (body) {
        // Without a body only the flag and the damping are stored.
        body->damping = inWater ? damping : kDefaultDamping;
    }
}

void dzSpriteEntity::setInWater(bool isInWater)
{
    setInWater(isInWater, kDefaultDamping);
}

void dzSpriteEntity::setCardEventsEnabled(bool enabled)
{
    if (enabled == cardEventsEnabled) {
        return;
    }
    if (!enabled) {
        removeCardListeners();
        return;
    }
    // These callbacks capture this; removeCardListeners in onExit and in the destructor keeps them
    // from outliving the entity.
    cardActivatedListener
        = EventListenerCustom::create("cardmanager_card_activated", [this](EventCustom* event) {
              onCardActivated(static_cast<dzCardActivation*>(event->getUserData()));
          });
    cardDeactivatedListener
        = EventListenerCustom::create("cardmanager_card_deactivated", [this](EventCustom* event) {
              onCardDeactivated(static_cast<dzCardActivation*>(event->getUserData()));
          });
    getEventDispatcher()->addEventListenerWithFixedPriority(cardActivatedListener, 1);
    getEventDispatcher()->addEventListenerWithFixedPriority(cardDeactivatedListener, 1);
    cardEventsEnabled = true;
}

void dzSpriteEntity::removeCardListeners()
{
    // Listeners exist only while the flag is set, so the flag alone decides whether there is
    // anything to remove.
    if (!cardEventsEnabled) {
        return;
    }
    getEventDispatcher()->removeEventListener(cardActivatedListener);
    getEventDispatcher()->removeEventListener(cardDeactivatedListener);
    cardActivatedListener = nullptr;
    cardDeactivatedListener = nullptr;
    cardEventsEnabled = false;
}

bool dzSpriteEntity::overlaps(dzSpriteEntity* other)
{
    if (!other || !body || !other->body || removed || other->removed) {
        return false;
    }
    // Only the body boxes count, not the sprite's size or scale.
    return gbxAABB::overlaps(body->box, other->body->box);
}

void dzSpriteEntity::setBody(gbxMovableObject* newBody)
{
    if (!world || !newBody) {
        engine::logMessage("dzSpriteEntity::setBody: refused (world %p, body %p)", static_cast<void*>(world),
            static_cast<void*>(newBody));
        return;
    }
    // The old body goes back before the new one is linked; a refused call keeps the old body.
    releaseBody();
    world->addBody(newBody);
    body = newBody;
}

void dzSpriteEntity::releaseBody()
{
    if (!body) {
        return;
    }
    // Without a world the body pointer is only dropped.
    if (world) {
        world->releaseBody(body);
    }
    body = nullptr;
}

void dzSpriteEntity::setPosition(float x, float y)
{
    setPosition(Vec2(x, y));
}

void dzSpriteEntity::setPosition(const Vec2& position)
{
    if (body) {
        // With bodyOffset (0, -10), setPosition(100, 200) puts the body and its box centre at
        // (100, 190).
        body->position = position + bodyOffset;
        body->box.centre = body->position;
    }
    // Calling the base setter directly avoids dispatching back into this override.
    Sprite::setPosition(position);
}

void dzSpriteEntity::onEnter()
{
    // The guard keeps a re-entered entity from registering a second listener.
    if (!waterFillerListener) {
        waterFillerListener = EventListenerCustom::create(
            "event_cart_waterfiller_removed", [this](EventCustom*) { setInWater(false); });
        // Scene-graph priority ties the listener to this node.
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(waterFillerListener, this);
    }
    Sprite::onEnter();
}

void dzSpriteEntity::onExit()
{
    if (waterFillerListener) {
        getEventDispatcher()->removeEventListener(waterFillerListener);
        waterFillerListener = nullptr;
    }
    removeCardListeners();
    // The body is given back and the world forgotten, so an entity that re-enters needs setWorld
    // and setBody again.
    if (world && body) {
        world->releaseBody(body);
    }
    world = nullptr;
    body = nullptr;
    Sprite::onExit();
}

void dzSpriteEntity::update(float dt)
{
    if (body) {
        // The base setter is used because the body is the source of the position here and must not
        // be written back.
        Sprite::setPosition(body->position - bodyOffset);
    }
    if (attachedNode) {
        attachedNode->update(dt);
    }
    if (body) {
        // A limit of exactly -1 means no clamp on that axis.
        if (maxSpeedX != -1.0f) {
            body->velocity.x = clampToLimit(body->velocity.x, maxSpeedX);
        }
        if (maxSpeedY != -1.0f) {
            body->velocity.y = clampToLimit(body->velocity.y, maxSpeedY);
        }
    }
    if (outOfArenaCheck) {
        if (getPositionY() < 0.0f) {
            fellOutOfArena();
        }
        // The top test needs both outOfArenaCheck and topOutOfArenaCheck.
        if (getPositionY() > kArenaHeight && topOutOfArenaCheck) {
            fellOutOfArena();
        }
    }
    // The wrap goes through setPositionX, which reaches the override, so the body jumps with the
    // sprite; x -3 becomes 960.
    if (getPositionX() < 0.0f) {
        setPositionX(kArenaWidth);
    } else if (getPositionX() > kArenaWidth) {
        setPositionX(0.0f);
    }
    // Cleared at the end of each update, so a push set by a trap later in the same step lasts
    // until this entity's next update.
    pushedThisFrame = false;
}
