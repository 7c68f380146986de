#pragma once

#include "engine/foundation/math/Vec2.h"
#include "engine/scenegraph/Sprite.h"

#include <cstdint>
#include <string>

namespace engine {
class EventListenerCustom;
class SpriteFrame;
} // namespace engine

struct dzCardActivation;
class dzEntityWorld;
class gbxMovableObject;
class gbxWorld;

// What an arena entity is, for the entity world and the traps controller.
enum kDzEntityKind : int32_t {
    kDzEntityKindPlayer = 0,
    kDzEntityKindTrapCarrier = 1,
    kDzEntityKindTrapProjectile = 2,
    kDzEntityKindPickup = 3,
    kDzEntityKindOther = 4,
};

// Base of every arena object that takes part in the physics or the hit tests:
// a sprite with an optional body of a gbxWorld, kept in step once per update
// (the sprite follows the body; moving the sprite moves the body). It wraps
// round the arena at x 0 and 960, reports a fall out of the arena (y below 0,
// or above 640 when the top check is on), keeps a water state and can hear
// the card events.
//
// The body is borrowed from the world: setBody links it, releaseBody and
// onExit give it back, so an entity that left the scene never holds one. The
// entity does not own its world, entity world or attached node. Units: arena
// points, points per second. Main thread only.
class dzSpriteEntity : public engine::Sprite {
public:
    static constexpr float kArenaWidth = 960.0f;
    static constexpr float kArenaHeight = 640.0f;
    static constexpr float kDefaultDamping = 0.98f;

    // A plain entity of the frame without a world, autoreleased; null for a
    // null frame or a failed init.
    static dzSpriteEntity* create(engine::SpriteFrame* frame);

    ~dzSpriteEntity() override;

    // The frame of the sprite-frame cache. A missing frame is logged once per
    // name and the entity starts without one (an empty sprite), with the same
    // settings.
    virtual bool initWithFrameName(const std::string& frameName, gbxWorld* world);
    // False for a null frame. Otherwise: wrap copy on, the world stored, kind
    // 4, scale 2, nearest filtering of the texture.
    virtual bool initWithSpriteFrame(engine::SpriteFrame* frame, gbxWorld* world);
    // Flags the entity removed unless it already is.
    virtual void fellOutOfArena();
    virtual void setRemoved(bool removed);
    // Nothing when the state is unchanged. Otherwise stores the state and the
    // damping; the body's damping becomes damping in water, 0.98 out of it.
    virtual void setInWater(bool inWater, float damping);
    // setInWater with damping 0.98.
    virtual void setInWater(bool inWater);
    virtual void setPushedThisFrame(bool pushed) { pushedThisFrame = pushed; }
    virtual void setSplashSize(float size) { splashSize = size; }
    virtual void setWorld(gbxWorld* physicsWorld) { world = physicsWorld; }
    virtual void setMaxSpeedX(float speed) { maxSpeedX = speed; }
    virtual void setMaxSpeedY(float speed) { maxSpeedY = speed; }
    // True registers listeners of "cardmanager_card_activated" and
    // "cardmanager_card_deactivated" at fixed priority 1, routed to
    // onCardActivated / onCardDeactivated with the event's user data; false
    // removes them. Repeating the current state does nothing.
    virtual void setCardEventsEnabled(bool enabled);
    virtual void setBodyOffset(const engine::Vec2& offset) { bodyOffset = offset; }
    virtual void setBodyOffsetY(float y) { bodyOffset.y = y; }
    virtual void setBodyOffsetX(float x) { bodyOffset.x = x; }
    virtual void setEntityWorld(dzEntityWorld* owner) { entityWorld = owner; }
    virtual void onCardActivated(dzCardActivation* /*activation*/) { }
    virtual void onCardDeactivated(dzCardActivation* /*activation*/) { }
    virtual void setOutOfArenaCheck(bool check) { outOfArenaCheck = check; }
    virtual void setTopOutOfArenaCheck(bool check) { topOutOfArenaCheck = check; }
    // False when either entity has no body or is removed (or other is null);
    // else whether the two body boxes overlap.
    virtual bool overlaps(dzSpriteEntity* other);

    // Gives back the current body (if any), then links the new one at the head
    // of the world's active list. Without a world, or for a null body, nothing
    // changes and the call is logged.
    void setBody(gbxMovableObject* newBody);
    // The body goes back to the world's free list; nothing without a body.
    void releaseBody();

    // With a body, its position and box centre become the point + bodyOffset;
    // then the sprite moves. setPositionX and setPositionY end here too.
    void setPosition(float x, float y) override;
    void setPosition(const engine::Vec2& position) override;

    // Registers the "event_cart_waterfiller_removed" listener (the entity
    // leaves the water), then enters.
    void onEnter() override;
    // Drops every listener, gives the body back and forgets body and world,
    // then exits.
    void onExit() override;
    // Sprite to body, attached node, speed clamps (a limit of exactly -1 is
    // none), fall-out tests, horizontal wrap, push flag cleared.
    void update(float dt) override;

    bool cardEventsEnabled = false;
    engine::EventListenerCustom* cardActivatedListener = nullptr;
    engine::EventListenerCustom* cardDeactivatedListener = nullptr;
    engine::EventListenerCustom* waterFillerListener = nullptr;
    gbxWorld* world = nullptr;
    // Updated with the entity; not a child, not retained.
    engine::Node* attachedNode = nullptr;
    gbxMovableObject* body = nullptr;
    dzEntityWorld* entityWorld = nullptr;
    int32_t kind = kDzEntityKindOther;
    // Body centre minus sprite position.
    engine::Vec2 bodyOffset;
    float splashSize = 0.0f;
    float waterDamping = 0.0f;
    float maxSpeedX = -1.0f;
    float maxSpeedY = -1.0f;
    bool pushedThisFrame = false;
    bool outOfArenaCheck = true;
    bool topOutOfArenaCheck = true;
    bool removed = false;
    bool inWater = false;

protected:
    dzSpriteEntity() = default;

    // The cached frame of that name, or null; a missing name is logged once.
    static engine::SpriteFrame* findFrame(const std::string& frameName);
    // A plain sprite of the cached frame, autoreleased; without the frame an
    // empty sprite (see findFrame).
    static engine::Sprite* createFrameSprite(const std::string& frameName);

private:
    void setUpEntity(gbxWorld* physicsWorld);
    void removeCardListeners();
};
