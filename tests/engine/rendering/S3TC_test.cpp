/*
 * Checks engine::s3tcDecode and s3tcGetEncodedDataSize. Each test builds blocks as bytes, with the
 * colour halves made by blocktest::colorBlock, and decodes them through the local decode wrapper
 * into RGBA pixels in row-major order. It then compares single pixels or whole images. The palette
 * tests trace the interpolation arithmetic, truncation included, so a change in rounding shows up
 * here.
 */
#include "engine/rendering/decoders/S3TC.h"

#include "tests/engine/rendering/BlockDecoderTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

using engine::S3TCDecodeFlag;

namespace {

using blocktest::colorBlock;
using blocktest::Pixel;

// Passes s3tcDecode to the shared helper. The default 4 x 4 size is exactly one block, so
// pixels[i] is pixel i of that block.
std::vector<Pixel> decode(
    const std::vector<uint8_t>& blocks, S3TCDecodeFlag kind, uint32_t width = 4, uint32_t height = 4)
{
    return blocktest::decodePixels(engine::s3tcDecode, blocks, kind, width, height);
}

// Pure RGB565 red and blue expand to 255 in their own channel and 0 in the others, which keeps the
// interpolated values easy to trace.
constexpr uint16_t kRed = 0xF800;
constexpr uint16_t kBlue = 0x001F;
// Row 0 holds indexes 0, 1, 2, 3; the other rows index 0.
constexpr uint32_t kIndexes0123 = 0xE4;

} // namespace

// kRed > kBlue as numbers, so DXT1 uses four colours. Index 2 is (2 * red + blue) / 3, which gives
// 170 and 85; index 3 is (red + 2 * blue) / 3, which gives 85 and 170.
TEST(S3TC, Dxt1FourColourPalette)
{
    const auto pixels = decode(colorBlock(kRed, kBlue, kIndexes0123), S3TCDecodeFlag::DXT1);
    EXPECT_EQ(pixels[0], (Pixel { 255, 0, 0, 255 }));
    EXPECT_EQ(pixels[1], (Pixel { 0, 0, 255, 255 }));
    EXPECT_EQ(pixels[2], (Pixel { 170, 0, 85, 255 }));
    EXPECT_EQ(pixels[3], (Pixel { 85, 0, 170, 255 }));
    EXPECT_EQ(pixels[15], (Pixel { 255, 0, 0, 255 }));
}

// With c0 < c1, index 2 becomes the midpoint, 255 / 2 truncated to 127.
TEST(S3TC, Dxt1ThreeColourPaletteHasTransparentBlack)
{
    const auto pixels = decode(colorBlock(kBlue, kRed, kIndexes0123), S3TCDecodeFlag::DXT1);
    EXPECT_EQ(pixels[2], (Pixel { 127, 0, 127, 255 }));
    EXPECT_EQ(pixels[3], (Pixel { 0, 0, 0, 0 }));
}

// 0x07E0 holds 6-bit green 63, and (63 << 2) | (63 >> 4) gives 255 where a plain shift would give
// 252. 0x0400 only keeps c0 > c1.
TEST(S3TC, GreenRepeatsItsTopBits)
{
    const auto pixels = decode(colorBlock(0x07E0, 0x0400, 0), S3TCDecodeFlag::DXT1);
    EXPECT_EQ(pixels[0], (Pixel { 0, 255, 0, 255 }));
}

TEST(S3TC, Dxt3ExplicitAlphaUsesTheFourColourPalette)
{
    // Alpha nibbles: pixel 0 = 15, pixel 1 = 1, the rest 0.
    std::vector<uint8_t> block = { 0x1F, 0, 0, 0, 0, 0, 0, 0 };
    const auto colour = colorBlock(kBlue, kRed, kIndexes0123);
    block.insert(block.end(), colour.begin(), colour.end());
    const auto pixels = decode(block, S3TCDecodeFlag::DXT3);
    // Alpha nibbles scale by 17, so 15 becomes 255 and 1 becomes 17.
    EXPECT_EQ(pixels[0], (Pixel { 0, 0, 255, 255 }));
    EXPECT_EQ(pixels[1], (Pixel { 255, 0, 0, 17 }));
    // c0 < c1 still interpolates: no transparent-black entry outside DXT1.
    EXPECT_EQ(pixels[3], (Pixel { 170, 0, 85, 0 }));
}

// If a0 > a1, entries 2 to 7 are ((8 - k) * a0 + (k - 1) * a1) / 7, truncated; for example 6 * 255
// / 7 = 218. If a0 <= a1, equal values included, entries 2 to 5 use fifths (250 / 5 = 50), and
// entries 6 and 7 are 0 and 255.
TEST(S3TC, Dxt5AlphaPalettes)
{
    struct Case {
        uint8_t a0, a1;
        std::array<uint8_t, 8> expected;
    };
    const Case cases[] = {
        { 255, 0, { 255, 0, 218, 182, 145, 109, 72, 36 } },
        { 100, 100, { 100, 100, 100, 100, 100, 100, 0, 255 } },
        { 0, 250, { 0, 250, 50, 100, 150, 200, 0, 255 } },
    };
    for (const Case& c : cases) {
        // Pixels 0..7 take indexes 0..7: 3 bits each, pixel 0 lowest.
        uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) {
            bits |= uint64_t(i) << (3 * i);
        }
        std::vector<uint8_t> block = { c.a0, c.a1 };
        // The six index bytes go least significant first. Only 24 bits are set, so pixels 8 to 15
        // take index 0, which is why pixel 8 equals a0.
        for (int i = 0; i < 6; ++i) {
            block.push_back(uint8_t(bits >> (8 * i)));
        }
        const auto colour = colorBlock(kRed, kBlue, 0);
        block.insert(block.end(), colour.begin(), colour.end());
        const auto pixels = decode(block, S3TCDecodeFlag::DXT5);
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(pixels[i][3], c.expected[i]) << int(c.a0) << "/" << int(c.a1) << " index " << i;
        }
        EXPECT_EQ(pixels[8][3], c.a0);
    }
}

