/*
 * Checks Mat4 from end to end. It covers identity and row-by-row construction into column-major
 * storage, and products, including aliasing and a planar short path compared bit for bit. It also
 * covers translation, rotations, point and vector transforms, inversion, and the perspective,
 * orthographic and look-at builders. Many outputs are pre-filled with a marker value, so each
 * check can see whether a builder wrote every element or none.
 */
#include "engine/foundation/math/Mat4.h"

#include "tests/support/MatrixReference.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>

using engine::Mat4;
using engine::Vec3;
using engine::Vec4;

namespace {

constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;

void expectMatNear(const Mat4& expected, const Mat4& actual, float tolerance = 1e-5f)
{
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(expected.m[i], actual.m[i], tolerance);
    }
}

void expectMatEq(const Mat4& expected, const Mat4& actual)
{
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected.m[i], actual.m[i]);
    }
}

Mat4 filled(float value)
{
    Mat4 result;
    for (float& element : result.m) {
        element = value;
    }
    return result;
}

Vec3 applied(const Mat4& m, const Vec3& p)
{
    Vec3 out;
    m.transformPoint(p, &out);
    return out;
}

void expectVec3Near(const Vec3& expected, const Vec3& actual, float tolerance = 1e-5f)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// Compares bit patterns, so 0 against -0 counts as a difference, which EXPECT_EQ on floats would
// miss.
void expectSameBits(const Mat4& expected, const Mat4& actual)
{
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(std::bit_cast<uint32_t>(expected.m[i]), std::bit_cast<uint32_t>(actual.m[i]))
            << "m[" << i << "]: " << expected.m[i] << " != " << actual.m[i];
    }
}

// Rows (1 2 3 4), (5 6 7 8), (9 10 11 12), (13 14 15 16).
const Mat4 kCounting(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);

} // namespace

TEST(Mat4, ConstructionIsIdentityOrRowByRowIntoColumnMajor)
{
    const Mat4 identity;
    for (int i = 0; i < 16; ++i) {
        // Indices 0, 5, 10 and 15 are the diagonal.
        EXPECT_EQ(i % 5 == 0 ? 1.0f : 0.0f, identity.m[i]) << i;
    }
    expectMatEq(identity, Mat4::IDENTITY);

    // Element (row r, column c) lives at m[c*4 + r].
    EXPECT_EQ(1.0f, kCounting.m[0]);
    EXPECT_EQ(5.0f, kCounting.m[1]);
    EXPECT_EQ(2.0f, kCounting.m[4]);
    EXPECT_EQ(4.0f, kCounting.m[12]);
    EXPECT_EQ(13.0f, kCounting.m[3]);

    Mat4 copy;
    copy.set(kCounting);
    expectMatEq(kCounting, copy);
    copy.setIdentity();
    expectMatEq(Mat4::IDENTITY, copy);
}

TEST(Mat4, MultiplyFormsTheMatrixProduct)
{
    // The first row (1 2 3 4) against b's columns gives 1*2+3*1 = 5, 2*3 = 6, 3, and 1+4 = 5.
    const Mat4 b(2, 0, 0, 1, 0, 3, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1);
    // kCounting x b, worked out by hand.
    const Mat4 expected(5, 6, 3, 5, 17, 18, 7, 13, 29, 30, 11, 21, 41, 42, 15, 29);

    // Pre-filled with -1 so any element multiply fails to write would show.
    Mat4 dst = filled(-1);
    Mat4::multiply(kCounting, b, &dst);
    expectMatEq(expected, dst);
    expectMatEq(expected, kCounting * b);

    Mat4 inPlace = kCounting;
    inPlace.multiply(b);
    expectMatEq(expected, inPlace);

    // dst may be either operand.
    Mat4 left = kCounting;
    // dst aliases the left operand here and the right one below; both must give the true product.
    Mat4::multiply(left, b, &left);
    expectMatEq(expected, left);
    Mat4 right = b;
    Mat4::multiply(kCounting, right, &right);
    expectMatEq(expected, right);

    Mat4 scaled;
    Mat4::multiply(kCounting, 0.5f, &scaled);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(kCounting.m[i] * 0.5f, scaled.m[i]);
    }
}

