/*
 * Two-dimensional affine maths on AffineTransform: building the identity, applying a transform to
 * a point, chaining two transforms, inverting one, and bounding a transformed rectangle.
 * RectApplyAffineTransform is built on PointApplyAffineTransform, and every function returns a new
 * value without touching its arguments.
 */
#include "engine/foundation/math/AffineTransform.h"

#include "engine/foundation/Log.h"

#include <algorithm>

namespace engine {

const AffineTransform AffineTransform::IDENTITY { 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f };

AffineTransform AffineTransformMakeIdentity()
{
    return AffineTransform { 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f };
}

Vec2 PointApplyAffineTransform(const Vec2& p, const AffineTransform& t)
{
    // Products and sums run in double and are rounded to float once, at the end.
    const double x = static_cast<double>(t.a) * p.x + static_cast<double>(t.c) * p.y + t.tx;
    const double y = static_cast<double>(t.b) * p.x + static_cast<double>(t.d) * p.y + t.ty;
    return Vec2(static_cast<float>(x), static_cast<float>(y));
}

AffineTransform AffineTransformConcat(const AffineTransform& t1, const AffineTransform& t2)
{
    // Substituting t1's output into t2 gives x = t2.a*(t1.a*x + t1.c*y + t1.tx) + t2.c*(t1.b*x +
    // t1.d*y + t1.ty) + t2.tx. That yields the a, c and tx terms; y yields b, d and ty the same
    // way.
    return AffineTransform {
        t1.a * t2.a + t1.b * t2.c,
        t1.a * t2.b + t1.b * t2.d,
        t1.c * t2.a + t1.d * t2.c,
        t1.c * t2.b + t1.d * t2.d,
        t1.tx * t2.a + t1.ty * t2.c + t2.tx,
        t1.tx * t2.b + t1.ty * t2.d + t2.ty,
    };
}

AffineTransform AffineTransformInvert(const AffineTransform& t)
{
    const float det = t.a * t.d - t.b * t.c;
    // Only an exact zero counts as singular; any other determinant is inverted.
    if (det == 0.0f) {
        logMessage("AffineTransformInvert: singular transform {%g, %g, %g, %g, %g, %g} left unchanged", t.a,
            t.b, t.c, t.d, t.tx, t.ty);
        return t;
    }
    const float k = 1.0f / det;
    // Example: scale 2 with tx 4 has det 4 and k 0.25, giving a and d 0.5 and tx (0 - 2*4)*0.25 =
    // -2. The point x = 1 goes to 6 and back to 0.5*6 - 2 = 1.
    return AffineTransform {
        t.d * k,
        -t.b * k,
        -t.c * k,
        t.a * k,
        (t.c * t.ty - t.d * t.tx) * k,
        (t.b * t.tx - t.a * t.ty) * k,
    };
}

Rect RectApplyAffineTransform(const Rect& rect, const AffineTransform& t)
{
    const float minX = rect.getMinX();
    const float minY = rect.getMinY();
    const float maxX = rect.getMaxX();
    const float maxY = rect.getMaxY();

    // All four corners are needed because a rotation or shear can move any of them to an extreme.
    // For example, the quarter turn {0, 1, -1, 0} maps rect (0, 0, 2, 1) to corners (0,0), (0,2),
    // (-1,0), (-1,2), giving bounds (-1, 0, 1, 2).
    const Vec2 corners[4] = {
        PointApplyAffineTransform(Vec2(minX, minY), t),
        PointApplyAffineTransform(Vec2(maxX, minY), t),
        PointApplyAffineTransform(Vec2(minX, maxY), t),
        PointApplyAffineTransform(Vec2(maxX, maxY), t),
    };

    float left = corners[0].x;
    float right = corners[0].x;
    float bottom = corners[0].y;
    float top = corners[0].y;
    for (const Vec2& corner : corners) {
        left = std::min(left, corner.x);
        right = std::max(right, corner.x);
        bottom = std::min(bottom, corner.y);
        top = std::max(top, corner.y);
    }
    return Rect(left, bottom, right - left, top - bottom);
}

} // namespace engine
