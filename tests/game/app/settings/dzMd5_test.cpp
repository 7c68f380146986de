/*
 * Checks md5Hex against known digests: the empty string, an 80-byte input longer than one block,
 * and a zero byte inside the input.
 */
#include "game/app/settings/dzMd5.h"

#include <gtest/gtest.h>

TEST(Md5Hex, MatchesTheReferenceDigests)
{
    EXPECT_EQ(md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(md5Hex("12345678901234567890123456789012345678901234567890123456789012345678901234567890"),
        "57edf4a22be3c955ac49da2e2107b67a");
    EXPECT_EQ(md5Hex(std::string("a\0b", 3)), "70350f6027bce3713f6b76473084309b");
}
