#pragma once

#include "engine/foundation/math/Vec3.h"
#include "engine/foundation/math/Vec4.h"

namespace engine {

// A 4 x 4 matrix stored column-major: element (row r, column c) is m[c*4 + r] and
// the translation is in m[12], m[13], m[14]. Default construction gives the
// identity. Results named dst are written through the pointer, which must not be
// null; a dst may alias an operand.
class Mat4 {
public:
    float m[16];

    constexpr Mat4()
        : m { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 }
    {
    }
    // Elements given row by row (m11, m12, m13, m14, m21, ... m44).
    constexpr Mat4(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24,
        float m31, float m32, float m33, float m34, float m41, float m42, float m43, float m44)
        : m { m11, m21, m31, m41, m12, m22, m32, m42, m13, m23, m33, m43, m14, m24, m34, m44 }
    {
    }

    void set(const Mat4& other);
    void setIdentity();

    // A view matrix looking from eye at target with the given up direction.
    static void createLookAt(const Vec3& eye, const Vec3& target, const Vec3& up, Mat4* dst);
    // Field of view in degrees. When half of it is a multiple of a quarter turn
    // (0 or 180 degrees, say) dst is left unwritten.
    static void createPerspective(
        float fieldOfViewDegrees, float aspectRatio, float zNear, float zFar, Mat4* dst);
    static void createOrthographicOffCenter(
        float left, float right, float bottom, float top, float zNear, float zFar, Mat4* dst);
    // Angles in radians.
    static void createRotationX(float angle, Mat4* dst);
    static void createRotationY(float angle, Mat4* dst);
    static void createTranslation(float x, float y, float z, Mat4* dst);

    // Whether the matrix maps the x-y plane onto itself without mixing in z:
    // rows and columns 0 and 1 are free of z terms and the bottom row is
    // (0, 0, 0, 1). The z scale and z translation may be anything. Node
    // transforms without a 3-D rotation, and their products, are of this kind.
    bool isPlanarAffine() const
    {
        return m[2] == 0.0f && m[3] == 0.0f && m[6] == 0.0f && m[7] == 0.0f && m[8] == 0.0f && m[9] == 0.0f
            && m[11] == 0.0f && m[15] == 1.0f;
    }

    // dst = m1 x m2. When neither operand mixes z into x and y (node
    // transforms without a 3-D rotation) the product skips the terms that are
    // zero; the result is the same bit for bit for finite elements.
    static void multiply(const Mat4& m1, const Mat4& m2, Mat4* dst);
    // multiply() for two planar affine operands, without testing them.
    static void multiplyPlanarAffine(const Mat4& m1, const Mat4& m2, Mat4* dst)
    {
        const float* a = m1.m;
        const float* b = m2.m;
        // The sums of the full product with the terms left out that are
        // exactly zero; each still starts from 0, so for finite elements the
        // results are the same bit for bit (signed zeros included). Everything
        // is read before dst is written: dst may be m1 or m2.
        const float r0 = (0.0f + a[0] * b[0]) + a[4] * b[1];
        const float r1 = (0.0f + a[1] * b[0]) + a[5] * b[1];
        const float r4 = (0.0f + a[0] * b[4]) + a[4] * b[5];
        const float r5 = (0.0f + a[1] * b[4]) + a[5] * b[5];
        const float r10 = 0.0f + a[10] * b[10];
        const Vec3 t = planarAffineTranslation(m1, b + 12);
        *dst = Mat4(r0, r4, 0.0f, t.x, r1, r5, 0.0f, t.y, 0.0f, 0.0f, r10, t.z, 0.0f, 0.0f, 0.0f, 1.0f);
    }
    // The translation of multiplyPlanarAffine(m1, m2, dst) alone, given m2's
    // translation (x, y, z): what a move changes of a planar product.
    static Vec3 planarAffineTranslation(const Mat4& m1, const float* translation)
    {
        const float* a = m1.m;
        const float* t = translation;
        return Vec3(((0.0f + a[0] * t[0]) + a[4] * t[1]) + a[12],
            ((0.0f + a[1] * t[0]) + a[5] * t[1]) + a[13], (0.0f + a[10] * t[2]) + a[14]);
    }
    // dst = every element of m times the scalar.
    static void multiply(const Mat4& m, float scalar, Mat4* dst);
    // this = this x m.
    void multiply(const Mat4& m);
    Mat4 operator*(const Mat4& m) const;

    // this = this x translation(x, y, z).
    void translate(float x, float y, float z);

    // Inverts in place; a singular matrix (|det| <= 2e-37) is left unchanged and
    // false is returned.
    bool inverse();
    // An inverted copy; the unchanged copy when singular.
    Mat4 getInversed() const;

    // Point with w = 1 and no division: x' = m[0]x + m[4]y + m[8]z + m[12], and
    // likewise y' and z'.
    void transformPoint(const Vec3& p, Vec3* dst) const;
    void transformPoint(Vec3* p) const;
    // The full 4 x 4 product with w included.
    void transformVector(const Vec4& v, Vec4* dst) const;
    void transformVector(Vec4* v) const;

    static const Mat4 IDENTITY;
};

// The entries of a planar affine matrix (Mat4::isPlanarAffine) held apart, for
// moving many points: the terms that are zero are left out, which changes at
// most the sign of a zero.
struct PlanarAffine {
    float a, b, c, d, scaleZ, tx, ty, tz;

    static PlanarAffine of(const Mat4& matrix)
    {
        const float* m = matrix.m;
        return { m[0], m[1], m[4], m[5], m[10], m[12], m[13], m[14] };
    }
    Vec3 apply(const Vec3& v) const
    {
        return Vec3(a * v.x + c * v.y + tx, b * v.x + d * v.y + ty, scaleZ * v.z + tz);
    }
};

} // namespace engine