// Products of matrices that keep x and y apart from z take a short path; it
// must give the bits of the full product, signed zeros included.
TEST(Mat4, PlanarProductsHaveTheBitsOfTheFullProduct)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(-500.0f, 500.0f);
    // Only the xy block (m[0], m[1], m[4], m[5]), the z scale m[10] and the translation m[12..14]
    // are set, and the rest keep the identity's values, so x and y never mix with z. withZeros
    // puts +0 and -0 in some slots so that the sign of zero results is tested.
    const auto planar = [&](bool withZeros) {
        Mat4 m;
        m.m[0] = withZeros ? 0.0f : value(random);
        m.m[1] = value(random);
        m.m[4] = withZeros ? -0.0f : value(random);
        m.m[5] = value(random);
        m.m[10] = value(random);
        m.m[12] = value(random);
        m.m[13] = withZeros ? -0.0f : value(random);
        m.m[14] = value(random);
        return m;
    };
    // Every fifth a and every seventh b carry the zeros.
    for (int i = 0; i < 200; ++i) {
        const Mat4 a = planar(i % 5 == 0);
        const Mat4 b = planar(i % 7 == 0);
        SCOPED_TRACE(i);
        expectSameBits(tvtest::referenceProduct(a, b), a * b);
    }
    // A rotation about X mixes in z: the full product is taken.
    Mat4 turned;
    // createRotationX fills m[6] and m[9], so kCounting * turned cannot take the planar path.
    Mat4::createRotationX(0.4f, &turned);
    expectSameBits(tvtest::referenceProduct(kCounting, turned), kCounting * turned);
    const Mat4 flat = planar(false);
    expectSameBits(tvtest::referenceProduct(turned, flat), turned * flat);
}

TEST(Mat4, TranslatePostMultiplies)
{
    Mat4 m;
    Mat4::createRotationY(kHalfPi, &m);
    m.translate(1, 2, 3);
    // The translation is rotated: the point is moved first, then turned.
    Mat4 rotation;
    Mat4::createRotationY(kHalfPi, &rotation);
    Mat4 translation;
    Mat4::createTranslation(1, 2, 3, &translation);
    expectMatNear(rotation * translation, m);
    // The rotation sends (1, 2, 3) to (3, 2, -1).
    expectVec3Near(Vec3(3, 2, -1), applied(m, Vec3(0, 0, 0)));
}

TEST(Mat4, RotationsAndTranslationMovePoints)
{
    // Pre-filled with 7, so the exact check shows createTranslation overwrote every element.
    Mat4 m = filled(7);
    Mat4::createTranslation(1, 2, 3, &m);
    expectVec3Near(Vec3(11, 22, 33), applied(m, Vec3(10, 20, 30)), 0);

    Mat4::createRotationX(kHalfPi, &m);
    expectVec3Near(Vec3(0, 0, 1), applied(m, Vec3(0, 1, 0)));
    EXPECT_FLOAT_EQ(std::sin(kHalfPi), m.m[6]);
    EXPECT_FLOAT_EQ(-std::sin(kHalfPi), m.m[9]);

    Mat4::createRotationY(kHalfPi, &m);
    expectVec3Near(Vec3(0, 0, -1), applied(m, Vec3(1, 0, 0)));
    EXPECT_FLOAT_EQ(-std::sin(kHalfPi), m.m[2]);
    EXPECT_FLOAT_EQ(std::sin(kHalfPi), m.m[8]);
}

TEST(Mat4, TransformPointIgnoresTheBottomRowAndTransformVectorUsesW)
{
    Vec3 p(1, 1, 1);
    // The point is taken with w = 1, so (1, 1, 1) becomes (10, 26, 42).
    kCounting.transformPoint(&p);
    // Rows 0..2 of kCounting summed, plus their translation column.
    expectVec3Near(Vec3(1 + 2 + 3 + 4, 5 + 6 + 7 + 8, 9 + 10 + 11 + 12), p, 0);

    Vec4 v(1, 0, 2, 0.5f);
    Vec4 out;
    // All four rows are used: x = 1*1 + 3*2 + 4*0.5 = 9.
    kCounting.transformVector(v, &out);
    EXPECT_EQ(1 + 6 + 2.0f, out.x);
    EXPECT_EQ(5 + 14 + 4.0f, out.y);
    EXPECT_EQ(9 + 22 + 6.0f, out.z);
    EXPECT_EQ(13 + 30 + 8.0f, out.w);

    kCounting.transformVector(&v);
    EXPECT_EQ(out.w, v.w);
    EXPECT_EQ(out.x, v.x);
}

