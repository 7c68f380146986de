/*
 * Static dot, cross and subtract, plus in-place normalisation that uses the same unitLengthFactor
 * rule as Vec2.
 */
#include "engine/foundation/math/Vec3.h"

#include "engine/foundation/math/MathBase.h"

namespace engine {

float Vec3::dot(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

void Vec3::cross(const Vec3& a, const Vec3& b, Vec3* dst)
{
    // Every component goes into a local before dst is written, which is what lets dst alias a or
    // b.
    const float x = a.y * b.z - a.z * b.y;
    const float y = a.z * b.x - a.x * b.z;
    const float z = a.x * b.y - a.y * b.x;
    *dst = Vec3(x, y, z);
}

void Vec3::subtract(const Vec3& a, const Vec3& b, Vec3* dst)
{
    *dst = Vec3(a.x - b.x, a.y - b.y, a.z - b.z);
}

void Vec3::normalize()
{
    const float factor = unitLengthFactor(x * x + y * y + z * z);
    x *= factor;
    y *= factor;
    z *= factor;
}

} // namespace engine
