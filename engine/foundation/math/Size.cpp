/*
 * Defines the zero size, scaling of both dimensions, and approximate equality with a tolerance of
 * kFloatEpsilon on each dimension.
 */
#include "engine/foundation/math/Size.h"

#include "engine/foundation/math/MathBase.h"

#include <cmath>

namespace engine {

const Size Size::ZERO(0.0f, 0.0f);

Size Size::operator*(float s) const
{
    return Size(width * s, height * s);
}

bool Size::equals(const Size& s) const
{
    return std::fabs(width - s.width) < kFloatEpsilon && std::fabs(height - s.height) < kFloatEpsilon;
}

} // namespace engine
