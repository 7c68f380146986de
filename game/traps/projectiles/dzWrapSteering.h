#pragma once

#include "engine/foundation/math/Vec2.h"

#include <cstdint>

class gbxWorld;

// Steering helpers of the flying trap objects (bees, pigeons) across the
// arena's horizontal wrap.
namespace dzWrapSteering {

// The unit direction from position to whichever of target, right (its copy
// one arena to the right) and left (one to the left) is nearest; the target
// wins ties, then the right copy.
engine::Vec2 towards(const engine::Vec2& position, const engine::Vec2& target, const engine::Vec2& right,
    const engine::Vec2& left);
// The same with the copies 960 points either side of the target.
engine::Vec2 towards(const engine::Vec2& position, const engine::Vec2& target);
// normalised(heading + (desired - heading) x share).
engine::Vec2 turn(const engine::Vec2& heading, const engine::Vec2& desired, float share);
// Centre of the cell of the world's grid; without a grid, of the arena's
// 30 x 20 cells of 32 points.
engine::Vec2 cellCentre(const gbxWorld* world, int32_t cell);

} // namespace dzWrapSteering
