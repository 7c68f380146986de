#pragma once

#include "game/app/data/dzCardType.h"
#include "game/arena/physics/gbxAABB.h"
#include "game/arena/pickups/dzPickup.h"

namespace engine {
class Sprite;
}

// A power-up card that flies into the arena and waits to be picked up. It has
// no body: its hit box is its own content size around its position. It can be
// collected only once its fly-in has landed, and flags itself removed after
// ten seconds of updates in the level, whatever its actions are doing.
class dzCard : public dzPickup {
public:
    static constexpr float kLifetime = 10.0f;

    // Autoreleased; null (logged) for a type outside 0..13 or a failed sprite.
    static dzCard* create(kDzCardType cardType);

    // Moves to position over duration, then counts as landed; meanwhile the
    // card blinks from 5 s on, faster from 7 s, until 10 s. Ignored once
    // landed.
    void flyTo(const engine::Vec2& position, float duration);

    // Entity update, the box follows the card, then the ten-second count.
    void update(float dt) override;
    // True only when landed, neither side removed, and the card's box touches
    // the other's body box.
    bool overlaps(dzSpriteEntity* other) override;

    kDzCardType cardType = kDzCardTypeNone;
    engine::Sprite* cardFrame = nullptr;
    engine::Sprite* glow = nullptr;
    float lifetime = kLifetime;
    float age = 0.0f;
    bool landed = false;
    gbxAABB box;

protected:
    dzCard() = default;

private:
    bool initCard(kDzCardType type);
};
