/*
 * Implements a falling block that takes a random variant and gets a gravity body which collides
 * with the grid and sleeps until setActive(true). update waits for the first step the body is on
 * the ground, then calls land once, guarded by landed. land records the cells under the shrunk
 * body box with their old values, sets them to kCellValue, shakes the screen and releases the
 * body. onExit calls restoreCells, which puts back each covered cell still holding kCellValue.
 */
#include "game/traps/obstacles/dzTrapPojectileObstacle.h"

#include "engine/foundation/Log.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/entities/dzEntityWorld.h"
#include "game/arena/physics/gbxGrid.h"
#include "game/arena/physics/gbxMovableObject.h"
#include "game/arena/physics/gbxWorld.h"

#include <cmath>

namespace {

struct Variant {
    const char* frame;
    float width;
    float height;
};

// The table is indexed by variant and holds the frame name with the full body width and height.
constexpr Variant kVariantTable[dzTrapPojectileObstacle::kVariants] = {
    { "TVL_Obstacle_01.png", 31.0f, 32.0f },
    { "TVL_Obstacle_03.png", 62.0f, 32.0f },
    { "TVL_Obstacle_05.png", 62.0f, 64.0f },
};

const Variant& variantAt(int32_t variant)
{
    // Any variant outside 0..2 falls back to variant 0.
    return kVariantTable[variant >= 0 && variant < dzTrapPojectileObstacle::kVariants ? variant : 0];
}

} // namespace

const char* dzTrapPojectileObstacle::frameOf(int32_t variant)
{
    return variantAt(variant).frame;
}

engine::Vec2 dzTrapPojectileObstacle::bodySizeOf(int32_t variant)
{
    return engine::Vec2(variantAt(variant).width, variantAt(variant).height);
}

dzTrapPojectileObstacle* dzTrapPojectileObstacle::create(
    const engine::Vec2& position, const engine::Vec2& /*direction*/, gbxWorld* world)
{
    auto* obstacle = new dzTrapPojectileObstacle();
    if (!obstacle->initObstacle(position, world)) {
        delete obstacle;
        return nullptr;
    }
    obstacle->autorelease();
    return obstacle;
}

bool dzTrapPojectileObstacle::initObstacle(const engine::Vec2& position, gbxWorld* physicsWorld)
{
    // The variant is drawn before the world check, so the random source moves on even when init
    // fails.
    variant = dzArenaServices::get().random() % kVariants;
    if (!physicsWorld) {
        engine::logMessage("dzTrapPojectileObstacle: no physics world; no obstacle");
        return false;
    }
    const char* frame = frameOf(variant);
    if (!findFrame(frame) || !initWithFrameName(frame, physicsWorld)) {
        return false;
    }
    gbxMovableObject* block = physicsWorld->acquireBody();
    const engine::Vec2 size = bodySizeOf(variant);
    block->reset(size.x, size.y, 1.0f);
    // The body sleeps while held; setActive(true) wakes it when the dropper lets go.
    block->active = false;
    block->gravityEnabled = true;
    block->dampingEnabled = true;
    block->collidesWithGrid = true;
    setBody(block);
    setTag(kObstacleTag);
    setPosition(position);
    landed = 0;
    return true;
}

void dzTrapPojectileObstacle::setActive(bool isActive)
{
    if (isActive && body) {
        body->active = true;
    }
    dzTrapProjectile::setActive(isActive);
}

void dzTrapPojectileObstacle::update(float dt)
{
    dzTrapProjectile::update(dt);
    // Nothing happens once landed, without a body, before touching ground, or after removal.
    if (landed != 0 || !body || !body->onGround || removed) {
        return;
    }
    land();
}

void dzTrapPojectileObstacle::land()
{
    landed = 1;
    gbxGrid* grid = world ? world->grid : nullptr;
    // Without a usable grid, no cells are covered, but the shake and body release below still
    // happen.
    if (grid && grid->cellWidth > 0 && grid->cellHeight > 0) {
        coveredGrid = grid;
        // The box is shrunk by 5 per side. For variant 0 at centre (100, 80) with cells of 32 and
        // origin 0, x runs 89.5..110.5 (columns 2..3) and y 69..91 (row 2), so two cells are
        // covered.
        const engine::Vec2 half = body->box.halfSize - engine::Vec2(kCoverInset, kCoverInset);
        const engine::Vec2 low = body->box.centre - half;
        const engine::Vec2 high = body->box.centre + half;
        const auto column
            = [grid](float x) { return (static_cast<int32_t>(x) - grid->originX) / grid->cellWidth; };
        const auto row
            = [grid](float y) { return (static_cast<int32_t>(y) - grid->originY) / grid->cellHeight; };
        for (int32_t col = column(low.x); col <= column(high.x); ++col) {
            for (int32_t r = row(low.y); r <= row(high.y); ++r) {
                // Cells outside the grid are skipped.
                if (col < 0 || r < 0 || col >= grid->cols || r >= grid->rows) {
                    continue;
                }
                const int32_t index = r * grid->cols + col;
                // The old value and the index are pushed together, so entry i of each vector
                // describes the same cell.
                previousValues.push_back(grid->cells[static_cast<size_t>(index)]);
                coveredCells.push_back(index);
                grid->setCellValue(kCellValue, index);
            }
        }
    }
    // The shake needs both the entity world and its startShake callback.
    if (entityWorld && entityWorld->startShake) {
        entityWorld->startShake(kShakeSeconds, kShakeAmplitude);
    }
    releaseBody();
}

void dzTrapPojectileObstacle::restoreCells()
{
    if (coveredGrid) {
        for (size_t i = 0; i < coveredCells.size(); ++i) {
            const int32_t index = coveredCells[i];
            // A cell another trap changed since the landing keeps that change.
            if (coveredGrid->cells[static_cast<size_t>(index)] == kCellValue) {
                coveredGrid->setCellValue(previousValues[i], index);
            }
        }
    }
    // Clearing makes a second call, or a call with no landing, do nothing.
    coveredCells.clear();
    previousValues.clear();
    coveredGrid = nullptr;
}

void dzTrapPojectileObstacle::onExit()
{
    // The cells are restored before the base exit runs.
    restoreCells();
    dzTrapProjectile::onExit();
}
