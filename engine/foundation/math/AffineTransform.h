#pragma once

#include "engine/foundation/math/Rect.h"
#include "engine/foundation/math/Vec2.h"

namespace engine {

// A 2-D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
// Default construction gives all zeros (not the identity).
struct AffineTransform {
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 0.0f;
    float tx = 0.0f;
    float ty = 0.0f;

    static const AffineTransform IDENTITY;
};

// {1, 0, 0, 1, 0, 0}.
AffineTransform AffineTransformMakeIdentity();

// The point transformed by t, evaluated in double precision.
Vec2 PointApplyAffineTransform(const Vec2& p, const AffineTransform& t);

// t1 applied first, then t2.
AffineTransform AffineTransformConcat(const AffineTransform& t1, const AffineTransform& t2);

// The inverse of t. A transform with a zero determinant has none: it is logged
// and returned unchanged.
AffineTransform AffineTransformInvert(const AffineTransform& t);

// The axis-aligned bounds of the rectangle's four transformed corners.
Rect RectApplyAffineTransform(const Rect& rect, const AffineTransform& t);

} // namespace engine
