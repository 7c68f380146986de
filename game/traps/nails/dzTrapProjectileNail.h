#pragma once

#include "game/traps/projectiles/dzTrapProjectile.h"

#include <cstdint>

class gbxGrid;

namespace engine {
class EventCustom;
class EventListenerCustom;
class Sprite;
}

// An icicle nail: once released it flies straight at a constant speed
// through everything below solid and sticks in the first solid cell, frosting
// it; after its life time it melts (harmless) and goes. It kills on overlap
// while flying or stuck (tag nailgun). A stuck nail goes at once when its
// cell is destroyed. The freeze effect lives in the nail's parent.
class dzTrapProjectileNail : public dzTrapProjectile {
public:
    static constexpr int32_t kFlying = 0;
    static constexpr int32_t kStuck = 1;
    static constexpr int32_t kMelting = 2;
    static constexpr int32_t kMeltTag = 1;
    static constexpr float kSplashSize = 40.0f;

    // Autoreleased; null without a world or without its frame.
    static dzTrapProjectileNail* create(const engine::Vec2& position, const engine::Vec2& direction,
        gbxWorld* world, float speed, float lifeTime);

    bool initNail(const engine::Vec2& position, const engine::Vec2& direction, gbxWorld* physicsWorld,
        float speed, float life);

    void update(float dt) override;
    // True also wakes the body.
    void setActive(bool isActive) override;
    // Never while melting; otherwise the plain box overlap.
    bool overlaps(dzSpriteEntity* other) override;
    // True also takes the freeze effect off its parent.
    void setRemoved(bool isRemoved) override;
    bool isFlying() const override { return state == kFlying; }
    // Hears "event_grid_cell_destroyed" while on stage.
    void onEnter() override;
    void onExit() override;
    // Flags the nail removed when the destroyed cell is the one it is stuck
    // in.
    void onGridCellDestroyed(engine::EventCustom* event);

    engine::Sprite* freezeEffect = nullptr;
    engine::EventListenerCustom* gridCellListener = nullptr;
    int32_t state = kFlying;
    float lifeTime = 10.0f;
    float stuckClock = 0.0f;
    int32_t stuckCell = -1;

protected:
    dzTrapProjectileNail() = default;

private:
    void stickInto(const gbxGrid* grid, int32_t col, int32_t row);
    void addFreezeEffect(const gbxGrid* grid, int32_t col, float cellCentreY);
    void startMelting();
};
