#pragma once

#include <cfloat>
#include <climits>
#include <cmath>

namespace engine {

// Two floats are equal when they differ by strictly less than this.
constexpr float kFloatEpsilon = FLT_EPSILON;
// Lengths and determinants at or below this are treated as zero.
constexpr float kMathTolerance = 2e-37f;
// Degrees to radians, as a float.
constexpr float kDegreesToRadians = 0.017453292f;
// A quarter turn in radians, as a float.
constexpr float kQuarterTurn = 1.5707964f;

// The factor that scales a vector of the given squared length to unit length: 1
// for a unit vector (left bit for bit) and for one of (near) zero length (left
// unchanged).
inline float unitLengthFactor(float lengthSquared)
{
    if (lengthSquared == 1.0f) {
        return 1.0f;
    }
    const float length = std::sqrt(lengthSquared);
    return length < kMathTolerance ? 1.0f : 1.0f / length;
}

// Truncates toward zero; NaN gives 0 and values beyond the int range saturate
// (a plain cast of those is undefined).
inline int truncateToInt(double v)
{
    if (std::isnan(v)) {
        return 0;
    }
    if (v <= static_cast<double>(INT_MIN)) {
        return INT_MIN;
    }
    if (v >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    return static_cast<int>(v);
}

// Single-precision helpers for game code: each goes through the double-precision
// routine and rounds the result to float, so results match on every platform.
inline float ceilf(float x)
{
    return static_cast<float>(std::ceil(static_cast<double>(x)));
}

inline float atan2f(float y, float x)
{
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}

inline float sqrtf(float x)
{
    return static_cast<float>(std::sqrt(static_cast<double>(x)));
}

inline float powf(float base, float exponent)
{
    return static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(exponent)));
}

} // namespace engine
