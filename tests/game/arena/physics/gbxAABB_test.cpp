/*
 * Checks gbxAABB, a box held as centre and half size: boxes whose edges only touch count as
 * overlapping, in either argument order, and the corners lie at centre plus or minus half size
 * with y growing upward.
 */
#include "game/arena/physics/gbxAABB.h"

#include <gtest/gtest.h>

using engine::Vec2;

TEST(AABB, TouchingBoxesOverlap)
{
    const gbxAABB a { Vec2(100, 100), Vec2(10, 20) };
    struct Case {
        const char* name;
        gbxAABB b;
        bool overlaps;
    };
    // Box a spans x 90 to 110 and y 80 to 120; a 5-wide box at x 115 starts exactly at 110, while
    // one at 115.1 leaves a 0.1 gap.
    const Case cases[] = {
        { "same place", { Vec2(100, 100), Vec2(1, 1) }, true },
        { "touching right", { Vec2(115, 100), Vec2(5, 5) }, true },
        { "touching below", { Vec2(100, 75), Vec2(5, 5) }, true },
        { "touching corners", { Vec2(85, 125), Vec2(5, 5) }, true },
        { "apart on x only", { Vec2(115.1f, 100), Vec2(5, 5) }, false },
        { "apart on y only", { Vec2(100, 74.9f), Vec2(5, 5) }, false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.overlaps, gbxAABB::overlaps(a, c.b)) << c.name;
        EXPECT_EQ(c.overlaps, gbxAABB::overlaps(c.b, a)) << c.name;
    }
}

TEST(AABB, Corners)
{
    const gbxAABB box { Vec2(10, 20), Vec2(3, 4) };
    EXPECT_EQ(7.0f, box.topLeft().x);
    EXPECT_EQ(24.0f, box.topLeft().y);
    EXPECT_EQ(13.0f, box.topRight().x);
    EXPECT_EQ(24.0f, box.topRight().y);
    EXPECT_EQ(13.0f, box.bottomRight().x);
    EXPECT_EQ(16.0f, box.bottomRight().y);
    EXPECT_EQ(3.0f, box.getHalfSize().x);
    EXPECT_EQ(4.0f, box.getHalfSize().y);
}
