/*
 * Checks the engine's color structs Color3B, Color4B and Color4F: zero defaults, named constants
 * that agree across the three types with full alpha, and the conversions into Color4B. The Color4F
 * to Color4B cases pin down the exact byte rule, including what happens to out-of-range and
 * non-finite channels.
 */
#include "engine/foundation/Types.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using engine::Color3B;
using engine::Color4B;
using engine::Color4F;

TEST(Colors, DefaultsAreZero)
{
    const Color3B c3;
    EXPECT_EQ(0, c3.r + c3.g + c3.b);
    const Color4B c4;
    EXPECT_EQ(0, c4.r + c4.g + c4.b + c4.a);
    const Color4F cf;
    EXPECT_EQ(0.0f, cf.r + cf.g + cf.b + cf.a);
}

TEST(Colors, NamedConstantsAgreeAcrossTheThreeTypes)
{
    // Alpha is left out of the row because every named constant is expected to be opaque, 255 in
    // Color4B and 1.0 in Color4F.
    struct Case {
        const char* name;
        Color3B c3;
        Color4B c4;
        Color4F cf;
        int r, g, b;
        float fr, fg, fb;
    };
    // The byte constants are not produced by the float conversion: GRAY is 166 in bytes, while
    // converting 0.65 gives 165, as the table further down shows.
    const Case cases[] = {
        { "WHITE", Color3B::WHITE, Color4B::WHITE, Color4F::WHITE, 255, 255, 255, 1, 1, 1 },
        { "YELLOW", Color3B::YELLOW, Color4B::YELLOW, Color4F::YELLOW, 255, 255, 0, 1, 1, 0 },
        { "BLUE", Color3B::BLUE, Color4B::BLUE, Color4F::BLUE, 0, 0, 255, 0, 0, 1 },
        { "GREEN", Color3B::GREEN, Color4B::GREEN, Color4F::GREEN, 0, 255, 0, 0, 1, 0 },
        { "RED", Color3B::RED, Color4B::RED, Color4F::RED, 255, 0, 0, 1, 0, 0 },
        { "MAGENTA", Color3B::MAGENTA, Color4B::MAGENTA, Color4F::MAGENTA, 255, 0, 255, 1, 0, 1 },
        { "BLACK", Color3B::BLACK, Color4B::BLACK, Color4F::BLACK, 0, 0, 0, 0, 0, 0 },
        { "ORANGE", Color3B::ORANGE, Color4B::ORANGE, Color4F::ORANGE, 255, 127, 0, 1, 0.5f, 0 },
        { "GRAY", Color3B::GRAY, Color4B::GRAY, Color4F::GRAY, 166, 166, 166, 0.65f, 0.65f, 0.65f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.r, c.c3.r);
        EXPECT_EQ(c.g, c.c3.g);
        EXPECT_EQ(c.b, c.c3.b);
        EXPECT_EQ(c.r, c.c4.r);
        EXPECT_EQ(c.g, c.c4.g);
        EXPECT_EQ(c.b, c.c4.b);
        EXPECT_EQ(255, c.c4.a);
        EXPECT_EQ(c.fr, c.cf.r);
        EXPECT_EQ(c.fg, c.cf.g);
        EXPECT_EQ(c.fb, c.cf.b);
        EXPECT_EQ(1.0f, c.cf.a);
    }
}

TEST(Colors, Color4BFromColor3BIsOpaque)
{
    const Color4B c(Color3B(1, 2, 3));
    EXPECT_EQ(1, c.r);
    EXPECT_EQ(2, c.g);
    EXPECT_EQ(3, c.b);
    EXPECT_EQ(255, c.a);
}

TEST(Colors, Color4BFromColor4FTruncatesAndKeepsTheLowByte)
{
    const Color4B orange(Color4F(1, 0.5f, 0, 1));
    EXPECT_EQ(255, orange.r);
    EXPECT_EQ(127, orange.g);
    EXPECT_EQ(0, orange.b);
    EXPECT_EQ(255, orange.a);

    struct Case {
        float channel;
        int expected;
    };
    // A channel is multiplied by 255 and truncated: 0.999 gives 254.745, so 254, and 0.65 gives
    // 165.75, so 165. 2.0 gives 510, and 510 - 256 = 254. -0.5 gives -127.5, then -127, whose low
    // byte is 129. NaN and infinity both come out as 0.
    const Case cases[] = {
        { 1.0f, 255 },
        { 0.999f, 254 },
        { 0.0f, 0 },
        { 0.65f, 165 },
        // 510 and -127 keep their low 8 bits.
        { 2.0f, 254 },
        { -0.5f, 129 },
        { std::numeric_limits<float>::quiet_NaN(), 0 },
        { std::numeric_limits<float>::infinity(), 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        // Only the red channel is checked; the other channels are zero.
        EXPECT_EQ(c.expected, Color4B(Color4F(c.channel, 0, 0, 0)).r);
    }
}
