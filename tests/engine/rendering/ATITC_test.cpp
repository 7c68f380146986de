/*
 * Decodes hand-built ATITC blocks through the shared block-decoder helpers. The tests check the
 * palette in both colour modes, the two alpha formats, clipping of partial tiles, refusal of short
 * input or an unknown kind, and the encoded size. A 16-byte alpha block must come before its
 * colour block.
 */
#include "engine/rendering/decoders/ATITC.h"

#include "tests/engine/rendering/BlockDecoderTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using engine::ATITCDecodeFlag;

namespace {

using blocktest::colorBlock;
using blocktest::Pixel;

// Defaults to a single 4 x 4 tile; the pixels come back in row order.
std::vector<Pixel> decode(
    const std::vector<uint8_t>& blocks, ATITCDecodeFlag kind, uint32_t width = 4, uint32_t height = 4)
{
    return blocktest::decodePixels(engine::atitcDecode, blocks, kind, width, height);
}

// Colour 0 is 1-5-5-5 (mode bit first), colour 1 is 5-6-5; red is in the high bits.
constexpr uint16_t kRed555 = 0x7C00;
constexpr uint16_t kGreen555 = 0x03E0;
constexpr uint16_t kBlue555 = 0x001F;
constexpr uint16_t kModeBit = 0x8000;
constexpr uint16_t kRed565 = 0xF800;
constexpr uint16_t kBlue565 = 0x001F;
// Read two bits per pixel from the low end, this gives pixel 0 index 0, pixel 1 index 1, and so on
// up to pixel 3 with index 3.
constexpr uint32_t kIndexes0123 = 0xE4;

} // namespace

TEST(ATITC, InterpolatingModePalette)
{
    // Without the mode bit the palette runs from colour 0 to colour 1. The middle entries, 162 and
    // 81, are about two thirds and one third of 248.
    const auto pixels = decode(colorBlock(kRed555, kBlue565, kIndexes0123), ATITCDecodeFlag::ATC_RGB);
    EXPECT_EQ(pixels[0], (Pixel { 248, 0, 0, 255 }));
    EXPECT_EQ(pixels[1], (Pixel { 162, 0, 81, 255 }));
    EXPECT_EQ(pixels[2], (Pixel { 81, 0, 162, 255 }));
    EXPECT_EQ(pixels[3], (Pixel { 0, 0, 248, 255 }));
}

TEST(ATITC, ColourZeroChannelsStayApart)
{
    const auto green = decode(colorBlock(kGreen555, 0, 0), ATITCDecodeFlag::ATC_RGB);
    EXPECT_EQ(green[0], (Pixel { 0, 255, 0, 255 }));
    const auto blue = decode(colorBlock(kBlue555, 0, 0), ATITCDecodeFlag::ATC_RGB);
    EXPECT_EQ(blue[0], (Pixel { 0, 0, 248, 255 }));
}

TEST(ATITC, ModeBitPalette)
{
    const auto pixels
        = decode(colorBlock(kModeBit | kRed555 | kBlue555, kRed565, kIndexes0123), ATITCDecodeFlag::ATC_RGB);
    // With the mode bit set, index 0 is all zero, alpha included, and indexes 2 and 3 give colour
    // 0 and colour 1.
    EXPECT_EQ(pixels[0], (Pixel { 0, 0, 0, 0 }));
    // c0 - c1 / 4: red 248 - 62; blue 248 - 0.
    EXPECT_EQ(pixels[1], (Pixel { 186, 0, 248, 255 }));
    EXPECT_EQ(pixels[2], (Pixel { 248, 0, 248, 255 }));
    EXPECT_EQ(pixels[3], (Pixel { 248, 0, 0, 255 }));
    // A channel that would go below zero stays at zero.
    const auto low = decode(colorBlock(kModeBit | kBlue555, kRed565 | kBlue565, 1), ATITCDecodeFlag::ATC_RGB);
    // Only pixel 0 uses index 1. Its red is 0 - 248 / 4, which would go below zero and so stays 0;
    // its blue is 248 - 62 = 186.
    EXPECT_EQ(low[0], (Pixel { 0, 0, 186, 255 }));
}

TEST(ATITC, AlphaBlocksPrecedeTheColourBlock)
{
    std::vector<uint8_t> explicitAlpha = { 0x1F, 0, 0, 0, 0, 0, 0, 0 };
    const auto colour = colorBlock(kModeBit, kRed565, 0);
    explicitAlpha.insert(explicitAlpha.end(), colour.begin(), colour.end());
    const auto e = decode(explicitAlpha, ATITCDecodeFlag::ATC_EXPLICIT_ALPHA);
    // Explicit alpha uses four bits per pixel, multiplied by 17: nibble 0xF gives 255 and 0x1
    // gives 17. It replaces the zero alpha that index 0 has in mode-bit mode.
    EXPECT_EQ(e[0], (Pixel { 0, 0, 0, 255 }));
    EXPECT_EQ(e[1], (Pixel { 0, 0, 0, 17 }));

    // Equal end points: index 7 (pixel 0) is 255, index 6 (pixel 1) is 0, index 0 the end point.
    std::vector<uint8_t> interpolated = { 40, 40, 0x37, 0, 0, 0, 0, 0 };
    interpolated.insert(interpolated.end(), colour.begin(), colour.end());
    const auto i = decode(interpolated, ATITCDecodeFlag::ATC_INTERPOLATED_ALPHA);
    EXPECT_EQ(i[0][3], 255);
    EXPECT_EQ(i[1][3], 0);
    EXPECT_EQ(i[2][3], 40);
}

TEST(ATITC, ClipsPartialTilesAndRefusesShortData)
{
    const auto block = colorBlock(kRed555, 0, 0);
    // A 2 x 1 image takes only the first two pixels of the tile's top row.
    const auto pixels = decode(block, ATITCDecodeFlag::ATC_RGB, 2, 1);
    EXPECT_EQ(pixels.size(), 2u);
    EXPECT_EQ(pixels[1], (Pixel { 248, 0, 0, 255 }));

    std::vector<uint8_t> out(64, 0xAB);
    EXPECT_FALSE(engine::atitcDecode(
        block.data(), block.size(), out.data(), 4, 4, ATITCDecodeFlag::ATC_INTERPOLATED_ALPHA));
    EXPECT_FALSE(engine::atitcDecode(block.data(), block.size(), out.data(), 4, 4, ATITCDecodeFlag(0)));
    EXPECT_EQ(out[0], 0xAB);
    // 8 x 9 pixels round up to 2 x 3 tiles, each 16 bytes when explicit alpha is used.
    EXPECT_EQ(engine::atitcGetEncodedDataSize(8, 9, ATITCDecodeFlag::ATC_EXPLICIT_ALPHA), 6u * 16u);
}
