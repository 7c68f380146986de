#include "engine/rendering/decoders/ATITC.h"

#include "engine/rendering/decoders/BlockDecoding.h"

#include <algorithm>

namespace engine {

namespace {

using namespace blockdecoding;

static_assert(int32_t(ATITCDecodeFlag::ATC_RGB) == int32_t(AlphaBlock::NONE)
    && int32_t(ATITCDecodeFlag::ATC_EXPLICIT_ALPHA) == int32_t(AlphaBlock::EXPLICIT)
    && int32_t(ATITCDecodeFlag::ATC_INTERPOLATED_ALPHA) == int32_t(AlphaBlock::INTERPOLATED));

int expand5(int v)
{
    return v << 3;
}

int expand6(int v)
{
    return (v << 2) | (v >> 4);
}

// Red and blue keep their low bits zero; green repeats its top two bits, as for S3TC.
// Colour 0: mode bit 15, then red, green, blue in 5 bits each (red highest); its green is
// widened to 6 bits by repeating its top bit.
Rgb expandColor0(uint16_t c)
{
    const int green5 = (c >> 5) & 0x1F;
    return { expand5((c >> 10) & 0x1F), expand6((green5 << 1) | (green5 >> 4)), expand5(c & 0x1F) };
}

// Colour 1: red 5, green 6, blue 5 bits (red highest).
Rgb expandColor1(uint16_t c)
{
    return { expand5((c >> 11) & 0x1F), expand6((c >> 5) & 0x3F), expand5(c & 0x1F) };
}

// An 8-byte ATC colour block. Mode bit clear: c0, 2/3 c0 + 1/3 c1, 1/3 c0 + 2/3 c1, c1.
// Mode bit set: transparent black, c0 - c1 / 4 (floored at 0), c0, c1. Without `alpha`
// every entry is opaque except the transparent-black one.
void decodeColorBlock(const uint8_t* block, const uint8_t* alpha, uint8_t pixels[BLOCK_PIXELS][4])
{
    const uint16_t c0 = readLittleEndian16(block);
    const uint16_t c1 = readLittleEndian16(block + 2);
    const Rgb e0 = expandColor0(c0);
    const Rgb e1 = expandColor1(c1);
    const uint32_t indexes = readLittleEndian32(block + 4);
    if ((c0 & 0x8000) == 0) {
        const uint8_t palette[4][4] = {
            { uint8_t(e0.r), uint8_t(e0.g), uint8_t(e0.b), 255 },
            { mixTwoToOne(e0.r, e1.r), mixTwoToOne(e0.g, e1.g), mixTwoToOne(e0.b, e1.b), 255 },
            { mixTwoToOne(e1.r, e0.r), mixTwoToOne(e1.g, e0.g), mixTwoToOne(e1.b, e0.b), 255 },
            { uint8_t(e1.r), uint8_t(e1.g), uint8_t(e1.b), 255 },
        };
        writePalettePixels(palette, indexes, alpha, pixels);
        return;
    }
    const uint8_t palette[4][4] = {
        { 0, 0, 0, 0 },
        { uint8_t(std::max(0, e0.r - e1.r / 4)), uint8_t(std::max(0, e0.g - e1.g / 4)),
            uint8_t(std::max(0, e0.b - e1.b / 4)), 255 },
        { uint8_t(e0.r), uint8_t(e0.g), uint8_t(e0.b), 255 },
        { uint8_t(e1.r), uint8_t(e1.g), uint8_t(e1.b), 255 },
    };
    writePalettePixels(palette, indexes, alpha, pixels);
}

} // namespace

size_t atitcGetEncodedDataSize(uint32_t width, uint32_t height, ATITCDecodeFlag kind)
{
    return colorBlocksSize(width, height, static_cast<int32_t>(kind));
}

bool atitcDecode(const uint8_t* encoded, size_t encodedLength, uint8_t* output, uint32_t width,
    uint32_t height, ATITCDecodeFlag kind)
{
    return decodeColorBlocks(
        encoded, encodedLength, output, width, height, static_cast<int32_t>(kind), decodeColorBlock);
}

} // namespace engine
