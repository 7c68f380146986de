#pragma once

#include "game/traps/projectiles/dzTrapProjectile.h"

#include <cstdint>

class gbxGrid;

namespace engine {
class EventCustom;
class EventListenerCustom;
class Sprite;
}

// A shredder blade: once released it flies straight from the muzzle until it
// meets a solid cell, lands 1 point outside the face it came through, spins
// up, then rolls round that platform (left on top, down the left side, right
// underneath, up the right side) for 10 s and fades out over 1 s. It kills
// on overlap (tag sun) except while fading, has its own screen-edge
// indicator, and goes at once when its ground cell is destroyed. Its 32 x 32
// body never moves by itself: the blade places it.
class dzTrapPojectileShredder : public dzTrapProjectile {
public:
    static constexpr int32_t kFlying = 0;
    static constexpr int32_t kSpinningUp = 1;
    static constexpr int32_t kRolling = 2;
    static constexpr int32_t kFading = 3;
    static constexpr int32_t kFadeTag = 1;
    static constexpr float kMaxSpin = 400.0f;
    static constexpr float kTurnDistance = 32.0f;
    static constexpr float kRollSeconds = 10.0f;
    static constexpr float kFadeSeconds = 1.0f;
    static constexpr float kSplashSize = 40.0f;
    // Within this distance of an edge a blade rolling towards it shows its
    // indicator on the far edge.
    static constexpr float kEdgeWarning = 64.0f;

    // Autoreleased; null without a world or without its frame.
    static dzTrapPojectileShredder* create(const engine::Vec2& position, const engine::Vec2& direction,
        gbxWorld* world, float spinUpTime, float shootSpeed, float rollingSpeed);

    bool initBlade(const engine::Vec2& position, const engine::Vec2& direction, gbxWorld* physicsWorld,
        float spinUpTime, float shootSpeed, float rollingSpeed);
    ~dzTrapPojectileShredder() override;

    void update(float dt) override;
    // True also wakes the body.
    void setActive(bool isActive) override;
    // Never while fading; otherwise the plain box overlap.
    bool overlaps(dzSpriteEntity* other) override;
    bool isFlying() const override { return state == kFlying; }
    // Hears "event_grid_cell_destroyed" and shows its indicator.
    void onEnter() override;
    // Stops the movement sound and the listener.
    void onExit() override;
    // Flags the blade removed when the destroyed cell is its ground cell.
    void onGridCellDestroyed(engine::EventCustom* event);

    int32_t state = kFlying;
    // Flat index of the cell it rolls on; -1 until it lands.
    int32_t groundCell = -1;
    engine::Sprite* dust = nullptr;
    // Column and row of its position at the last step.
    engine::Vec2 currentCell;
    engine::Vec2 lastTurnPoint;
    // An axis unit vector.
    engine::Vec2 direction;
    engine::EventListenerCustom* gridCellListener = nullptr;
    float rollingSpeed = 0.0f;
    float shootSpeed = 0.0f;
    // Degrees per second.
    float spin = 0.0f;
    float spinUpClock = 0.0f;
    float spinUpTime = 0.0f;
    float turnDistance = kTurnDistance;
    float rollTime = kRollSeconds;
    float rollClock = 0.0f;
    // The movement loop; -1 when none.
    int32_t soundHandle = -1;

protected:
    dzTrapPojectileShredder() = default;

private:
    void fly(const gbxGrid* grid, float dt);
    void spinUp(float dt);
    void roll(const gbxGrid* grid, float dt);
    void stopSound();
    // Column and row of the position on the grid.
    engine::Vec2 cellOf(const gbxGrid* grid) const;
};
