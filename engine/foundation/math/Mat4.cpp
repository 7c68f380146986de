/*
 * Column-major 4 x 4 matrix arithmetic: builders that overwrite dst with view, projection,
 * rotation and translation matrices; a general and a planar product; in-place inversion through
 * the adjugate; and point and vector transforms. Builders that set only a few elements start from
 * the identity or a zeroed array, so every other element is defined. multiply sends planar affine
 * pairs to multiplyPlanarAffine and computes the rest into a temporary array. translate and
 * multiply(mat) run through that path, so they may write into their own operand.
 */
#include "engine/foundation/math/Mat4.h"

#include "engine/foundation/math/MathBase.h"

#include <cmath>
#include <cstring>

namespace engine {

// The default constructor already gives the identity; setIdentity copies this object.
const Mat4 Mat4::IDENTITY;

void Mat4::set(const Mat4& other)
{
    std::memcpy(m, other.m, sizeof(m));
}

void Mat4::setIdentity()
{
    set(IDENTITY);
}

void Mat4::createLookAt(const Vec3& eye, const Vec3& target, const Vec3& up, Mat4* dst)
{
    Vec3 upAxis = up;
    upAxis.normalize();

    Vec3 zAxis;
    // zAxis points from target back to eye, so the view looks along -z.
    Vec3::subtract(eye, target, &zAxis);
    zAxis.normalize();

    Vec3 xAxis;
    Vec3::cross(upAxis, zAxis, &xAxis);
    xAxis.normalize();

    Vec3 yAxis;
    // y is recomputed from z and x instead of taken from up, which keeps the three axes orthogonal
    // even when up is not perpendicular to the view direction.
    Vec3::cross(zAxis, xAxis, &yAxis);
    yAxis.normalize();

    float* out = dst->m;
    // The axes are stored as the rows of the rotation part, which transposes, and so inverts, the
    // camera's orientation.
    out[0] = xAxis.x;
    out[1] = yAxis.x;
    out[2] = zAxis.x;
    out[3] = 0.0f;
    out[4] = xAxis.y;
    out[5] = yAxis.y;
    out[6] = zAxis.y;
    out[7] = 0.0f;
    out[8] = xAxis.z;
    out[9] = yAxis.z;
    out[10] = zAxis.z;
    out[11] = 0.0f;
    // The translation is minus eye expressed in the camera axes, so eye itself maps to the origin.
    out[12] = -Vec3::dot(xAxis, eye);
    out[13] = -Vec3::dot(yAxis, eye);
    out[14] = -Vec3::dot(zAxis, eye);
    out[15] = 1.0f;
}

void Mat4::createPerspective(float fieldOfViewDegrees, float aspectRatio, float zNear, float zFar, Mat4* dst)
{
    const float theta = fieldOfViewDegrees * kDegreesToRadians * 0.5f;
    // tan has no finite value at a quarter turn and 1/tan none at zero.
    if (std::fabs(std::fmod(theta, kQuarterTurn)) < 1e-6f) {
        return;
    }
    // f is the cotangent of half the field of view: 90 degrees gives f = 1, and with aspect 2,
    // m[0] becomes 0.5.
    const float f = 1.0f / std::tan(theta);
    const float k = 1.0f / (zFar - zNear);
    std::memset(dst->m, 0, sizeof(dst->m));
    dst->m[0] = (1.0f / aspectRatio) * f;
    dst->m[5] = f;
    // Example: zNear 1 and zFar 3 give k 0.5, m[10] -2 and m[14] -3. Then z = -1 gives clip z -1
    // over w 1, and z = -3 gives 3 over w 3, so near and far map to -1 and +1.
    dst->m[10] = -(zNear + zFar) * k;
    // Copies -z into w for the perspective divide.
    dst->m[11] = -1.0f;
    dst->m[14] = -2.0f * zFar * zNear * k;
}

void Mat4::createOrthographicOffCenter(
    float left, float right, float bottom, float top, float zNear, float zFar, Mat4* dst)
{
    std::memset(dst->m, 0, sizeof(dst->m));
    // Each axis maps its range onto -1..1. Left 0 and right 100 give m[0] 0.02 and m[12] -1, so x
    // = 0 goes to -1 and x = 100 to 1. For z, -zNear goes to -1 and -zFar to +1.
    dst->m[0] = 2.0f / (right - left);
    dst->m[5] = 2.0f / (top - bottom);
    dst->m[10] = 2.0f / (zNear - zFar);
    dst->m[12] = (left + right) / (left - right);
    dst->m[13] = (top + bottom) / (bottom - top);
    dst->m[14] = (zNear + zFar) / (zNear - zFar);
    dst->m[15] = 1.0f;
}

void Mat4::createRotationX(float angle, Mat4* dst)
{
    dst->setIdentity();
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    dst->m[5] = c;
    dst->m[6] = s;
    dst->m[9] = -s;
    dst->m[10] = c;
}

void Mat4::createRotationY(float angle, Mat4* dst)
{
    dst->setIdentity();
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    dst->m[0] = c;
    dst->m[2] = -s;
    dst->m[8] = s;
    dst->m[10] = c;
}

void Mat4::createTranslation(float x, float y, float z, Mat4* dst)
{
    dst->setIdentity();
    dst->m[12] = x;
    dst->m[13] = y;
    dst->m[14] = z;
}

void Mat4::multiply(const Mat4& m1, const Mat4& m2, Mat4* dst)
{
    const float* a = m1.m;
    const float* b = m2.m;
    // Any nonzero z coupling, or a bottom row other than (0, 0, 0, 1), in either operand sends the
    // pair to the full loop.
    if (m1.isPlanarAffine() && m2.isPlanarAffine()) {
        multiplyPlanarAffine(m1, m2, dst);
        return;
    }
    // Computed aside first so that dst may be m1 or m2.
    float product[16];
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                // Element (row, column) is the sum over k of m1(row, k) times m2(k, column), read
                // at column-major index c*4 + r.
                sum += a[k * 4 + row] * b[column * 4 + k];
            }
            product[column * 4 + row] = sum;
        }
    }
    std::memcpy(dst->m, product, sizeof(product));
}

