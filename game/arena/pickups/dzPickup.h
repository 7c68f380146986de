#pragma once

#include "game/arena/entities/dzSpriteEntity.h"

#include <cstdint>
#include <functional>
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
    // Action tags of a pickup's one-shot animations and waits, and of its loops.
    static constexpr int kOneShotTag = 1;
    static constexpr int kLoopTag = 2;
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
    // The attached node as a clock (the balloon's and the bomb's); null when
    // there is none.
    dzTimer* getClock() const;

    int32_t type = kDzPickupBarrel;
    dzPickupDelegate* delegate = nullptr;

protected:
    dzPickup() = default;

    // A sprite of the cached frame, or an empty sprite (logged once) when the
    // frame is missing, so a pickup's decorations always exist. Autoreleased.
    static engine::Sprite* createDecoration(const std::string& frameName);
    // The pickup's clock: unless it has an attached node already, a new
    // dzTimer becomes its child at z 999 and its attached node. The attached
    // node as a clock; null (logged) when the clock's frames are missing.
    dzTimer* attachClock();
    // The pickup's last animation (registered, played once with the tag);
    // flagged removed at once when nothing plays.
    void playLastAnimation(const std::string& animation, int tag);
    // Flags the pickup removed once the action of the tag has ended.
    void removeAfterAction(int tag);

    // A body of width x height from the pickup's world, linked to it; null
    // without a world.
    gbxMovableObject* takeBody(float width, float height, float gravityScale);
    // The attached clock as above, draining over duration seconds, its dial
    // full, at the position. Null when the clock cannot be built (logged).
    dzTimer* attachClock(float duration, const engine::Vec2& position, bool visible);
    // Plays the registered animation once (tag 1), then calls then; without
    // the animation, then is called at once.
    void playThen(const std::string& animation, std::function<void()> then);

private:
    void setUpPickup();
};
