#include "engine/rendering/decoders/S3TC.h"

#include "engine/rendering/decoders/BlockDecoding.h"

namespace engine {

namespace {

using namespace blockdecoding;

static_assert(int32_t(S3TCDecodeFlag::DXT1) == int32_t(AlphaBlock::NONE)
    && int32_t(S3TCDecodeFlag::DXT3) == int32_t(AlphaBlock::EXPLICIT)
    && int32_t(S3TCDecodeFlag::DXT5) == int32_t(AlphaBlock::INTERPOLATED));

// 5- and 6-bit channels widen by repeating their top bits: 31 becomes 255.
Rgb expand565(uint16_t c)
{
    const int red = (c >> 11) & 0x1F;
    const int green = (c >> 5) & 0x3F;
    const int blue = c & 0x1F;
    return { (red << 3) | (red >> 2), (green << 2) | (green >> 4), (blue << 3) | (blue >> 2) };
}

// The colour between two end points, `weight` thirds of the way towards `to`
// (integer division, as the reference decoders do).
uint8_t third(int from, int to, int weight)
{
    return static_cast<uint8_t>(((3 - weight) * from + weight * to) / 3);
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
        for (int weight = 1; weight <= 2; ++weight) {
            uint8_t* entry = palette[1 + weight];
            entry[0] = third(e0.r, e1.r, weight);
            entry[1] = third(e0.g, e1.g, weight);
            entry[2] = third(e0.b, e1.b, weight);
            entry[3] = 255;
        }
    } else {
        palette[2][0] = uint8_t((e0.r + e1.r) / 2);
        palette[2][1] = uint8_t((e0.g + e1.g) / 2);
        palette[2][2] = uint8_t((e0.b + e1.b) / 2);
        palette[2][3] = 255;
        // palette[3] stays transparent black.
    }
    writePalettePixels(palette, readLittleEndian32(block + 4), alpha, pixels);
}

} // namespace

size_t s3tcGetEncodedDataSize(uint32_t width, uint32_t height, S3TCDecodeFlag kind)
{
    return colorBlocksSize(width, height, static_cast<int32_t>(kind));
}

bool s3tcDecode(const uint8_t* encoded, size_t encodedLength, uint8_t* output, uint32_t width,
    uint32_t height, S3TCDecodeFlag kind)
{
    return decodeColorBlocks(
        encoded, encodedLength, output, width, height, static_cast<int32_t>(kind), decodeColorBlock);
}

} // namespace engine
