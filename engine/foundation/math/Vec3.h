#pragma once

namespace engine {

// A 3-D vector. Default construction gives (0, 0, 0).
class Vec3 {
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float xx, float yy, float zz)
        : x(xx)
        , y(yy)
        , z(zz)
    {
    }

    static float dot(const Vec3& a, const Vec3& b);
    // dst = a x b; dst may be a or b.
    static void cross(const Vec3& a, const Vec3& b, Vec3* dst);
    // dst = a - b; dst may be a or b.
    static void subtract(const Vec3& a, const Vec3& b, Vec3* dst);

    // Scales to unit length with the rule of Vec2::normalize.
    void normalize();
};

} // namespace engine
