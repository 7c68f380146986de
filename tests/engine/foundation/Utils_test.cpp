/*
 * Checks engine::utils::atof and engine::nextPOT. The atof cases fix its rules: at most seven
 * digits after the decimal point are kept and the rest are dropped, not rounded; an exponent still
 * applies; only the first 255 characters are read; and null or non-numeric text gives 0.
 */
#include "engine/foundation/Utils.h"

#include <gtest/gtest.h>

#include <string>

TEST(UtilsAtof, KeepsAtMostSevenDecimals)
{
    struct Case {
        const char* text;
        double expected;
    };
    // "3.14159265" gives 3.1415926, not 3.1415927, which shows the extra digits are cut rather
    // than rounded. Leading spaces and trailing letters are handled as in std::atof.
    const Case cases[] = {
        { "3.14159265", 3.1415926 },
        { "0.123456789", 0.1234567 },
        { "-2.5", -2.5 },
        { "42", 42.0 },
        { "  7.25xyz", 7.25 },
        { "1.1234567", 1.1234567 },
        { "abc", 0.0 },
        { "", 0.0 },
        { ".99999999", 0.9999999 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(c.expected, engine::utils::atof(c.text));
    }
    EXPECT_EQ(0.0, engine::utils::atof(nullptr));
}

TEST(UtilsAtof, KeepsTheExponentAfterTruncatedDecimals)
{
    struct Case {
        const char* text;
        double expected;
    };
    // "1.23456789e-05" keeps seven decimals, 1.2345678, and then still applies e-05.
    const Case cases[] = {
        { "1.2345678e-05", 1.2345678e-05 },
        { "1.23456789e-05", 1.2345678e-05 },
        { "-9.87654321E+10", -9.8765432e+10 },
        { "2.5e3", 2500.0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(c.expected, engine::utils::atof(c.text));
    }
}

TEST(UtilsAtof, ReadsOnlyTheFirst255Characters)
{
    // 300 digits: only 255 of them are read.
    const std::string longNumber(300, '1');
    // 255 ones read as a number of about 1.11e254, which lies between the two bounds.
    const double value = engine::utils::atof(longNumber.c_str());
    EXPECT_GT(value, 1.1e254);
    EXPECT_LT(value, 1.2e254);

    // A point this far in is not cut; the number is read as far as it goes.
    const std::string farPoint = std::string(250, '0') + "1.123456789";
    // 250 zeros plus "1.123" fills the 255 characters, so the digits after 1.123 are never seen.
    EXPECT_DOUBLE_EQ(1.123, engine::utils::atof(farPoint.c_str()));
}

TEST(CcNextPOT, RoundsUpToAPowerOfTwo)
{
    struct Case {
        unsigned int x;
        unsigned int expected;
    };
    // 0 stays 0, and exact powers of two are returned unchanged. 0x80000001 gives 0 because the
    // next power of two does not fit in 32 bits.
    const Case cases[] = {
        { 0, 0 },
        { 1, 1 },
        { 2, 2 },
        { 3, 4 },
        { 64, 64 },
        { 65, 128 },
        { 1000, 1024 },
        { 0x80000000u, 0x80000000u },
        { 0x80000001u, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(c.expected, engine::nextPOT(c.x));
    }
}
