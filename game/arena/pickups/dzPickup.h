#pragma once

#include "game/arena/entities/dzSpriteEntity.h"

#include <cstdint>
#include <string>

class dzPickupDelegate;
class dzTimer;

// kDzPickupType: what a pickup is. 1 is not used by any kind.
enum kDzPickupType : int32_t {
    kDzPickupBarrel = 0,
    kDzPickupCard = 2,
    kDzPickupCoin = 3,
    kDzPickupVersusBomb = 4,
    kDzPickupBombTwo = 5,
    kDzPickupButton = 6,
    kDzPickupBalloon = 7,
    kDzPickupLightBeam = 8,
    kDzPickupCauldron = 9,
    kDzPickupPotionBottle = 10,
};

// Base of everything collectable or interactive lying in the arena: an entity
// of kind 3 with a type (set by each kind's initialiser) and a delegate that
// hears what happens to it. A null delegate silences every report.
class dzPickup : public dzSpriteEntity {
public:
    // z of a pickup's clock among its children.
    static constexpr int32_t kClockZ = 999;

    ~dzPickup() override;

    // Sprite::init, then splash size 20, kind 3, no delegate.
    bool init() override;
    // dzSpriteEntity::initWithFrameName, then the same three settings.
    bool initWithFrameName(const std::string& frameName, gbxWorld* world) override;
    // Flags the pickup removed unless it already is, then pickupLost.
    void fellOutOfArena() override;
    // pickupRemoved first, then the entity's exit.
    void onExit() override;

    // pickupCollected(this, by): by is the player that touched it.
    virtual void collect(dzSpriteEntity* by);
    // pickupDestroyed(this, by): by is the trap object that hit it.
    virtual void destroyBy(dzSpriteEntity* by);

    int32_t type = kDzPickupBarrel;
    dzPickupDelegate* delegate = nullptr;

protected:
    dzPickup() = default;

    // A sprite of the cached frame, or an empty sprite (logged once) when the
    // frame is missing, so a pickup's decorations always exist. Autoreleased.
    static engine::Sprite* createDecoration(const std::string& frameName);
    // With a physics world: a body of the world of width x height points and
    // the gravity scale becomes the pickup's. Nothing without a world.
    void takeBody(gbxWorld* physicsWorld, float width, float height, float gravityScale);
    // The pickup's clock: unless it has an attached node already, a new
    // dzTimer becomes its child at z 999 and its attached node. The attached
    // node as a clock; null (logged) when the clock's frames are missing.
    dzTimer* attachClock();
    // The pickup's last animation (registered, played once with the tag);
    // flagged removed at once when nothing plays.
    void playLastAnimation(const std::string& animation, int tag);
    // Flags the pickup removed once the action of the tag has ended.
    void removeAfterAction(int tag);

private:
    void setUpPickup();
};
