#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

// Helpers of the 4 x 4 block decoder tests (S3TC, ATITC).
namespace blocktest {

using Pixel = std::array<uint8_t, 4>;

// An 8-byte colour block: two little-endian end points, then 32 bits of 2-bit indexes.
inline std::vector<uint8_t> colorBlock(uint16_t c0, uint16_t c1, uint32_t indexes)
{
    return { uint8_t(c0), uint8_t(c0 >> 8), uint8_t(c1), uint8_t(c1 >> 8), uint8_t(indexes),
        uint8_t(indexes >> 8), uint8_t(indexes >> 16), uint8_t(indexes >> 24) };
}

// Decodes the blocks with decode(encoded, length, output, width, height, kind) into
// a width x height RGBA buffer filled with 0xAB first, expects success and returns
// the pixels.
template <typename Decode, typename Kind>
std::vector<Pixel> decodePixels(
    Decode decode, const std::vector<uint8_t>& blocks, Kind kind, uint32_t width, uint32_t height)
{
    std::vector<uint8_t> out(size_t(width) * height * 4, 0xAB);
    EXPECT_TRUE(decode(blocks.data(), blocks.size(), out.data(), width, height, kind));
    std::vector<Pixel> pixels(size_t(width) * height);
    for (size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = { out[i * 4], out[i * 4 + 1], out[i * 4 + 2], out[i * 4 + 3] };
    }
    return pixels;
}

} // namespace blocktest
