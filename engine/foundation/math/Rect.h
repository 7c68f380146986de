#pragma once

#include "engine/foundation/math/Size.h"
#include "engine/foundation/math/Vec2.h"

namespace engine {

// An axis-aligned rectangle in points: origin is the lower-left corner. A negative
// size is not normalised. Default construction gives all zeros.
class Rect {
public:
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height)
        : origin(x, y)
        , size(width, height)
    {
    }

    void setRect(float x, float y, float width, float height);

    float getMinX() const { return origin.x; }
    float getMinY() const { return origin.y; }
    float getMaxX() const { return origin.x + size.width; }
    float getMaxY() const { return origin.y + size.height; }

    // All four edges count as inside.
    bool containsPoint(const Vec2& p) const;
    // Vec2::equals on the origins and Size::equals on the sizes.
    bool equals(const Rect& r) const;
    // The smallest rectangle holding both (of non-negative sizes); an empty one still counts by its origin.
    Rect unionWithRect(const Rect& r) const;

    static const Rect ZERO;
};

} // namespace engine
