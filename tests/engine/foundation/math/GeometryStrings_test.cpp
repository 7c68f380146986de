/*
 * Checks parsing of "{x,y}" points and sizes and "{{x,y},{w,h}}" rectangles from text. Each string
 * is fed to the parsers, and any malformed input must give all-zero values.
 */
#include "engine/foundation/math/GeometryStrings.h"

#include <string>

#include <gtest/gtest.h>

using namespace engine;

TEST(GeometryStrings, PointsAndSizes)
{
    struct Case {
        std::string text;
        float a;
        float b;
    };
    // Spaces and text outside the braces are tolerated. A wrong count, a missing number, extra or
    // misordered braces, or an empty string all give zeros.
    const Case cases[] = {
        {"{1.5,-2}", 1.5f, -2.0f},
        {"{ 3 , 4 }", 3.0f, 4.0f},
        {"junk{5,6}junk", 5.0f, 6.0f},
        {"{1,2,3}", 0, 0},
        {"1,2", 0, 0},
        {"{1,}", 0, 0},
        {"{,2}", 0, 0},
        {"{}", 0, 0},
        {"{{1,2}", 0, 0},
        {"}1,2{", 0, 0},
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        // Points and sizes share one format, so both parsers must give the same pair.
        const Vec2 point = PointFromString(c.text);
        EXPECT_FLOAT_EQ(point.x, c.a) << c.text;
        EXPECT_FLOAT_EQ(point.y, c.b) << c.text;
        const Size size = SizeFromString(c.text);
        EXPECT_FLOAT_EQ(size.width, c.a) << c.text;
        EXPECT_FLOAT_EQ(size.height, c.b) << c.text;
    }
}

TEST(GeometryStrings, Rectangles)
{
    struct Case {
        std::string text;
        Rect expected;
    };
    // Rectangles need two brace pairs joined by a comma; anything else gives the default Rect.
    const Case cases[] = {
        {"{{0,0},{32,16}}", Rect(0, 0, 32, 16)},
        {"{{1.5,-2},{3,4}}", Rect(1.5f, -2, 3, 4)},
        {"{{0,0},{32}}", Rect()},
        {"{{0,0}}", Rect()},
        {"{0,0,32,16}", Rect()},
        {"{{0,0}{32,16}}", Rect()},
        {"}}}{", Rect()},
        {"", Rect()},
    };
    for (const Case& c : cases) {
        const Rect r = RectFromString(c.text);
        EXPECT_FLOAT_EQ(r.origin.x, c.expected.origin.x) << c.text;
        EXPECT_FLOAT_EQ(r.origin.y, c.expected.origin.y) << c.text;
        EXPECT_FLOAT_EQ(r.size.width, c.expected.size.width) << c.text;
        EXPECT_FLOAT_EQ(r.size.height, c.expected.size.height) << c.text;
    }
}
