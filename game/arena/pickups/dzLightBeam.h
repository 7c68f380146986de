#pragma once

#include "game/arena/pickups/dzPickup.h"

#include "engine/foundation/math/Rect.h"
#include "engine/foundation/math/Vec2.h"

#include <vector>

// The spotlight of the spotlight challenge (type 8): a band of light `width`
// points wide hanging from the top edge of the arena, cut off by the first
// solid cell under each 1-point column. It has no body and is drawn at scale
// 1, hanging from y 641. Each step it moves by moveSpeed, bounces off the
// arena's sides and may turn at random (one chance in four) after moving
// minMoveDistance or after moveInterval seconds; then it rebuilds its light
// strips, neighbouring columns with the same floor sharing one strip. Every
// step a player stands in the light it reports pickupCollected. Traps cannot
// destroy it. The spotlight manager sets width, moveSpeed, moveInterval and
// minMoveDistance right after creation.
class dzLightBeam : public dzPickup {
public:
    static constexpr float kTop = 640.0f;
    static constexpr float kRayStep = 30.0f;

    // A beam centred on the position's x, autoreleased; null when its init fails.
    static dzLightBeam* create(const engine::Vec2& position, gbxWorld* world);

    bool initWithPosition(const engine::Vec2& position, gbxWorld* world);
    // The move, the random turns and the strips (the entity update is not run).
    void update(float dt) override;
    // Whether the player's position lies in a strip this step shows, in arena
    // coordinates (the screen shake does not move the light). False when the
    // beam or the player is removed.
    bool overlaps(dzSpriteEntity* other) override;
    // Traps cannot destroy the light.
    void destroyBy(dzSpriteEntity* /*by*/) override { }

    // The strip at that index, made (and appended) when there is none yet.
    engine::Sprite* getStrip(size_t index);

    // The light's children, made on demand and reused by index; the current
    // step shows the first visibleStrips of them.
    std::vector<engine::Sprite*> strips;
    size_t visibleStrips = 0;
    // The texture rectangle of the light-ray frame; its height is rewritten
    // for each strip. One point wide when the frame is missing.
    engine::Rect stripRect;
    float anchorX = 0.0f;
    float x = 0.0f;
    float moveSpeed = 100.0f;
    float minMoveDistance = 10.0f;
    float moveInterval = 0.5f;
    float moveClock = 0.0f;
    float width = 0.0f;

protected:
    dzLightBeam() = default;

private:
    void move(float dt);
    void maybeTurn();
    void buildStrips();
};
