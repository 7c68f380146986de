/*
 * Checks the 2D affine helpers: identity and default construction, point application,
 * concatenation order, inversion including the singular case, and rectangle bounds. Transforms use
 * fields a, b, c, d, tx and ty, with x' = a*x + c*y + tx and y' = b*x + d*y + ty. Fixed scale,
 * move and turn transforms are combined to give hand-checked numbers.
 */
#include "engine/foundation/math/AffineTransform.h"

#include <gtest/gtest.h>

using engine::AffineTransform;
using engine::Rect;
using engine::Vec2;

namespace {

void expectNear(const AffineTransform& e, const AffineTransform& t, float tolerance = 1e-5f)
{
    EXPECT_NEAR(e.a, t.a, tolerance);
    EXPECT_NEAR(e.b, t.b, tolerance);
    EXPECT_NEAR(e.c, t.c, tolerance);
    EXPECT_NEAR(e.d, t.d, tolerance);
    EXPECT_NEAR(e.tx, t.tx, tolerance);
    EXPECT_NEAR(e.ty, t.ty, tolerance);
}

void expectNear(const Vec2& e, const Vec2& p, float tolerance = 1e-5f)
{
    EXPECT_NEAR(e.x, p.x, tolerance);
    EXPECT_NEAR(e.y, p.y, tolerance);
}

const AffineTransform kScale { 2, 0, 0, 3, 0, 0 };
const AffineTransform kMove { 1, 0, 0, 1, 10, 20 };
// A quarter turn counter-clockwise: (x, y) -> (-y, x).
const AffineTransform kTurn { 0, 1, -1, 0, 0, 0 };

} // namespace

TEST(AffineTransform, IdentityAndApplication)
{
    const AffineTransform identity = engine::AffineTransformMakeIdentity();
    expectNear(AffineTransform { 1, 0, 0, 1, 0, 0 }, identity, 0);
    expectNear(identity, AffineTransform::IDENTITY, 0);

    // A default-constructed transform is all zeros, not the identity.
    const AffineTransform zero;
    expectNear(AffineTransform { 0, 0, 0, 0, 0, 0 }, zero, 0);

    // With t, the point (7, 11) maps to (45, 64).
    const AffineTransform t { 1, 2, 3, 4, 5, 6 };
    // x' = a*x + c*y + tx, y' = b*x + d*y + ty
    expectNear(
        Vec2(1 * 7 + 3 * 11 + 5, 2 * 7 + 4 * 11 + 6), engine::PointApplyAffineTransform(Vec2(7, 11), t), 0);
}

TEST(AffineTransform, ConcatAppliesTheFirstTransformFirst)
{
    const Vec2 p(1, 1);
    // Scaling (1, 1) gives (2, 3), and moving it then gives (12, 23); moving first gives (11, 21),
    // and scaling it then gives (22, 63).
    const AffineTransform scaleThenMove = engine::AffineTransformConcat(kScale, kMove);
    expectNear(Vec2(12, 23), engine::PointApplyAffineTransform(p, scaleThenMove));
    const AffineTransform moveThenScale = engine::AffineTransformConcat(kMove, kScale);
    expectNear(Vec2(22, 63), engine::PointApplyAffineTransform(p, moveThenScale));

    // The turn sends (1, 1) to (-1, 1), and the move then gives (9, 21).
    const AffineTransform turnThenMove = engine::AffineTransformConcat(kTurn, kMove);
    expectNear(Vec2(9, 21), engine::PointApplyAffineTransform(p, turnThenMove));
}

TEST(AffineTransform, InvertUndoesTheTransform)
{
    const AffineTransform t
        = engine::AffineTransformConcat(engine::AffineTransformConcat(kScale, kTurn), kMove);
    const AffineTransform inverse = engine::AffineTransformInvert(t);
    // The inverse must cancel in both orders, not only one.
    expectNear(AffineTransform::IDENTITY, engine::AffineTransformConcat(t, inverse));
    expectNear(AffineTransform::IDENTITY, engine::AffineTransformConcat(inverse, t));

    const Vec2 p(-4, 9);
    expectNear(p, engine::PointApplyAffineTransform(engine::PointApplyAffineTransform(p, t), inverse));
}

TEST(AffineTransform, InvertOfASingularTransformReturnsItUnchanged)
{
    // Its determinant a*d - b*c is 1*4 - 2*2 = 0, so no inverse exists.
    const AffineTransform flat { 1, 2, 2, 4, 5, 6 };
    expectNear(flat, engine::AffineTransformInvert(flat), 0);
}

TEST(AffineTransform, RectApplyGivesTheBoundsOfTheCorners)
{
    const Rect r(1, 2, 3, 4);
    struct Case {
        const char* name;
        AffineTransform t;
        Rect expected;
    };
    // The rectangle spans x 1..4 and y 2..6. Scaling gives x 2..8 and y 6..18, and moving gives
    // origin (12, 26) and size 6 by 12. The turn maps the corners to x -6..-2 and y 1..4.
    const Case cases[] = {
        { "identity", AffineTransform::IDENTITY, Rect(1, 2, 3, 4) },
        { "scale and move", engine::AffineTransformConcat(kScale, kMove), Rect(12, 26, 6, 12) },
        { "quarter turn", kTurn, Rect(-6, 1, 4, 3) },
        { "mirror", AffineTransform { -1, 0, 0, 1, 0, 0 }, Rect(-4, 2, 3, 4) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Rect result = engine::RectApplyAffineTransform(r, c.t);
        EXPECT_TRUE(result.equals(c.expected)) << result.origin.x << ", " << result.origin.y << ", "
                                               << result.size.width << ", " << result.size.height;
    }
}
