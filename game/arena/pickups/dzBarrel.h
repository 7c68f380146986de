#pragma once

#include "game/arena/pickups/dzPickup.h"

namespace engine {
class Sprite;
}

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
    // Ends the dust cloud and the break when their animations are over, and
    // restarts the shine after its pause.
    void update(float dt) override;

    int32_t cell = -1;
    bool golden = false;
    bool exploded = false;
    engine::Sprite* shine = nullptr;
    engine::Sprite* poof = nullptr;

protected:
    dzBarrel() = default;

private:
    void startShine();
    void removePoof();

    float shinePause = -1.0f;
};
