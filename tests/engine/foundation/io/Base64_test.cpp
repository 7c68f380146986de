/*
 * Tests engine::base64Decode, which writes a newly allocated buffer through its out argument and
 * returns the decoded length. The table expects the following: line breaks and spaces are skipped;
 * decoding stops at the first padding character; a trailing partial group is dropped; input that
 * is empty, too short, badly padded or not Base64 yields 0 and a null buffer.
 */
#include "engine/foundation/io/Base64.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* input;
    int length;
    std::string decoded;
};

} // namespace

TEST(Base64, DecodeTable)
{
    const Case cases[] = {
        {"TWFu", 3, "Man"},
        {"TWE=", 2, "Ma"},
        {"TQ==", 1, "M"},
        {"TWFu\nTWFu", 6, "ManMan"},
        {"T W\r\nF u", 3, "Man"},
        {"TWFuTQ", 3, "Man"},
        {"TWFu=TWFu", 3, "Man"},
        {"+/+/", 3, "\xFB\xFF\xBF"},
        {"AAAA", 3, std::string(3, '\0')},
        {"T=", 0, ""},
        {"TWFuT===", 0, ""},
        {"TW", 0, ""},
        {"=", 0, ""},
        {"", 0, ""},
        {"!!!!", 0, ""},
    };
    for (const Case& c : cases) {
        const std::string in = c.input;
        // The out pointer starts non-null, so the null check below shows that base64Decode itself
        // sets it to nullptr on failure.
        unsigned char* out = reinterpret_cast<unsigned char*>(0x1);
        const int length = engine::base64Decode(reinterpret_cast<const unsigned char*>(in.data()),
                                                static_cast<unsigned int>(in.size()), &out);
        EXPECT_EQ(length, c.length) << c.input;
        if (length > 0) {
            EXPECT_EQ(std::string(reinterpret_cast<char*>(out), static_cast<std::size_t>(length)), c.decoded) << c.input;
        } else {
            EXPECT_EQ(out, nullptr) << c.input;
        }
        std::free(out);
    }
}

// A thousand groups of 4 characters make 4000 characters, which decode to 3000 bytes. The last
// group begins at offset 2997.
TEST(Base64, LongInputFillsItsBufferExactly)
{
    std::string in;
    for (int i = 0; i < 1000; ++i) {
        in += "TWFu";
    }
    unsigned char* out = nullptr;
    const int length = engine::base64Decode(reinterpret_cast<const unsigned char*>(in.data()),
                                            static_cast<unsigned int>(in.size()), &out);
    ASSERT_EQ(length, 3000);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 3), "Man");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out) + 2997, 3), "Man");
    std::free(out);
}
