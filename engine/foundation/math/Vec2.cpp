/*
 * Defines Vec2's named constants and its arithmetic. The value-returning operators copy this
 * vector and apply the in-place add, subtract or scale to the copy. Normalising, rotation,
 * interpolation and the line test are built on those operators.
 */
#include "engine/foundation/math/Vec2.h"

#include "engine/foundation/math/MathBase.h"

#include <cmath>

namespace engine {

const Vec2 Vec2::ZERO(0.0f, 0.0f);
const Vec2 Vec2::ONE(1.0f, 1.0f);
const Vec2 Vec2::UNIT_X(1.0f, 0.0f);
const Vec2 Vec2::UNIT_Y(0.0f, 1.0f);
const Vec2 Vec2::ANCHOR_MIDDLE(0.5f, 0.5f);
const Vec2 Vec2::ANCHOR_BOTTOM_LEFT(0.0f, 0.0f);
const Vec2 Vec2::ANCHOR_TOP_LEFT(0.0f, 1.0f);
const Vec2 Vec2::ANCHOR_BOTTOM_RIGHT(1.0f, 0.0f);
const Vec2 Vec2::ANCHOR_TOP_RIGHT(1.0f, 1.0f);
const Vec2 Vec2::ANCHOR_MIDDLE_RIGHT(1.0f, 0.5f);
const Vec2 Vec2::ANCHOR_MIDDLE_LEFT(0.0f, 0.5f);
const Vec2 Vec2::ANCHOR_MIDDLE_TOP(0.5f, 1.0f);
const Vec2 Vec2::ANCHOR_MIDDLE_BOTTOM(0.5f, 0.0f);

void Vec2::add(const Vec2& v)
{
    x += v.x;
    y += v.y;
}

void Vec2::subtract(const Vec2& v)
{
    x -= v.x;
    y -= v.y;
}

void Vec2::scale(float s)
{
    x *= s;
    y *= s;
}

Vec2 Vec2::operator+(const Vec2& v) const
{
    Vec2 result(*this);
    result.add(v);
    return result;
}

Vec2 Vec2::operator-(const Vec2& v) const
{
    Vec2 result(*this);
    result.subtract(v);
    return result;
}

Vec2 Vec2::operator*(float s) const
{
    Vec2 result(*this);
    result.scale(s);
    return result;
}

float Vec2::dot(const Vec2& v) const
{
    return x * v.x + y * v.y;
}

float Vec2::getDistance(const Vec2& v) const
{
    float dx = x - v.x;
    float dy = y - v.y;
    return std::sqrt(dx * dx + dy * dy);
}

void Vec2::normalize()
{
    // Example: (3,4) has squared length 25, so the factor is 0.2 and the result is (0.6,0.8).
    scale(unitLengthFactor(x * x + y * y));
}

Vec2 Vec2::getNormalized() const
{
    Vec2 result(*this);
    result.normalize();
    return result;
}

Vec2 Vec2::forAngle(float a)
{
    return Vec2(std::cos(a), std::sin(a));
}

Vec2 Vec2::rotate(const Vec2& v) const
{
    return Vec2(x * v.x - y * v.y, x * v.y + y * v.x);
}

Vec2 Vec2::rotateByAngle(const Vec2& pivot, float a) const
{
    // Moves the pivot to the origin, turns by the unit vector (cos a, sin a), then moves back. For
    // example, (1,0) turned about (0,0) by kQuarterTurn gives about (0,1).
    return pivot + (*this - pivot).rotate(forAngle(a));
}

Vec2 Vec2::lerp(const Vec2& v, float t) const
{
    return *this * (1.0f - t) + v * t;
}

bool Vec2::isLineIntersect(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D, float* S, float* T)
{
    // Coordinates are compared exactly, so only identical points count as a degenerate line.
    if ((A.x == B.x && A.y == B.y) || (C.x == D.x && C.y == D.y)) {
        return false;
    }
    // The cross product of the two directions, which is zero for parallel or coincident lines.
    // Example: A(0,0) B(2,0) C(1,-1) D(1,1) give 4, then S = 0.5 and T = 0.5, and both meet at
    // (1,0).
    const float denom = (B.x - A.x) * (D.y - C.y) - (B.y - A.y) * (D.x - C.x);
    if (denom == 0.0f) {
        return false;
    }
    if (S) {
        *S = ((A.y - C.y) * (D.x - C.x) - (A.x - C.x) * (D.y - C.y)) / denom;
    }
    if (T) {
        *T = ((A.y - C.y) * (B.x - A.x) - (A.x - C.x) * (B.y - A.y)) / denom;
    }
    return true;
}

} // namespace engine