void Mat4::multiply(const Mat4& mat, float scalar, Mat4* dst)
{
    for (int i = 0; i < 16; ++i) {
        // Element-wise, so mat and dst may be the same matrix.
        dst->m[i] = mat.m[i] * scalar;
    }
}

void Mat4::multiply(const Mat4& mat)
{
    // Post-multiplies: mat acts on a point before the old matrix does.
    multiply(*this, mat, this);
}

Mat4 Mat4::operator*(const Mat4& mat) const
{
    Mat4 result;
    multiply(*this, mat, &result);
    return result;
}

void Mat4::translate(float x, float y, float z)
{
    Mat4 translation;
    createTranslation(x, y, z, &translation);
    // Example: on a matrix scaling by 2, translate(1, 0, 0) sets the translation to (2, 0, 0),
    // because the move happens in the matrix's own frame, before the scale.
    multiply(translation);
}

bool Mat4::inverse()
{
    // a0 to a5 are the six 2 x 2 minors of columns 0 and 1, taking rows in pairs; b0 to b5 are
    // those of columns 2 and 3. det is their Laplace expansion by complementary minors.
    const float a0 = m[0] * m[5] - m[1] * m[4];
    const float a1 = m[0] * m[6] - m[2] * m[4];
    const float a2 = m[0] * m[7] - m[3] * m[4];
    const float a3 = m[1] * m[6] - m[2] * m[5];
    const float a4 = m[1] * m[7] - m[3] * m[5];
    const float a5 = m[2] * m[7] - m[3] * m[6];
    const float b0 = m[8] * m[13] - m[9] * m[12];
    const float b1 = m[8] * m[14] - m[10] * m[12];
    const float b2 = m[8] * m[15] - m[11] * m[12];
    const float b3 = m[9] * m[14] - m[10] * m[13];
    const float b4 = m[9] * m[15] - m[11] * m[13];
    const float b5 = m[10] * m[15] - m[11] * m[14];

    const float det = a0 * b5 - a1 * b4 + a2 * b3 + a3 * b2 - a4 * b1 + a5 * b0;
    // The test comes before any write, so a singular matrix stays as it was.
    if (std::fabs(det) <= kMathTolerance) {
        return false;
    }

    // The adjugate goes into a separate matrix because each entry still reads the original m.
    // Scaling by 1/det then overwrites this in one pass.
    Mat4 adjugate;
    float* adj = adjugate.m;
    adj[0] = m[5] * b5 - m[6] * b4 + m[7] * b3;
    adj[1] = -m[1] * b5 + m[2] * b4 - m[3] * b3;
    adj[2] = m[13] * a5 - m[14] * a4 + m[15] * a3;
    adj[3] = -m[9] * a5 + m[10] * a4 - m[11] * a3;
    adj[4] = -m[4] * b5 + m[6] * b2 - m[7] * b1;
    adj[5] = m[0] * b5 - m[2] * b2 + m[3] * b1;
    adj[6] = -m[12] * a5 + m[14] * a2 - m[15] * a1;
    adj[7] = m[8] * a5 - m[10] * a2 + m[11] * a1;
    adj[8] = m[4] * b4 - m[5] * b2 + m[7] * b0;
    adj[9] = -m[0] * b4 + m[1] * b2 - m[3] * b0;
    adj[10] = m[12] * a4 - m[13] * a2 + m[15] * a0;
    adj[11] = -m[8] * a4 + m[9] * a2 - m[11] * a0;
    adj[12] = -m[4] * b3 + m[5] * b1 - m[6] * b0;
    adj[13] = m[0] * b3 - m[1] * b1 + m[2] * b0;
    adj[14] = -m[12] * a3 + m[13] * a1 - m[14] * a0;
    adj[15] = m[8] * a3 - m[9] * a1 + m[10] * a0;

    multiply(adjugate, 1.0f / det, this);
    return true;
}

Mat4 Mat4::getInversed() const
{
    Mat4 result(*this);
    result.inverse();
    return result;
}

void Mat4::transformPoint(const Vec3& p, Vec3* dst) const
{
    // The bottom row is ignored and nothing is divided by w. All three results are computed before
    // dst is written, so p may be dst.
    const float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    const float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    const float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
    *dst = Vec3(x, y, z);
}

void Mat4::transformPoint(Vec3* p) const
{
    transformPoint(*p, p);
}

void Mat4::transformVector(const Vec4& v, Vec4* dst) const
{
    // All four results are computed before dst is set, so v may be dst.
    const float x = m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w;
    const float y = m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w;
    const float z = m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w;
    const float w = m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w;
    dst->set(x, y, z, w);
}

void Mat4::transformVector(Vec4* v) const
{
    transformVector(*v, v);
}

} // namespace engine
