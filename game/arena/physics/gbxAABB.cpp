/*
 * Overlap test and corner points of gbxAABB, each taken from the centre plus or minus the half
 * extents, with y growing upward.
 */
#include "game/arena/physics/gbxAABB.h"

#include <cmath>

using engine::Vec2;

bool gbxAABB::overlaps(const gbxAABB& a, const gbxAABB& b)
{
    const Vec2 reach = a.halfSize + b.halfSize;
    const Vec2 gap = b.centre - a.centre;
    return std::fabs(gap.x) <= reach.x && std::fabs(gap.y) <= reach.y;
}

Vec2 gbxAABB::topLeft() const
{
    // Top means larger y, so top-left adds halfSize.y and subtracts halfSize.x.
    return centre + Vec2(-halfSize.x, halfSize.y);
}

Vec2 gbxAABB::topRight() const
{
    return centre + halfSize;
}

Vec2 gbxAABB::bottomRight() const
{
    return centre + Vec2(halfSize.x, -halfSize.y);
}
