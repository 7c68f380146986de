#pragma once

#include "game/arena/entities/dzSpriteEntity.h"

#include <string>

// A sprite entity without a body that plays an animation once, optionally
// scaling to a size meanwhile, and then marks itself removed, so the entity
// world that lists it takes it away (a shield burst, a comet impact).
class dzOneShotEntity : public dzSpriteEntity {
public:
    // Tag of the animation and the scaling.
    static constexpr int kActionTag = 1;

    // The entity at position, drawn from the frame (an empty sprite, logged,
    // when the frame is missing), playing the animation once; with scaleTime
    // above 0 it also scales to scale over that many seconds. Autoreleased.
    static dzOneShotEntity* create(const std::string& frameName, const std::string& animation,
        const engine::Vec2& position, float scaleTime = 0.0f, float scale = 1.0f);

    // The entity's update; removed once neither action runs.
    void update(float dt) override;

protected:
    dzOneShotEntity() = default;
};
