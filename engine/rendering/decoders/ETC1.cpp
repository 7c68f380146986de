/*
 * Decodes ETC1-compressed RGB textures and reads the 16-byte PKM header that comes before them.
 * etc1PkmIsValid and the two size getters inspect the header. etc1DecodeImage then walks the image
 * tile by tile through blockdecoding::forEachTile. It expands each 8-byte block with decodeBlock
 * into a 4 x 4 RGB scratch array and copies the visible part into the caller's rows as RGB888 or
 * RGB565. The caller sizes and strides the output; nothing is allocated here.
 */
#include "engine/rendering/decoders/ETC1.h"

#include "engine/rendering/decoders/BlockDecoding.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

constexpr int kModifierTable[8][4] = {
    { 2, 8, -2, -8 },
    { 5, 17, -5, -17 },
    { 9, 29, -9, -29 },
    { 13, 42, -13, -42 },
    { 18, 60, -18, -60 },
    { 24, 80, -24, -80 },
    { 33, 106, -33, -106 },
    { 47, 183, -47, -183 },
};

constexpr int kDeltaTable[8] = { 0, 1, 2, 3, -4, -3, -2, -1 };

constexpr size_t kBlockSize = 8;

uint16_t readBigEndian16(const uint8_t* p)
{
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

uint32_t readBigEndian32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// Widens a 4-bit channel by repeating it in both nibbles: 0xA becomes 0xAA, and 0 and 15 map to 0
// and 255.
uint8_t expand4(int v)
{
    v &= 0xF;
    return static_cast<uint8_t>((v << 4) | v);
}

// Differential colours outside 0..31 are invalid streams; keeping the low five bits
// makes them decode to something defined.
uint8_t expand5(int v)
{
    // Example: 31 becomes 248 | 7 = 255 and 0 stays 0. A first value of 2 with a delta of -4 gives
    // -2, whose low five bits are 30.
    v &= 0x1F;
    return static_cast<uint8_t>((v << 3) | (v >> 2));
}

uint8_t clampChannel(int v)
{
    // Base plus modifier can leave 0..255: a base of 250 with a modifier of 8 gives 258, which is
    // stored as 255.
    return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

// Decodes one 8-byte block into 4 x 4 RGB triples, row-major.
void decodeBlock(const uint8_t* block, uint8_t rgb[16][3])
{
    const uint32_t high = readBigEndian32(block);
    const uint32_t low = readBigEndian32(block + 4);
    // Bit 1 chooses differential mode (a 5-bit base plus a 3-bit signed delta per channel) over
    // two independent 4-bit bases. Bit 0 splits the block into top and bottom halves instead of
    // left and right.
    const bool differential = (high & 2) != 0;
    const bool flipped = (high & 1) != 0;
    // Each half picks its row of kModifierTable with a 3-bit codeword; each pixel's 2-bit index
    // then picks the column.
    const int codeword[2] = { int((high >> 5) & 7), int((high >> 2) & 7) };

    uint8_t base[2][3];
    for (int channel = 0; channel < 3; ++channel) {
        const int byte = block[channel];
        if (differential) {
            const int first = byte >> 3;
            base[0][channel] = expand5(first);
            // kDeltaTable maps the low three bits to -4..3, which is added to the first base
            // before widening.
            base[1][channel] = expand5(first + kDeltaTable[byte & 7]);
        } else {
            base[0][channel] = expand4(byte >> 4);
            base[1][channel] = expand4(byte);
        }
    }

    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 4; ++y) {
            // Index bits are stored column by column (bit = x * 4 + y), while the output array is
            // row-major. A pixel's high index bit sits 16 bits above its low one in `low`.
            const int bit = x * 4 + y;
            const int index = int(((low >> (16 + bit)) & 1) << 1 | ((low >> bit) & 1));
            // Unflipped, columns 2-3 use the second base; flipped, rows 2-3 do.
            const int sub = flipped ? (y >= 2 ? 1 : 0) : (x >= 2 ? 1 : 0);
            const int modifier = kModifierTable[codeword[sub]][index];
            uint8_t* out = rgb[y * 4 + x];
            for (int channel = 0; channel < 3; ++channel) {
                out[channel] = clampChannel(base[sub][channel] + modifier);
            }
        }
    }
}

} // namespace

bool etc1PkmIsValid(const uint8_t* header)
{
    if (std::memcmp(header, "PKM 10", 6) != 0) {
        return false;
    }
    const uint16_t format = readBigEndian16(header + 6);
    const uint16_t encodedWidth = readBigEndian16(header + 8);
    const uint16_t encodedHeight = readBigEndian16(header + 10);
    const uint16_t width = readBigEndian16(header + 12);
    const uint16_t height = readBigEndian16(header + 14);
    return format == 0 && encodedWidth >= width && encodedWidth - width < 4 && encodedHeight >= height
        && encodedHeight - height < 4;
}

uint16_t etc1PkmGetWidth(const uint8_t* header)
{
    return readBigEndian16(header + 12);
}

uint16_t etc1PkmGetHeight(const uint8_t* header)
{
    return readBigEndian16(header + 14);
}

size_t etc1GetEncodedDataSize(uint32_t width, uint32_t height)
{
    return blockdecoding::encodedSize(width, height, kBlockSize);
}

int etc1DecodeImage(const uint8_t* encoded, size_t encodedLength, uint8_t* output, uint32_t width,
    uint32_t height, int pixelSize, uint32_t stride)
{
    // Both checks run before anything is written, so a -1 return leaves `output` untouched.
    if (pixelSize != 2 && pixelSize != 3) {
        return -1;
    }
    // The length check ensures there is one 8-byte block for every tile that
    // etc1GetEncodedDataSize counts, which bounds the block reads below.
    if (size_t(stride) < size_t(width) * size_t(pixelSize)
        || encodedLength < etc1GetEncodedDataSize(width, height)) {
        return -1;
    }

    uint8_t block[16][3];
    blockdecoding::forEachTile(
        width, height, [&](uint32_t tileX, uint32_t tileY, uint32_t columns, uint32_t rows) {
            // Each tile consumes the next block, so blocks must be stored in the order forEachTile
            // visits tiles. `columns` and `rows` limit the copy to the visible part of an edge
            // tile.
            decodeBlock(encoded, block);
            encoded += kBlockSize;
            for (uint32_t y = 0; y < rows; ++y) {
                uint8_t* out = output + size_t(tileY + y) * stride + size_t(tileX) * pixelSize;
                for (uint32_t x = 0; x < columns; ++x) {
                    const uint8_t* rgb = block[y * 4 + x];
                    if (pixelSize == 3) {
                        out[0] = rgb[0];
                        out[1] = rgb[1];
                        out[2] = rgb[2];
                    } else {
                        // RGB565 keeps the top 5, 6 and 5 bits. Pure red (255, 0, 0) packs to
                        // 0xF800 and is written as 0x00 then 0xF8.
                        const uint16_t packed = static_cast<uint16_t>(
                            ((rgb[0] >> 3) << 11) | ((rgb[1] >> 2) << 5) | (rgb[2] >> 3));
                        out[0] = static_cast<uint8_t>(packed & 0xFF);
                        out[1] = static_cast<uint8_t>(packed >> 8);
                    }
                    out += pixelSize;
                }
            }
        });
    return 0;
}

} // namespace engine
