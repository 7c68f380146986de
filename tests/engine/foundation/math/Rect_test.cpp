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

    const Vec2 asPoint = s;
    EXPECT_EQ(960.0f, asPoint.x);
    EXPECT_EQ(640.0f, asPoint.y);

    s.setSize(3, -4);
    EXPECT_EQ(3.0f, s.width);
    EXPECT_EQ(-4.0f, s.height);

    EXPECT_TRUE(Size(0, 0).equals(Size(1e-7f, 1e-7f)));
    EXPECT_FALSE(Size(0, 0).equals(Size(0, 2e-7f)));
}

TEST(Rect, EdgesAndEquality)
{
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
