#pragma once

#include "game/arena/pickups/dzPickup.h"

#include <string>

// A coin thrown out of a broken barrel: a 20 x 22 body with floor friction
// that bounces and slides, collectable 0.2 s after it was made. After its
// lifetime it blinks for 3 s (still collectable) and goes. Collecting it gives
// the body back at once, so one touch is all it takes, then the coin rises and
// fades.
class dzCoin : public dzPickup {
public:
    static constexpr float kCollectDelay = 0.2f;
    static constexpr float kDefaultLifetime = 20.0f;
    static constexpr int kSpinTag = 41;

    // type is "bronze", "silver" or "gold"; null (logged) for any other type
    // or when the sprite cannot be built.
    static dzCoin* create(gbxWorld* world, const std::string& type, const engine::Vec2& position,
        const engine::Vec2& velocity, float friction);

    // A landing sound on every landing, the expiry, then the entity update.
    // Without a body (collected) only the entity update runs.
    void update(float dt) override;
    // pickupCollected, the pickup sound, then the rise.
    void collect(dzSpriteEntity* by) override;
    // False until collectable and while the coin has no body.
    bool overlaps(dzSpriteEntity* other) override;

    int32_t value = 0;
    bool collectable = false;
    float lifetime = kDefaultLifetime;
    // -1 once the coin has started expiring.
    float age = 0.0f;
    std::string spinAnimation;

protected:
    dzCoin() = default;

private:
    bool initCoin(gbxWorld* world, const std::string& type, const engine::Vec2& position,
        const engine::Vec2& velocity, float friction);
    void becomeCollectable(float dt);
    void spin();
};
