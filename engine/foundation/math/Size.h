#pragma once

#include "engine/foundation/math/Vec2.h"

namespace engine {

// A width and a height in points; same layout as Vec2. A negative size is kept
// as given. Default construction gives (0, 0).
class Size {
public:
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h)
        : width(w)
        , height(h)
    {
    }

    void setSize(float w, float h)
    {
        width = w;
        height = h;
    }

    // (width*s, height*s).
    Size operator*(float s) const;

    // Both dimensions differ by strictly less than FLT_EPSILON.
    bool equals(const Size& s) const;

    // x = width, y = height.
    operator Vec2() const { return Vec2(width, height); }

    static const Size ZERO;
};

} // namespace engine