TEST(Mat4, InverseUndoesTheMatrix)
{
    Mat4 m;
    Mat4::createRotationX(0.3f, &m);
    m.translate(5, -2, 7);
    Mat4 scale(2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1);
    m.multiply(scale);

    Mat4 inverse = m;
    // inverse() reports success and replaces the matrix in place; getInversed must give the same
    // values exactly.
    ASSERT_TRUE(inverse.inverse());
    expectMatNear(Mat4::IDENTITY, m * inverse);
    expectMatNear(Mat4::IDENTITY, inverse * m);
    expectMatNear(inverse, m.getInversed(), 0);

    Mat4 translation;
    Mat4::createTranslation(3, 4, 5, &translation);
    Mat4 expected;
    Mat4::createTranslation(-3, -4, -5, &expected);
    expectMatNear(expected, translation.getInversed());
}

TEST(Mat4, SingularMatrixIsLeftUnchanged)
{
    // Each row of kCounting differs from the one before by (4, 4, 4, 4), so the matrix is
    // singular. inverse() returns false, and both forms leave it as it was.
    Mat4 singular = kCounting;
    EXPECT_FALSE(singular.inverse());
    expectMatEq(kCounting, singular);
    expectMatEq(kCounting, kCounting.getInversed());

    Mat4 flat;
    // A zero z scale makes the identity singular.
    flat.m[10] = 0;
    EXPECT_FALSE(flat.inverse());
}

TEST(Mat4, PerspectiveProjection)
{
    Mat4 m = filled(9);
    // Field of view 90 degrees, aspect 2, near 1, far 3: m[0] = 1/2, m[10] = (3+1)/(1-3) = -2 and
    // m[14] = 2*3*1/(1-3) = -3.
    Mat4::createPerspective(90, 2, 1, 3, &m);
    // tan(45 degrees) = 1, k = 1/2.
    Mat4 expected = filled(0);
    expected.m[0] = 0.5f;
    expected.m[5] = 1;
    expected.m[10] = -2;
    expected.m[11] = -1;
    expected.m[14] = -3;
    expectMatNear(expected, m);
}

TEST(Mat4, PerspectiveAtAQuarterTurnLeavesDstUnwritten)
{
    // These give half-angles of 0, 90 and 180 degrees, where the tangent is zero or unbounded; the
    // builder must leave the 9s untouched.
    for (float fieldOfView : { 0.0f, 180.0f, 360.0f }) {
        SCOPED_TRACE(fieldOfView);
        Mat4 m = filled(9);
        Mat4::createPerspective(fieldOfView, 1.5f, 1, 100, &m);
        expectMatEq(filled(9), m);
    }
}

TEST(Mat4, OrthographicMapsTheBoxOntoClipSpace)
{
    Mat4 m = filled(9);
    // The box x 0..960, y 0..640, z -1024..1024 maps onto -1..1. Its center (480, 320) lands on 0,
    // and z = 1024 maps to -1.
    Mat4::createOrthographicOffCenter(0, 960, 0, 640, -1024, 1024, &m);
    EXPECT_EQ(0.0f, m.m[1]);
    EXPECT_EQ(0.0f, m.m[3]);
    EXPECT_EQ(1.0f, m.m[15]);
    expectVec3Near(Vec3(-1, -1, 0), applied(m, Vec3(0, 0, 0)));
    expectVec3Near(Vec3(1, 1, 0), applied(m, Vec3(960, 640, 0)));
    expectVec3Near(Vec3(0, 0, -1), applied(m, Vec3(480, 320, 1024)));
    expectVec3Near(Vec3(0, 0, 1), applied(m, Vec3(480, 320, -1024)));
}

TEST(Mat4, LookAtMovesTheEyeToTheOrigin)
{
    Mat4 m = filled(9);
    // Looking down -z from (0, 0, 10) leaves the axes as they are, so only a -10 translation in z
    // remains.
    Mat4::createLookAt(Vec3(0, 0, 10), Vec3(0, 0, 0), Vec3(0, 1, 0), &m);
    Mat4 expected;
    expected.m[14] = -10;
    expectMatNear(expected, m);

    // A sideways eye: the target ends up straight ahead (negative z).
    Mat4::createLookAt(Vec3(5, 2, 0), Vec3(0, 2, 0), Vec3(0, 3, 0), &m);
    // The eye maps to the origin. The up vector (0, 3, 0) is not unit length, yet the point one
    // unit above the eye still lands at (0, 1, 0).
    expectVec3Near(Vec3(0, 0, 0), applied(m, Vec3(5, 2, 0)));
    expectVec3Near(Vec3(0, 0, -5), applied(m, Vec3(0, 2, 0)));
    expectVec3Near(Vec3(0, 1, 0), applied(m, Vec3(5, 3, 0)));
    // The bottom row stays (0, 0, 0, 1).
    EXPECT_EQ(0.0f, m.m[3]);
    EXPECT_EQ(1.0f, m.m[15]);
}
