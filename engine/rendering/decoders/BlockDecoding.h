#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Pieces shared by the 4 x 4 block decoders (S3TC, ATITC, ETC1). Internal to the decoders.
namespace engine::blockdecoding {

constexpr int BLOCK_PIXELS = 16;

// What precedes each 8-byte colour block. The values are the numbers of both
// decoders' kinds: DXT1/3/5, and the ATC kinds numbered after them.
enum class AlphaBlock : int32_t {
    NONE = 1,
    EXPLICIT = 3, // 8 bytes of 4-bit alpha
    INTERPOLATED = 5, // 8 bytes: two end points and 3-bit indexes
};

struct Rgb {
    int r, g, b;
};

inline size_t encodedSize(uint32_t width, uint32_t height, size_t blockBytes)
{
    return ((size_t(width) + 3) / 4) * ((size_t(height) + 3) / 4) * blockBytes;
}

// False for a kind number that names no kind.
inline bool alphaBlockOf(int32_t kind, AlphaBlock* alpha)
{
    switch (static_cast<AlphaBlock>(kind)) {
    case AlphaBlock::NONE:
    case AlphaBlock::EXPLICIT:
    case AlphaBlock::INTERPOLATED:
        *alpha = static_cast<AlphaBlock>(kind);
        return true;
    }
    return false;
}

inline size_t bytesPerBlock(AlphaBlock alpha)
{
    return alpha == AlphaBlock::NONE ? 8 : 16;
}

// Bytes of the blocks of a width x height image of the given kind number; 0 for an
// unknown kind.
inline size_t colorBlocksSize(uint32_t width, uint32_t height, int32_t kind)
{
    AlphaBlock alpha;
    return alphaBlockOf(kind, &alpha) ? encodedSize(width, height, bytesPerBlock(alpha)) : 0;
}

// (2 a + b) / 3 as the decoders round it.
inline uint8_t mixTwoToOne(int a, int b)
{
    return static_cast<uint8_t>((42 * a + 21 * b) >> 6);
}

inline uint16_t readLittleEndian16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline uint32_t readLittleEndian32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Fills 16 pixels from a four-entry RGBA palette and the 2-bit indexes (pixel 0
// lowest) of a colour block; with `alpha` its values replace the palette's alpha.
inline void writePalettePixels(
    const uint8_t palette[4][4], uint32_t indexes, const uint8_t* alpha, uint8_t pixels[BLOCK_PIXELS][4])
{
    for (int i = 0; i < BLOCK_PIXELS; ++i) {
        const uint8_t* colour = palette[(indexes >> (2 * i)) & 3];
        pixels[i][0] = colour[0];
        pixels[i][1] = colour[1];
        pixels[i][2] = colour[2];
        pixels[i][3] = alpha ? alpha[i] : colour[3];
    }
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

// Calls visit(x, y, columns, rows) for each started 4 x 4 tile of a width x height
// image in row order: (x, y) is the tile's top-left pixel, columns and rows its part
// inside the image (1 to 4 each).
template <typename Visit> void forEachTile(uint32_t width, uint32_t height, Visit visit)
{
    for (uint32_t y = 0; y < height; y += 4) {
        const uint32_t rows = std::min<uint32_t>(4, height - y);
        for (uint32_t x = 0; x < width; x += 4) {
            visit(x, y, std::min<uint32_t>(4, width - x), rows);
        }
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
    forEachTile(width, height, [&](uint32_t tileX, uint32_t tileY, uint32_t columns, uint32_t rows) {
        decodeBlock(encoded, pixels);
        encoded += blockBytes;
        for (uint32_t y = 0; y < rows; ++y) {
            uint8_t* out = output + (size_t(tileY + y) * width + tileX) * 4;
            std::memcpy(out, pixels[y * 4], size_t(columns) * 4);
        }
    });
    return true;
}

// Decodes an image of colour blocks of the given kind number, each preceded by its
// alpha block unless the kind has none. decodeColor(colourBlock, alpha, pixels) fills
// 16 pixels; alpha is null without an alpha block. False for an unknown kind and
// for short data, with nothing written.
template <typename DecodeColor>
bool decodeColorBlocks(const uint8_t* encoded, size_t encodedLength, uint8_t* output, uint32_t width,
    uint32_t height, int32_t kind, DecodeColor decodeColor)
{
    AlphaBlock alpha;
    if (!alphaBlockOf(kind, &alpha)) {
        return false;
    }
    return decodeImage(encoded, encodedLength, output, width, height, bytesPerBlock(alpha),
        [alpha, &decodeColor](const uint8_t* block, uint8_t pixels[BLOCK_PIXELS][4]) {
            if (alpha == AlphaBlock::NONE) {
                decodeColor(block, nullptr, pixels);
                return;
            }
            uint8_t values[BLOCK_PIXELS];
            if (alpha == AlphaBlock::EXPLICIT) {
                decodeExplicitAlpha(block, values);
            } else {
                decodeInterpolatedAlpha(block, values);
            }
            decodeColor(block + 8, values, pixels);
        });
}

} // namespace engine::blockdecoding
