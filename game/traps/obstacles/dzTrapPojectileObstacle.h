#pragma once

#include "game/traps/projectiles/dzTrapProjectile.h"

#include <cstdint>
#include <vector>

class gbxGrid;

// A block the obstacle dropper lets fall: a body under gravity that lands on
// the platforms, then turns the cells it covers into platform (value 3),
// shakes the screen and gives its body back. It never hurts anyone. Leaving
// the stage it gives the cells back: each covered cell that still holds
// platform gets the value it had before the landing (another trap may have
// changed a cell meanwhile; that change stays).
class dzTrapPojectileObstacle : public dzTrapProjectile {
public:
    static constexpr int32_t kVariants = 3;
    static constexpr int32_t kCellValue = 3;
    // The tag every obstacle carries; the dropper checks it.
    static constexpr int32_t kObstacleTag = 20;
    // Shrink of the body's half size on each axis before the covered cells
    // are taken.
    static constexpr float kCoverInset = 5.0f;
    static constexpr float kShakeSeconds = 0.7f;
    static constexpr int32_t kShakeAmplitude = 20;

    // Autoreleased; null without a world or without its frame. The variant is
    // drawn from the game's random source; the direction is not used.
    static dzTrapPojectileObstacle* create(
        const engine::Vec2& position, const engine::Vec2& direction, gbxWorld* world);
    // Frame of the variant ("TVL_Obstacle_01.png", 03 or 05) and its body
    // size (31 x 32, 62 x 32, 62 x 64).
    static const char* frameOf(int32_t variant);
    static engine::Vec2 bodySizeOf(int32_t variant);

    bool initObstacle(const engine::Vec2& position, gbxWorld* physicsWorld);

    // Falls with its body; on the first step on the ground it lands.
    void update(float dt) override;
    // True also wakes the body.
    void setActive(bool isActive) override;
    // Never: an obstacle only changes the arena's shape.
    bool overlaps(dzSpriteEntity* /*other*/) override { return false; }
    // Gives the covered cells back, then exits. The grid may not outlive the
    // node's destruction, so this happens here.
    void onExit() override;

    int32_t landed = 0;
    int32_t variant = 0;
    // Flat indices of the cells it made solid, with the values they had.
    std::vector<int32_t> coveredCells;
    std::vector<int32_t> previousValues;

protected:
    dzTrapPojectileObstacle() = default;

private:
    void land();
    void restoreCells();

    // The grid of the covered cells; set on landing.
    gbxGrid* coveredGrid = nullptr;
};
