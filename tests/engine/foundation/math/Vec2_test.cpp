/*
 * Exercises Vec2: its named constants, arithmetic in place and by value, equality within epsilon,
 * and normalisation including zero and underflowing lengths. It also covers construction from an
 * angle, rotation, interpolation and the test for where two lines cross. expectNear compares each
 * component within a tolerance, and a tolerance of 0 turns it into an exact check for results that
 * float arithmetic produces without rounding.
 */
#include "engine/foundation/math/Vec2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using engine::Vec2;

namespace {

// A quarter turn in radians, used with forAngle and rotateByAngle.
constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;

// The default tolerance of 1e-5 absorbs the rounding of sin, cos and sqrt; pass 0 where the result
// must be exact.
void expectNear(const Vec2& expected, const Vec2& actual, float tolerance = 1e-5f)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
}

} // namespace

TEST(Vec2, DefaultIsZeroAndConstantsHaveTheirValues)
{
    const Vec2 v;
    EXPECT_EQ(0.0f, v.x);
    EXPECT_EQ(0.0f, v.y);

    struct Case {
        const char* name;
        Vec2 actual;
        float x;
        float y;
    };
    const Case cases[] = {
        { "ZERO", Vec2::ZERO, 0, 0 },
        { "ONE", Vec2::ONE, 1, 1 },
        { "UNIT_X", Vec2::UNIT_X, 1, 0 },
        { "UNIT_Y", Vec2::UNIT_Y, 0, 1 },
        { "ANCHOR_MIDDLE", Vec2::ANCHOR_MIDDLE, 0.5f, 0.5f },
        { "ANCHOR_BOTTOM_LEFT", Vec2::ANCHOR_BOTTOM_LEFT, 0, 0 },
        { "ANCHOR_TOP_LEFT", Vec2::ANCHOR_TOP_LEFT, 0, 1 },
        { "ANCHOR_BOTTOM_RIGHT", Vec2::ANCHOR_BOTTOM_RIGHT, 1, 0 },
        { "ANCHOR_TOP_RIGHT", Vec2::ANCHOR_TOP_RIGHT, 1, 1 },
        { "ANCHOR_MIDDLE_RIGHT", Vec2::ANCHOR_MIDDLE_RIGHT, 1, 0.5f },
        { "ANCHOR_MIDDLE_LEFT", Vec2::ANCHOR_MIDDLE_LEFT, 0, 0.5f },
        { "ANCHOR_MIDDLE_TOP", Vec2::ANCHOR_MIDDLE_TOP, 0.5f, 1 },
        { "ANCHOR_MIDDLE_BOTTOM", Vec2::ANCHOR_MIDDLE_BOTTOM, 0.5f, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.x, c.actual.x);
        EXPECT_EQ(c.y, c.actual.y);
    }
}

TEST(Vec2, ArithmeticInPlaceAndByValue)
{
    // add, subtract and scale change v itself, so each step builds on the last: (1, 2) becomes (4,
    // 6), then (3, 5), then (6, 10).
    Vec2 v(1, 2);
    v.add(Vec2(3, 4));
    expectNear(Vec2(4, 6), v, 0);
    v.subtract(Vec2(1, 1));
    expectNear(Vec2(3, 5), v, 0);
    v.scale(2);
    expectNear(Vec2(6, 10), v, 0);
    v.set(-1, 7);
    expectNear(Vec2(-1, 7), v, 0);

    const Vec2 a(1, 2);
    const Vec2 b(10, 20);
    expectNear(Vec2(11, 22), a + b, 0);
    expectNear(Vec2(-9, -18), a - b, 0);
    expectNear(Vec2(2.5f, 5), a * 2.5f, 0);
    // The operators return new vectors and leave a unchanged.
    expectNear(Vec2(1, 2), a, 0);

    // 1 * 10 + 2 * 20 = 50.
    EXPECT_FLOAT_EQ(50.0f, a.dot(b));
    // A 3-4-5 triangle; the distance comes out the same in both directions.
    EXPECT_FLOAT_EQ(5.0f, Vec2(0, 0).getDistance(Vec2(3, -4)));
    EXPECT_FLOAT_EQ(5.0f, Vec2(3, -4).getDistance(Vec2(0, 0)));
}

TEST(Vec2, EqualsWithinFloatEpsilonOnly)
{
    // A difference of 1e-7 per component is tolerated in either sign, but 2e-7 is not, which
    // brackets FLT_EPSILON.
    EXPECT_TRUE(Vec2(0, 0).equals(Vec2(1e-7f, 1e-7f)));
    EXPECT_TRUE(Vec2(0, 0).equals(Vec2(-1e-7f, 1e-7f)));
    EXPECT_FALSE(Vec2(0, 0).equals(Vec2(2e-7f, 0)));
    EXPECT_FALSE(Vec2(0, 0).equals(Vec2(0, 2e-7f)));
    EXPECT_TRUE(Vec2(12.5f, -3).equals(Vec2(12.5f, -3)));
}

