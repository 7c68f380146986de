/*
 * Checks the value types Size and Rect. For Size it covers the zero default, scaling, conversion
 * to Vec2 and equality within a tolerance. For Rect it covers the edge getters, equality, point
 * containment and union. Table-driven cases run under SCOPED_TRACE so a failure names its case,
 * and every union is tried in both orders to show the result does not depend on which rectangle
 * calls it.
 */
#include "engine/foundation/math/Rect.h"

#include <gtest/gtest.h>

using engine::Rect;
using engine::Size;
using engine::Vec2;

TEST(Size, OperationsAndConversion)
{
    const Size zero;
    EXPECT_EQ(0.0f, zero.width);
    EXPECT_EQ(0.0f, zero.height);
    EXPECT_TRUE(Size::ZERO.equals(zero));

    Size s(960, 640);
    const Size half = s * 0.5f;
    EXPECT_EQ(480.0f, half.width);
    EXPECT_EQ(320.0f, half.height);

    // The conversion is implicit: width becomes x and height becomes y.
    const Vec2 asPoint = s;
    EXPECT_EQ(960.0f, asPoint.x);
    EXPECT_EQ(640.0f, asPoint.y);

    // setSize keeps a negative height as given; nothing clamps or normalises it.
    s.setSize(3, -4);
    EXPECT_EQ(3.0f, s.width);
    EXPECT_EQ(-4.0f, s.height);

    // The tolerance is per component and lies between 1e-7 and 2e-7, which brackets FLT_EPSILON
    // (about 1.19e-7).
    EXPECT_TRUE(Size(0, 0).equals(Size(1e-7f, 1e-7f)));
    EXPECT_FALSE(Size(0, 0).equals(Size(0, 2e-7f)));
}

TEST(Rect, EdgesAndEquality)
{
    // The arguments are origin x, origin y, width, height, so each max is origin plus size: 10 +
    // 30 = 40 and 20 + 40 = 60.
    Rect r(10, 20, 30, 40);
    EXPECT_EQ(10.0f, r.getMinX());
    EXPECT_EQ(20.0f, r.getMinY());
    EXPECT_EQ(40.0f, r.getMaxX());
    EXPECT_EQ(60.0f, r.getMaxY());

    r.setRect(-1, -2, 3, 4);
    EXPECT_TRUE(r.equals(Rect(-1, -2, 3, 4)));
    EXPECT_FALSE(r.equals(Rect(-1, -2, 3, 5)));
    EXPECT_FALSE(r.equals(Rect(0, -2, 3, 4)));

    const Rect zero;
    EXPECT_TRUE(zero.equals(Rect::ZERO));
    EXPECT_EQ(0.0f, Rect::ZERO.size.width);
}

TEST(Rect, ContainsPointCountsEveryEdgeAsInside)
{
    const Rect r(10, 20, 30, 40);
    struct Case {
        const char* name;
        Vec2 p;
        bool inside;
    };
    // Points exactly on an edge or a corner count as inside, while a point 0.01 past any edge does
    // not.
    const Case cases[] = {
        { "lower-left corner", Vec2(10, 20), true },
        { "upper-right corner", Vec2(40, 60), true },
        { "right edge", Vec2(40, 30), true },
        { "top edge", Vec2(25, 60), true },
        { "centre", Vec2(25, 40), true },
        { "left of it", Vec2(9.99f, 30), false },
        { "right of it", Vec2(40.01f, 30), false },
        { "below it", Vec2(25, 19.99f), false },
        { "above it", Vec2(25, 60.01f), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.inside, r.containsPoint(c.p));
    }

    // A negative size is not normalised, so nothing lies inside.
    EXPECT_FALSE(Rect(0, 0, -10, -10).containsPoint(Vec2(-5, -5)));
    // A zero-sized rectangle still contains its origin.
    EXPECT_TRUE(Rect(5, 5, 0, 0).containsPoint(Vec2(5, 5)));
}

TEST(Rect, UnionHoldsBothRectangles)
{
    const Rect r(10, 20, 30, 40);
    struct Case {
        const char* name;
        Rect other;
        Rect expected;
    };
    const Case cases[] = {
        { "itself", r, r },
        { "one inside it", Rect(15, 25, 5, 5), r },
        { "one apart, lower left", Rect(-5, -10, 5, 10), Rect(-5, -10, 45, 70) },
        { "one overlapping at the upper right", Rect(30, 50, 20, 30), Rect(10, 20, 40, 60) },
        { "one reaching out on every side", Rect(0, 0, 100, 100), Rect(0, 0, 100, 100) },
        { "an empty one far away counts by its origin", Rect(100, 5, 0, 0), Rect(10, 5, 90, 55) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Union takes the smaller minimum and the larger maximum on each axis. For the empty
        // rectangle at (100, 5), x runs from 10 to 100 and y from 5 to 60, which gives (10, 5, 90,
        // 55).
        EXPECT_TRUE(r.unionWithRect(c.other).equals(c.expected));
        EXPECT_TRUE(c.other.unionWithRect(r).equals(c.expected)) << "either way round";
    }
}