// The 6 x 6 image needs 2 x 2 blocks. colorBlock(c, 0, 0) is solid c, because c > 0 keeps
// four-colour mode and index 0. Columns and rows 6 and 7 of the edge tiles are dropped.
TEST(S3TC, PartialTilesAreClipped)
{
    // 6 x 6: tiles red, blue / blue, red, each 8 bytes.
    std::vector<uint8_t> blocks;
    for (uint16_t c : { kRed, kBlue, kBlue, kRed }) {
        const auto b = colorBlock(c, 0, 0);
        blocks.insert(blocks.end(), b.begin(), b.end());
    }
    const auto pixels = decode(blocks, S3TCDecodeFlag::DXT1, 6, 6);
    EXPECT_EQ(pixels[0 * 6 + 3][0], 255);
    EXPECT_EQ(pixels[0 * 6 + 4][2], 255);
    EXPECT_EQ(pixels[5 * 6 + 0][2], 255);
    EXPECT_EQ(pixels[5 * 6 + 5][0], 255);
    EXPECT_EQ(pixels[5 * 6 + 5][3], 255);
}

// One 8-byte block is too little for an 8 x 4 DXT1 image or a 16-byte DXT5 block, and 2 is not a
// kind it accepts. Each call fails without writing.
TEST(S3TC, RefusesShortDataAndUnknownKinds)
{
    const auto block = colorBlock(kRed, kBlue, 0);
    std::vector<uint8_t> out(8 * 4 * 4, 0xAB);
    EXPECT_FALSE(engine::s3tcDecode(block.data(), block.size(), out.data(), 8, 4, S3TCDecodeFlag::DXT1));
    EXPECT_FALSE(engine::s3tcDecode(block.data(), block.size(), out.data(), 4, 4, S3TCDecodeFlag::DXT5));
    EXPECT_FALSE(engine::s3tcDecode(block.data(), block.size(), out.data(), 4, 4, S3TCDecodeFlag(2)));
    for (uint8_t b : out) {
        ASSERT_EQ(b, 0xAB);
    }
    // Sizes round up to whole blocks: 5 x 5 is 2 x 2 blocks of 8 bytes, which is 32.
    EXPECT_EQ(engine::s3tcGetEncodedDataSize(5, 5, S3TCDecodeFlag::DXT1), 32u);
    EXPECT_EQ(engine::s3tcGetEncodedDataSize(1, 1, S3TCDecodeFlag::DXT3), 16u);
}

TEST(S3TC, DecodesWhatIndependentEncodersWroteAsTheReferenceDecodersDo)
{
    // The blocks of an 8 x 4 image that ImageMagick wrote as DXT1 and DXT5 (white and a
    // red checkerboard, then random colours and alphas); the pixels are what Pillow and
    // libsquish decode from them, identical in both.
    const std::vector<uint8_t> dxt1 = { 0xff, 0xff, 0x4b, 0xc1, 0x44, 0x11, 0x44, 0x11, 0x1d, 0xdd, 0x26, 0x19, 0x96,
        0xa7, 0x1f, 0x8c };
    const std::vector<uint8_t> dxt5 = { 0x00, 0x05, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x4b, 0xc1, 0x44,
        0x11, 0x44, 0x11, 0x5a, 0x5f, 0x87, 0xfd, 0xdb, 0x3e, 0xee, 0xdf, 0x1d, 0xdd, 0x26, 0x19, 0x96, 0xa7, 0x1f,
        0x8c };
    const Pixel w { 255, 255, 255, 255 }, r { 198, 40, 90, 255 }, a { 156, 120, 175, 255 }, b { 24, 36, 49, 255 },
        c { 90, 78, 112, 255 }, d { 222, 162, 239, 255 };
    const std::vector<Pixel> opaque = { w, r, w, r, a, b, b, a, r, w, r, w, c, b, a, a, w, r, w, r, c, c, b, d, r, w,
        r, w, d, c, d, a };
    // The two blocks lie side by side, so in each row indexes 0 to 3 come from the first block and
    // 4 to 7 from the second.
    EXPECT_EQ(decode(dxt1, S3TCDecodeFlag::DXT1, 8, 4), opaque);

    std::vector<Pixel> translucent = opaque;
    // These are row-major indexes in the 8-wide image, each with its alpha. Every other pixel
    // keeps 255, so the DXT5 colours must match DXT1.
    const std::pair<int, uint8_t> alphas[] = { { 5, 90 }, { 6, 0 }, { 7, 0 }, { 14, 0 }, { 15, 0 }, { 20, 0 },
        { 22, 90 }, { 28, 0 }, { 31, 0 } };
    for (const auto& [index, alpha] : alphas) {
        translucent[size_t(index)][3] = alpha;
    }
    EXPECT_EQ(decode(dxt5, S3TCDecodeFlag::DXT5, 8, 4), translucent);
}
