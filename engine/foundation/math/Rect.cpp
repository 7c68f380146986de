/*
 * Out-of-line members of Rect. They cover the inclusive point test, approximate equality built
 * from Vec2::equals and Size::equals, and the bounding union, all read through the min/max edge
 * getters.
 */
#include "engine/foundation/math/Rect.h"

#include <algorithm>

namespace engine {

const Rect Rect::ZERO(0.0f, 0.0f, 0.0f, 0.0f);

void Rect::setRect(float x, float y, float width, float height)
{
    origin.set(x, y);
    size.setSize(width, height);
}

bool Rect::containsPoint(const Vec2& p) const
{
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
}

bool Rect::equals(const Rect& r) const
{
    return origin.equals(r.origin) && size.equals(r.size);
}

Rect Rect::unionWithRect(const Rect& r) const
{
    const float minX = std::min(getMinX(), r.getMinX());
    const float minY = std::min(getMinY(), r.getMinY());
    // Example: (0,0,2,2) with (1,1,3,3) gives mins (0,0) and maxes (4,4), so the result is
    // (0,0,4,4).
    return Rect(minX, minY, std::max(getMaxX(), r.getMaxX()) - minX, std::max(getMaxY(), r.getMaxY()) - minY);
}

} // namespace engine
