#include "engine/rendering/decoders/S3TC.h"

#include "tests/engine/rendering/BlockDecoderTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using engine::S3TCDecodeFlag;

namespace {

using blocktest::colorBlock;
using blocktest::Pixel;

std::vector<Pixel> decode(
    const std::vector<uint8_t>& blocks, S3TCDecodeFlag kind, uint32_t width = 4, uint32_t height = 4)
{
    return blocktest::decodePixels(engine::s3tcDecode, blocks, kind, width, height);
}

constexpr uint16_t kRed = 0xF800;
constexpr uint16_t kBlue = 0x001F;
// Row 0 holds indexes 0, 1, 2, 3; the other rows index 0.
constexpr uint32_t kIndexes0123 = 0xE4;

} // namespace

TEST(S3TC, Dxt1FourColourPalette)
{
    const auto pixels = decode(colorBlock(kRed, kBlue, kIndexes0123), S3TCDecodeFlag::DXT1);
    EXPECT_EQ(pixels[0], (Pixel { 248, 0, 0, 255 }));
    EXPECT_EQ(pixels[1], (Pixel { 0, 0, 248, 255 }));
    EXPECT_EQ(pixels[2], (Pixel { 162, 0, 81, 255 }));
    EXPECT_EQ(pixels[3], (Pixel { 81, 0, 162, 255 }));
    EXPECT_EQ(pixels[15], (Pixel { 248, 0, 0, 255 }));
}

TEST(S3TC, Dxt1ThreeColourPaletteHasTransparentBlack)
{
    const auto pixels = decode(colorBlock(kBlue, kRed, kIndexes0123), S3TCDecodeFlag::DXT1);
    EXPECT_EQ(pixels[2], (Pixel { 124, 0, 124, 255 }));
    EXPECT_EQ(pixels[3], (Pixel { 0, 0, 0, 0 }));
}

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
    EXPECT_EQ(pixels[0], (Pixel { 0, 0, 248, 255 }));
    EXPECT_EQ(pixels[1], (Pixel { 248, 0, 0, 17 }));
    // c0 < c1 still interpolates: no transparent-black entry outside DXT1.
    EXPECT_EQ(pixels[3], (Pixel { 162, 0, 81, 0 }));
}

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

TEST(S3TC, PartialTilesAreClipped)
{
    // 6 x 6: tiles red, blue / blue, red, each 8 bytes.
    std::vector<uint8_t> blocks;
    for (uint16_t c : { kRed, kBlue, kBlue, kRed }) {
        const auto b = colorBlock(c, 0, 0);
        blocks.insert(blocks.end(), b.begin(), b.end());
    }
    const auto pixels = decode(blocks, S3TCDecodeFlag::DXT1, 6, 6);
    EXPECT_EQ(pixels[0 * 6 + 3][0], 248);
    EXPECT_EQ(pixels[0 * 6 + 4][2], 248);
    EXPECT_EQ(pixels[5 * 6 + 0][2], 248);
    EXPECT_EQ(pixels[5 * 6 + 5][0], 248);
    EXPECT_EQ(pixels[5 * 6 + 5][3], 255);
}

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
    EXPECT_EQ(engine::s3tcGetEncodedDataSize(5, 5, S3TCDecodeFlag::DXT1), 32u);
    EXPECT_EQ(engine::s3tcGetEncodedDataSize(1, 1, S3TCDecodeFlag::DXT3), 16u);
}
