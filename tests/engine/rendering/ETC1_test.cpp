/*
 * Checks the ETC1 decoder and the PKM header helpers on hand-built data. pkmHeader writes a
 * 16-byte header. The decode tests write one or four fixed blocks into RGB or RGB565 output with a
 * given row stride. etc1DecodeImage returns 0 on success and -1 on bad arguments, and in the -1
 * case it writes nothing.
 */
#include "engine/rendering/decoders/ETC1.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

std::array<uint8_t, 16> pkmHeader(uint16_t encodedWidth, uint16_t encodedHeight, uint16_t width,
    uint16_t height, uint16_t format = 0, const char* magic = "PKM 10")
{
    // The layout is six magic bytes, then format, encoded width, encoded height, real width and
    // real height, each 16 bits with the high byte first.
    std::array<uint8_t, 16> h {};
    for (int i = 0; i < 6; ++i) {
        h[i] = static_cast<uint8_t>(magic[i]);
    }
    const uint16_t fields[] = { format, encodedWidth, encodedHeight, width, height };
    for (int i = 0; i < 5; ++i) {
        h[6 + 2 * i] = static_cast<uint8_t>(fields[i] >> 8);
        h[7 + 2 * i] = static_cast<uint8_t>(fields[i] & 0xFF);
    }
    return h;
}

// Individual mode, codeword 0 (+2), every index 0: left half red, right half black.
const uint8_t kIndividualBlock[8] = { 0xF0, 0x00, 0x00, 0x00, 0, 0, 0, 0 };

// Differential mode, flipped, red 31 with delta -1, every index 3 (-8).
const uint8_t kDifferentialBlock[8] = { 0xFF, 0x00, 0x00, 0x03, 0xFF, 0xFF, 0xFF, 0xFF };

} // namespace

TEST(ETC1, PkmHeaderValidity)
{
    struct Case {
        const char* name;
        std::array<uint8_t, 16> header;
        bool valid;
    };
    const Case cases[] = {
        { "padded by 3", pkmHeader(8, 8, 5, 5), true },
        { "padded by 4", pkmHeader(8, 8, 4, 8), false },
        { "exact", pkmHeader(4, 4, 4, 4), true },
        { "encoded smaller than real", pkmHeader(4, 4, 5, 4), false },
        { "height padded by 4", pkmHeader(8, 8, 8, 4), false },
        { "format 1", pkmHeader(8, 8, 8, 8, 1), false },
        { "other version", pkmHeader(8, 8, 8, 8, 0, "PKM 20"), false },
    };
    for (const Case& c : cases) {
        // A header is valid only when the magic matches, the format is 0 and each encoded
        // dimension equals the real one rounded up to a multiple of 4. So 5 rounds to 8 and
        // passes, but 4 stays 4, which makes 8 for 4 fail.
        EXPECT_EQ(engine::etc1PkmIsValid(c.header.data()), c.valid) << c.name;
    }
    const auto header = pkmHeader(0x108, 12, 0x105, 10);
    // With the high byte first, bytes 0x01 then 0x05 read back as 0x105.
    EXPECT_EQ(engine::etc1PkmGetWidth(header.data()), 0x105);
    EXPECT_EQ(engine::etc1PkmGetHeight(header.data()), 10);
}

TEST(ETC1, DecodesIndividualAndDifferentialBlocks)
{
    std::vector<uint8_t> out(4 * 4 * 3);
    // Pixel size 3 with stride 12 is a packed row of four RGB pixels.
    ASSERT_EQ(engine::etc1DecodeImage(kIndividualBlock, 8, out.data(), 4, 4, 3, 12), 0);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const uint8_t* p = &out[(y * 4 + x) * 3];
            EXPECT_EQ(p[0], x < 2 ? 255 : 2) << x << "," << y;
            EXPECT_EQ(p[1], 2);
            EXPECT_EQ(p[2], 2);
        }
    }

    ASSERT_EQ(engine::etc1DecodeImage(kDifferentialBlock, 8, out.data(), 4, 4, 3, 12), 0);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const uint8_t* p = &out[(y * 4 + x) * 3];
            // Flipped: the top two rows use base 1 (255), the bottom two base 2 (247).
            EXPECT_EQ(p[0], y < 2 ? 247 : 239) << x << "," << y;
            EXPECT_EQ(p[1], 0);
            EXPECT_EQ(p[2], 0);
        }
    }
}

TEST(ETC1, ClipsBlocksToTheImageAndKeepsTheStride)
{
    // 6 x 6 pixels: 2 x 2 blocks; the right column of blocks is the black half first.
    std::vector<uint8_t> blocks;
    for (int i = 0; i < 4; ++i) {
        blocks.insert(blocks.end(), kIndividualBlock, kIndividualBlock + 8);
    }
    // Two spare bytes per row show whether the decoder writes past the image width.
    const uint32_t stride = 6 * 3 + 2;
    // Four more bytes past the last row catch an overrun at the end of the buffer.
    std::vector<uint8_t> out(stride * 6 + 4, 0xAB);
    ASSERT_EQ(engine::etc1DecodeImage(blocks.data(), blocks.size(), out.data(), 6, 6, 3, stride), 0);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            // Columns 0-1 and 4-5 are the left halves of their blocks and columns 2-3 the right
            // half of the first block; the second block's right half falls outside the 6-pixel
            // width.
            EXPECT_EQ(out[y * stride + x * 3], (x % 4) < 2 ? 255 : 2) << x << "," << y;
        }
        // Padding between rows is not touched.
        EXPECT_EQ(out[y * stride + 18], 0xAB);
        EXPECT_EQ(out[y * stride + 19], 0xAB);
    }
    EXPECT_EQ(out[stride * 6], 0xAB);
}

TEST(ETC1, WritesRgb565LowByteFirst)
{
    std::vector<uint8_t> out(4 * 4 * 2);
    // Pixel size 2 selects RGB565, so stride 8 is four pixels of 2 bytes each.
    ASSERT_EQ(engine::etc1DecodeImage(kIndividualBlock, 8, out.data(), 4, 4, 2, 8), 0);
    // (255, 2, 2) -> 0xF800; (2, 2, 2) -> 0x0000.
    EXPECT_EQ(out[0], 0x00);
    EXPECT_EQ(out[1], 0xF8);
    EXPECT_EQ(out[4], 0x00);
    EXPECT_EQ(out[5], 0x00);
}

TEST(ETC1, RefusesBadArgumentsWithoutWriting)
{
    std::vector<uint8_t> out(8 * 8 * 4, 0xAB);
    // Pixel size 4 is not supported.
    EXPECT_EQ(engine::etc1DecodeImage(kIndividualBlock, 8, out.data(), 4, 4, 4, 16), -1);
    // 5 x 4 needs two blocks.
    EXPECT_EQ(engine::etc1DecodeImage(kIndividualBlock, 8, out.data(), 5, 4, 3, 15), -1);
    // Stride 11 is less than the 4 * 3 = 12 bytes a row of pixels needs.
    EXPECT_EQ(engine::etc1DecodeImage(kIndividualBlock, 8, out.data(), 4, 4, 3, 11), -1);
    for (uint8_t b : out) {
        ASSERT_EQ(b, 0xAB);
    }
    // 5 x 4 needs 2 x 1 blocks of 8 bytes each; a zero dimension needs no data at all.
    EXPECT_EQ(engine::etc1GetEncodedDataSize(5, 4), 16u);
    EXPECT_EQ(engine::etc1GetEncodedDataSize(0, 4), 0u);
}
