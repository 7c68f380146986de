/*
 * Checks Vec3's static dot, cross and subtract, which write through an output pointer, and its
 * in-place normalize. The cases include a cross product written over one of its own operands and a
 * zero vector that normalize leaves at zero.
 */
#include "engine/foundation/math/Vec3.h"

#include <gtest/gtest.h>

using engine::Vec3;

TEST(Vec3, DotCrossSubtractAndNormalize)
{
    const Vec3 zero;
    EXPECT_EQ(0.0f, zero.x + zero.y + zero.z);

    // 1 * 4 + 2 * 5 + 3 * 6 = 32.
    EXPECT_EQ(32.0f, Vec3::dot(Vec3(1, 2, 3), Vec3(4, 5, 6)));

    Vec3 result;
    Vec3::cross(Vec3(1, 0, 0), Vec3(0, 1, 0), &result);
    EXPECT_EQ(0.0f, result.x);
    EXPECT_EQ(0.0f, result.y);
    EXPECT_EQ(1.0f, result.z);

    // (1, 2, 3) x (4, 5, 6) = (-3, 6, -3), written over an operand.
    Vec3 a(1, 2, 3);
    Vec3::cross(a, Vec3(4, 5, 6), &a);
    EXPECT_EQ(-3.0f, a.x);
    EXPECT_EQ(6.0f, a.y);
    EXPECT_EQ(-3.0f, a.z);

    Vec3::subtract(Vec3(5, 5, 5), Vec3(1, 2, 3), &result);
    EXPECT_EQ(4.0f, result.x);
    EXPECT_EQ(3.0f, result.y);
    EXPECT_EQ(2.0f, result.z);

    Vec3 v(0, 3, 4);
    v.normalize();
    EXPECT_FLOAT_EQ(0.6f, v.y);
    EXPECT_FLOAT_EQ(0.8f, v.z);

    Vec3 still;
    still.normalize();
    EXPECT_EQ(0.0f, still.x + still.y + still.z);
}
