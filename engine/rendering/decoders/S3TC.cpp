#include "engine/rendering/decoders/S3TC.h"

#include "engine/rendering/decoders/BlockDecoding.h"

namespace engine {

namespace {

using namespace blockdecoding;

struct Rgb {
    int r, g, b;
};

Rgb expand565(uint16_t c)
{
    const int green = (c >> 5) & 0x3F;
    return { ((c >> 11) & 0x1F) << 3, (green << 2) | (green >> 4), (c & 0x1F) << 3 };
}

// An 8-byte colour block: two RGB565 end points, then 2-bit indexes, pixel 0 lowest.
// With `alpha` the block always uses its four-colour palette; without, DXT1's
// three-colour mode (c0 <= c1) turns index 3 into transparent black.
void decodeColorBlock(const uint8_t* block, const uint8_t* alpha, uint8_t pixels[BLOCK_PIXELS][4])
{
    const uint16_t c0 = readLittleEndian16(block);
    const uint16_t c1 = readLittleEndian16(block + 2);
    const Rgb e0 = expand565(c0);
    const Rgb e1 = expand565(c1);
    uint8_t palette[4][4] = {
        { uint8_t(e0.r), uint8_t(e0.g), uint8_t(e0.b), 255 },
        { uint8_t(e1.r), uint8_t(e1.g), uint8_t(e1.b), 255 },
    };
    if (c0 > c1 || alpha) {
        palette[2][0] = uint8_t((42 * e0.r + 21 * e1.r) >> 6);
        palette[2][1] = uint8_t((42 * e0.g + 21 * e1.g) >> 6);
        palette[2][2] = uint8_t((42 * e0.b + 21 * e1.b) >> 6);
        palette[3][0] = uint8_t((21 * e0.r + 42 * e1.r) >> 6);
        palette[3][1] = uint8_t((21 * e0.g + 42 * e1.g) >> 6);
        palette[3][2] = uint8_t((21 * e0.b + 42 * e1.b) >> 6);
        palette[3][3] = 255;
    } else {
        palette[2][0] = uint8_t((e0.r + e1.r) / 2);
        palette[2][1] = uint8_t((e0.g + e1.g) / 2);
        palette[2][2] = uint8_t((e0.b + e1.b) / 2);
        // palette[3] stays transparent black.
    }
    palette[2][3] = 255;

    const uint32_t indexes = readLittleEndian32(block + 4);
    for (int i = 0; i < BLOCK_PIXELS; ++i) {
        const uint8_t* colour = palette[(indexes >> (2 * i)) & 3];
        pixels[i][0] = colour[0];
        pixels[i][1] = colour[1];
        pixels[i][2] = colour[2];
        pixels[i][3] = alpha ? alpha[i] : colour[3];
    }
}

} // namespace

size_t s3tcGetEncodedDataSize(uint32_t width, uint32_t height, S3TCDecodeFlag kind)
{
    switch (kind) {
    case S3TCDecodeFlag::DXT1:
        return encodedSize(width, height, 8);
    case S3TCDecodeFlag::DXT3:
    case S3TCDecodeFlag::DXT5:
        return encodedSize(width, height, 16);
    }
    return 0;
}

bool s3tcDecode(const uint8_t* encoded, size_t encodedLength, uint8_t* output, uint32_t width,
    uint32_t height, S3TCDecodeFlag kind)
{
    switch (kind) {
    case S3TCDecodeFlag::DXT1:
        return decodeImage(encoded, encodedLength, output, width, height, 8,
            [](const uint8_t* block, uint8_t pixels[BLOCK_PIXELS][4]) {
                decodeColorBlock(block, nullptr, pixels);
            });
    case S3TCDecodeFlag::DXT3:
        return decodeImage(encoded, encodedLength, output, width, height, 16,
            [](const uint8_t* block, uint8_t pixels[BLOCK_PIXELS][4]) {
                uint8_t alpha[BLOCK_PIXELS];
                decodeExplicitAlpha(block, alpha);
                decodeColorBlock(block + 8, alpha, pixels);
            });
    case S3TCDecodeFlag::DXT5:
        return decodeImage(encoded, encodedLength, output, width, height, 16,
            [](const uint8_t* block, uint8_t pixels[BLOCK_PIXELS][4]) {
                uint8_t alpha[BLOCK_PIXELS];
                decodeInterpolatedAlpha(block, alpha);
                decodeColorBlock(block + 8, alpha, pixels);
            });
    }
    return false;
}

} // namespace engine