TEST(Vec2, NormalizeScalesToUnitLengthAndLeavesZeroAlone)
{
    Vec2 v(3, 4);
    v.normalize();
    // (3, 4) has length 5, so it becomes (0.6, 0.8).
    expectNear(Vec2(0.6f, 0.8f), v);

    Vec2 zero;
    // A zero vector stays zero rather than being divided by a zero length.
    zero.normalize();
    EXPECT_EQ(0.0f, zero.x);
    EXPECT_EQ(0.0f, zero.y);

    // Its squared length underflows to zero: left as it was, no division.
    Vec2 tiny(1e-30f, 0);
    tiny.normalize();
    EXPECT_EQ(1e-30f, tiny.x);

    Vec2 unit(0, -1);
    unit.normalize();
    EXPECT_EQ(0.0f, unit.x);
    EXPECT_EQ(-1.0f, unit.y);

    const Vec2 original(-8, 6);
    // getNormalized returns a scaled copy; the next check shows the original is untouched.
    expectNear(Vec2(-0.8f, 0.6f), original.getNormalized());
    expectNear(Vec2(-8, 6), original, 0);
}

TEST(Vec2, AnglesRotationAndInterpolation)
{
    expectNear(Vec2(1, 0), Vec2::forAngle(0));
    expectNear(Vec2(0, 1), Vec2::forAngle(kHalfPi));

    // (1 + 2i)(3 + 4i) = -5 + 10i
    expectNear(Vec2(-5, 10), Vec2(1, 2).rotate(Vec2(3, 4)), 0);

    // The point (1, 0) sits at offset (0, -1) from the pivot (1, 1). A counter-clockwise quarter
    // turn takes that offset to (1, 0), and adding the pivot back gives (2, 1).
    expectNear(Vec2(2, 1), Vec2(1, 0).rotateByAngle(Vec2(1, 1), kHalfPi));
    expectNear(Vec2(-1, 0), Vec2(1, 0).rotateByAngle(Vec2::ZERO, 2 * kHalfPi));

    const Vec2 from(0, 10);
    const Vec2 to(10, 30);
    expectNear(from, from.lerp(to, 0), 0);
    expectNear(to, from.lerp(to, 1), 0);
    expectNear(Vec2(5, 20), from.lerp(to, 0.5f), 0);
    // Alpha is not clamped, so 2 extrapolates: (0, 10) + 2 * (10, 20) = (20, 50).
    expectNear(Vec2(20, 50), from.lerp(to, 2), 0);
}

TEST(Vec2, LineIntersectionOfCrossingLines)
{
    struct Case {
        const char* name;
        Vec2 A, B, C, D;
        float s, t;
    };
    // s and t locate the hit point along AB and along CD. They are not limited to 0..1, because
    // the lines are treated as infinite.
    const Case cases[] = {
        { "diagonals", Vec2(0, 0), Vec2(2, 2), Vec2(0, 2), Vec2(2, 0), 0.5f, 0.5f },
        { "beyond both segments", Vec2(0, 0), Vec2(1, 0), Vec2(5, -1), Vec2(5, 1), 5.0f, 0.5f },
        { "behind the start", Vec2(0, 0), Vec2(0, 1), Vec2(-1, -2), Vec2(1, -2), -2.0f, 0.5f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Preset to 99 so that a value the call never wrote would show up.
        float s = 99;
        float t = 99;
        ASSERT_TRUE(Vec2::isLineIntersect(c.A, c.B, c.C, c.D, &s, &t));
        EXPECT_FLOAT_EQ(c.s, s);
        EXPECT_FLOAT_EQ(c.t, t);
        // Both parameters name the same hit point.
        expectNear(c.A + (c.B - c.A) * s, c.C + (c.D - c.C) * t);
    }

    // Both out-pointers may be null when only the yes/no answer is needed.
    EXPECT_TRUE(Vec2::isLineIntersect(Vec2(0, 0), Vec2(2, 2), Vec2(0, 2), Vec2(2, 0), nullptr, nullptr));
}

TEST(Vec2, LineIntersectionFailsWithoutWritingResults)
{
    struct Case {
        const char* name;
        Vec2 A, B, C, D;
    };
    // Parallel, collinear and zero-length segments have no single crossing point.
    const Case cases[] = {
        { "parallel", Vec2(0, 0), Vec2(1, 1), Vec2(0, 1), Vec2(1, 2) },
        { "collinear", Vec2(0, 0), Vec2(1, 0), Vec2(2, 0), Vec2(3, 0) },
        { "A equals B", Vec2(1, 1), Vec2(1, 1), Vec2(0, 2), Vec2(2, 0) },
        { "C equals D", Vec2(0, 0), Vec2(2, 2), Vec2(3, 1), Vec2(3, 1) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float s = 99;
        float t = 99;
        // On failure the call returns false and leaves s and t as they were.
        EXPECT_FALSE(Vec2::isLineIntersect(c.A, c.B, c.C, c.D, &s, &t));
        EXPECT_EQ(99.0f, s);
        EXPECT_EQ(99.0f, t);
    }
}

TEST(Vec2, GetNormalizedKeepsUnitAndVanishingVectors)
{
    struct Case {
        const char* name;
        Vec2 input;
        Vec2 expected;
    };
    // 1e-37 squared underflows to zero in float, so that vector is kept as it is. 3e-19 squared is
    // 9e-38, still a normal float, so that vector is scaled to unit length.
    const Case cases[] = {
        { "zero stays zero", Vec2(0, 0), Vec2(0, 0) },
        { "exactly unit", Vec2(0, -1), Vec2(0, -1) },
        { "length below 2e-37", Vec2(1e-37f, 0), Vec2(1e-37f, 0) },
        { "tiny but long enough", Vec2(3e-19f, 0), Vec2(1, 0) },
        { "ordinary", Vec2(0, 0.5f), Vec2(0, 1) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec2 result = c.input.getNormalized();
        EXPECT_FLOAT_EQ(result.x, c.expected.x);
        EXPECT_FLOAT_EQ(result.y, c.expected.y);
    }
}
