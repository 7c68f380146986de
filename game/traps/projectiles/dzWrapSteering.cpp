/*
 * Stateless wrap-aware steering maths. towards picks the nearest of a target and its copies one
 * arena width to either side. turn blends a heading a share of the way towards a desired
 * direction. cellCentre finds a cell's centre with the world's grid or a fixed fallback layout.
 */
#include "game/traps/projectiles/dzWrapSteering.h"

#include "game/arena/entities/dzSpriteEntity.h"
#include "game/arena/physics/gbxGrid.h"
#include "game/arena/physics/gbxWorld.h"

namespace dzWrapSteering {

namespace {

constexpr int32_t kArenaColumns = 30;
constexpr float kArenaCell = 32.0f;

} // namespace

engine::Vec2 towards(const engine::Vec2& position, const engine::Vec2& target, const engine::Vec2& right,
    const engine::Vec2& left)
{
    const float direct = target.getDistance(position);
    // The comparisons are strict and the right copy is tested first. Example: from x 900 to a
    // target at x 60, the right copy at 1020 is 120 away against 840, so the path crosses the
    // right edge.
    if (direct > right.getDistance(position)) {
        return (right - position).getNormalized();
    }
    if (direct > left.getDistance(position)) {
        return (left - position).getNormalized();
    }
    return (target - position).getNormalized();
}

engine::Vec2 towards(const engine::Vec2& position, const engine::Vec2& target)
{
    const engine::Vec2 wrap(dzSpriteEntity::kArenaWidth, 0.0f);
    return towards(position, target, target + wrap, target - wrap);
}

engine::Vec2 turn(const engine::Vec2& heading, const engine::Vec2& desired, float share)
{
    return (heading + (desired - heading) * share).getNormalized();
}

engine::Vec2 cellCentre(const gbxWorld* world, int32_t cell)
{
    if (world && world->grid) {
        return world->grid->getCellCenter(cell);
    }
    // Row-major fallback layout of 30 columns of 32 points. Example: cell 31 is column 1, row 1,
    // with its centre at (48, 48).
    return engine::Vec2((static_cast<float>(cell % kArenaColumns) + 0.5f) * kArenaCell,
        (static_cast<float>(cell / kArenaColumns) + 0.5f) * kArenaCell);
}

} // namespace dzWrapSteering
