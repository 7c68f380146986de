#pragma once

#include "game/arena/entities/dzSpriteEntity.h"

#include <cstdint>

// kDzIndicatorSide
enum kDzIndicatorSide : int32_t {
    kDzIndicatorLeft = 0,
    kDzIndicatorRight = 1,
    kDzIndicatorHidden = 2,
};

// The marker at the left or right screen edge where a projectile that wraps
// round the arena comes back in. It follows the tracked node's y; the node is
// not owned and is forgotten when the marker is flagged removed. No body, no
// wrap, no out-of-arena test.
class dzWarningIndicator : public dzSpriteEntity {
public:
    static constexpr float kLeftX = 10.0f;
    static constexpr float kRightX = 950.0f;

    // Hidden, tracking nothing, autoreleased; null when init fails.
    static dzWarningIndicator* create();

    virtual void setTrackedNode(engine::Node* node) { trackedNode = node; }
    virtual void clearTrackedNode() { trackedNode = nullptr; }
    // Nothing when unchanged. Left: x 10 mirrored, visible; right: x 950,
    // visible; hidden hides; any other value is only stored.
    virtual void setSide(int32_t newSide);
    virtual void hide();

    // The marker's frame (a missing one is logged and left empty), anchor
    // (1, 0.5), hidden.
    bool init() override;
    void update(float dt) override;
    void setRemoved(bool isRemoved) override;

    int32_t side = kDzIndicatorHidden;
    engine::Node* trackedNode = nullptr;

protected:
    dzWarningIndicator() = default;
};
