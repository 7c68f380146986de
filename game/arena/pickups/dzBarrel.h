#pragma once

#include "game/arena/pickups/dzPickup.h"

namespace engine {
class Sprite;
class Vec2;
}

class dzTimer;

// What carries a barrel off (the pigeon of the bird cage). The barrel tells it
// when it breaks, is flagged removed or leaves the scene; the carrier clears
// the barrel's pointer to it whenever it lets go or goes itself.
class dzBarrelCarrier {
public:
    virtual void releaseCarriedObject() = 0;

protected:
    ~dzBarrelCarrier() = default;
};

// A barrel standing on a platform cell (arcade and barrels challenge). It
// fades in, shines in a loop and raises a dust cloud every time it enters a
// layer. A touch reports pickupCollected only while the barrel is visible and
// whole; the owner then breaks it with explode, which gives the body back and
// flags the barrel removed once the break animation has played.
class dzBarrel : public dzPickup {
public:
    // Action tags of the barrel's own animations.
    static constexpr int kShineTag = 31;
    static constexpr int kPoofTag = 32;
    static constexpr int kExplodeTag = 33;
    // Seconds between two shines.
    static constexpr float kShinePause = 1.0f;

    // Autoreleased, or null when the sprite cannot be built.
    static dzBarrel* create(gbxWorld* world, const engine::Vec2& position);

    // Frame "TVL_barrel.png", a 30 x 32 body of the world, fade-in over 0.2 s,
    // the shine child; type barrel.
    virtual bool initWithWorld(gbxWorld* world, const engine::Vec2& position);
    // Shows the golden or the plain frame when the value changes.
    void setGolden(bool isGolden);
    // Breaks the barrel once: the explosion animation (then removed), the
    // sprite raised by 16 (32 golden), dust and shine gone, body returned.
    // Later calls do nothing.
    void explode();

    // Enters, then adds the dust cloud.
    void onEnter() override;
    // pickupCollected only while visible and not exploded.
    void collect(dzSpriteEntity* by) override;
    // explode, then pickupDestroyed.
    void destroyBy(dzSpriteEntity* by) override;
    // Flagged removed, the carrier lets go first.
    void setRemoved(bool isRemoved) override;
    // The carrier lets go, then the pickup exits.
    void onExit() override;
    // The barrel no longer stands on its cell: the delegate hears
    // pickupLeftCell while the cell is still set, then the cell becomes -1.
    void leaveCell();
    // The barrel's clock (made once, then reused), reset and draining from
    // full over duration seconds at the position. Null when it cannot be made.
    dzTimer* restartClock(float duration, const engine::Vec2& position);

    // Ends the dust cloud and the break when their animations are over, and
    // restarts the shine after its pause.
    void update(float dt) override;

    int32_t cell = -1;
    bool golden = false;
    bool exploded = false;
    // The pigeon carrying the barrel, or null; a set pointer marks the barrel
    // taken. Not owned.
    dzBarrelCarrier* bird = nullptr;
    engine::Sprite* shine = nullptr;
    engine::Sprite* poof = nullptr;

protected:
    dzBarrel() = default;
    ~dzBarrel() override;

private:
    // The first shine asks the arena services for the animation; later ones
    // replay the action it started.
    void startShine();
    // Forgets the carrier, then tells it to let go.
    void releaseCarrier();
    void removePoof();

    float shinePause = -1.0f;
    // The shine's action, retained once it has run; null before.
    engine::Action* shineAction = nullptr;
};
