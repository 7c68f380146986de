#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Pieces shared by the 4 x 4 block decoders (S3TC, ATITC). Internal to the decoders.
namespace engine::blockdecoding {

constexpr int BLOCK_PIXELS = 16;

inline size_t encodedSize(uint32_t width, uint32_t height, size_t blockBytes)
{
    return ((size_t(width) + 3) / 4) * ((size_t(height) + 3) / 4) * blockBytes;
}

inline uint16_t readLittleEndian16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline uint32_t readLittleEndian32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// 8 bytes of 4-bit alpha, pixel 0 in the lowest bits; each value scaled by 17.
inline void decodeExplicitAlpha(const uint8_t* block, uint8_t alpha[BLOCK_PIXELS])
{
    for (int i = 0; i < BLOCK_PIXELS; ++i) {
        const int nibble = (block[i / 2] >> ((i % 2) * 4)) & 0xF;
        alpha[i] = static_cast<uint8_t>(nibble * 17);
    }
}

// Two alpha end points and 48 bits of 3-bit indexes into their eight-entry palette.
inline void decodeInterpolatedAlpha(const uint8_t* block, uint8_t alpha[BLOCK_PIXELS])
{
    const int a0 = block[0];
    const int a1 = block[1];
    int palette[8] = { a0, a1 };
    if (a0 > a1) {
        for (int i = 1; i <= 6; ++i) {
            palette[i + 1] = ((7 - i) * a0 + i * a1) / 7;
        }
    } else {
        for (int i = 1; i <= 4; ++i) {
            palette[i + 1] = ((5 - i) * a0 + i * a1) / 5;
        }
        palette[6] = 0;
        palette[7] = 255;
    }
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i) {
        bits |= uint64_t(block[2 + i]) << (8 * i);
    }
    for (int i = 0; i < BLOCK_PIXELS; ++i) {
        alpha[i] = static_cast<uint8_t>(palette[(bits >> (3 * i)) & 7]);
    }
}

// Walks the started 4 x 4 tiles of a width x height image in row order, `blockBytes`
// of input each. decodeBlock(block, pixels) fills 16 RGBA pixels (row-major); they are
// copied into `output` (width x height x 4 bytes) clipped to the image. False, with
// nothing written, when `encodedLength` is short.
template <typename DecodeBlock>
bool decodeImage(const uint8_t* encoded, size_t encodedLength, uint8_t* output, uint32_t width,
    uint32_t height, size_t blockBytes, DecodeBlock decodeBlock)
{
    if (encodedLength < encodedSize(width, height, blockBytes)) {
        return false;
    }
    uint8_t pixels[BLOCK_PIXELS][4];
    for (uint32_t by = 0; by < height; by += 4) {
        const uint32_t rows = std::min<uint32_t>(4, height - by);
        for (uint32_t bx = 0; bx < width; bx += 4) {
            decodeBlock(encoded, pixels);
            encoded += blockBytes;
            const uint32_t columns = std::min<uint32_t>(4, width - bx);
            for (uint32_t y = 0; y < rows; ++y) {
                uint8_t* out = output + (size_t(by + y) * width + bx) * 4;
                std::memcpy(out, pixels[y * 4], size_t(columns) * 4);
            }
        }
    }
    return true;
}

} // namespace engine::blockdecoding
