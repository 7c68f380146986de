#pragma once

#include "engine/foundation/math/Vec2.h"

// An axis-aligned box in arena points: a centre and the half extents on each
// axis. Plain copyable value; default construction gives a zero box at (0, 0).
struct gbxAABB {
    engine::Vec2 centre;
    engine::Vec2 halfSize;

    // True when the boxes overlap or touch: on each axis the centres lie no
    // further apart than the sum of the half extents.
    static bool overlaps(const gbxAABB& a, const gbxAABB& b);

    engine::Vec2 topLeft() const;
    engine::Vec2 topRight() const;
    engine::Vec2 bottomRight() const;
    engine::Vec2 getHalfSize() const { return halfSize; }
};
