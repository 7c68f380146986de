#pragma once

#include <cfloat>
#include <cmath>

namespace engine {

// A 2-D point or vector in points (the arena is 960 x 640, origin bottom left).
// Plain copyable value; default construction gives (0, 0). Angles are radians.
class Vec2 {
public:
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float xx, float yy)
        : x(xx)
        , y(yy)
    {
    }

    void set(float xx, float yy)
    {
        x = xx;
        y = yy;
    }

    // In place.
    void add(const Vec2& v);
    void subtract(const Vec2& v);
    void scale(float s);

    // New values; the operands are unchanged.
    Vec2 operator+(const Vec2& v) const;
    Vec2 operator-(const Vec2& v) const;
    Vec2 operator*(float s) const;

    float dot(const Vec2& v) const;
    float getDistance(const Vec2& v) const;

    // Both coordinates differ by strictly less than FLT_EPSILON.
    bool equals(const Vec2& v) const
    {
        return std::fabs(x - v.x) < FLT_EPSILON && std::fabs(y - v.y) < FLT_EPSILON;
    }

    // Scales to unit length. A unit vector is left bit for bit; a vector of
    // (near) zero length is left unchanged.
    void normalize();
    Vec2 getNormalized() const;

    // (cos a, sin a).
    static Vec2 forAngle(float a);
    // Complex multiplication: (x*v.x - y*v.y, x*v.y + y*v.x).
    Vec2 rotate(const Vec2& v) const;
    // This point turned about the pivot by the angle a.
    Vec2 rotateByAngle(const Vec2& pivot, float a) const;
    // this*(1 - t) + v*t.
    Vec2 lerp(const Vec2& v, float t) const;

    // Intersection of the lines AB and CD (lines, not segments). Returns false when
    // A == B, C == D or the lines are parallel; S and T are then left unwritten.
    // Otherwise writes S (hit = A + S*(B - A)) and T (hit = C + T*(D - C)) when
    // they are not null and returns true.
    static bool isLineIntersect(
        const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D, float* S = nullptr, float* T = nullptr);

    static const Vec2 ZERO;
    static const Vec2 ONE;
    static const Vec2 UNIT_X;
    static const Vec2 UNIT_Y;
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
    static const Vec2 ANCHOR_TOP_LEFT;
    static const Vec2 ANCHOR_BOTTOM_RIGHT;
    static const Vec2 ANCHOR_TOP_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_LEFT;
    static const Vec2 ANCHOR_MIDDLE_TOP;
    static const Vec2 ANCHOR_MIDDLE_BOTTOM;
};

} // namespace engine
