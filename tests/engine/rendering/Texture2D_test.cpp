/*
 * Converts pixel data between formats and checks the bit-depth table through Texture2D's static
 * helpers. The convert helper wraps convertDataToFormat, copies whatever buffer it returns and
 * frees that buffer only when it is not the caller's input. word reads the first two output bytes
 * as one host-order 16-bit value so packed formats can be compared as hex numbers. The cases cover
 * packing one pixel, widening grey and RGB sources, pairs that return the input untouched, and the
 * format table.
 */
#include "engine/rendering/Texture2D.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using engine::Texture2D;
using PixelFormat = Texture2D::PixelFormat;

// Holds the format convertDataToFormat reports together with a copy of the output bytes, so the
// caller's buffer can be freed at once.
struct Converted {
    PixelFormat format;
    std::vector<unsigned char> bytes;
};

Converted convert(const std::vector<unsigned char>& input, PixelFormat from, PixelFormat to)
{
    // The output pointer stays null until the conversion sets it to either a new buffer or the
    // input itself.
    unsigned char* out = nullptr;
    int64_t outLen = 0;
    Converted result;
    result.format = Texture2D::convertDataToFormat(
        input.data(), static_cast<int64_t>(input.size()), from, to, &out, &outLen);
    // The bytes are copied before any free, so the result never points into released memory.
    result.bytes.assign(out, out + outLen);
    // A conversion that changes nothing hands back the input pointer, and freeing that would
    // release the vector's own storage.
    if (out != input.data()) {
        std::free(out);
    }
    return result;
}

// memcpy reads the first two bytes in host byte order without an alignment cast, which matches how
// a packed 16-bit pixel is stored in memory.
uint16_t word(const Converted& converted)
{
    uint16_t value = 0;
    std::memcpy(&value, converted.bytes.data(), sizeof(value));
    return value;
}

TEST(Texture2DConversion, PacksOneOrangePixelIntoEachFormat)
{
    const std::vector<unsigned char> orange = { 255, 128, 0, 255 };
    // RGB565 keeps the top 5, 6 and 5 bits: (255>>3)<<11 = 0xF800, plus (128>>2)<<5 = 0x0400, plus
    // 0 for blue, gives 0xFC00.
    EXPECT_EQ(word(convert(orange, PixelFormat::RGBA8888, PixelFormat::RGB565)), 0xFC00);
    // Each channel keeps its top 4 bits: 0xF000 for red, 0x0800 for green, 0 for blue and 0xF for
    // alpha, which sum to 0xF80F.
    EXPECT_EQ(word(convert(orange, PixelFormat::RGBA8888, PixelFormat::RGBA4444)), 0xF80F);
    // 5 bits per colour and 1 alpha bit: 0xF800 for red, (128>>3)<<6 = 0x0400 for green and 1 for
    // the opaque alpha give 0xFC01.
    EXPECT_EQ(word(convert(orange, PixelFormat::RGBA8888, PixelFormat::RGB5A1)), 0xFC01);

    const Converted grey = convert(orange, PixelFormat::RGBA8888, PixelFormat::I8);
    EXPECT_EQ(grey.format, PixelFormat::I8);
    ASSERT_EQ(grey.bytes.size(), 1u);
    // The grey is a weighted mix rather than one channel; for example, weights of 299, 587 and 114
    // per thousand give (255*299 + 128*587)/1000 = 151.
    EXPECT_EQ(grey.bytes[0], 151);

    const Converted greyAlpha = convert(orange, PixelFormat::RGBA8888, PixelFormat::AI88);
    // AI88 stores the same grey followed by the untouched alpha byte.
    EXPECT_EQ(greyAlpha.bytes, (std::vector<unsigned char> { 151, 255 }));
}

TEST(Texture2DConversion, SourcesWithoutAlphaOrColourExpand)
{
    // Two grey pixels.
    const Converted rgba = convert({ 10, 200 }, PixelFormat::I8, PixelFormat::RGBA8888);
    EXPECT_EQ(rgba.format, PixelFormat::RGBA8888);
    // Each grey byte is copied into R, G and B, and alpha is filled with 255 because I8 has none.
    EXPECT_EQ(rgba.bytes, (std::vector<unsigned char> { 10, 10, 10, 255, 200, 200, 200, 255 }));

    const Converted alpha = convert({ 90, 33 }, PixelFormat::AI88, PixelFormat::A8);
    // Only the second byte of each AI88 pair, the alpha, survives in A8.
    EXPECT_EQ(alpha.bytes, (std::vector<unsigned char> { 33 }));

    const Converted rgb = convert({ 1, 2, 3 }, PixelFormat::RGB888, PixelFormat::RGBA8888);
    // RGB888 gains an opaque alpha byte.
    EXPECT_EQ(rgb.bytes, (std::vector<unsigned char> { 1, 2, 3, 255 }));
}

TEST(Texture2DConversion, UnlistedPairsAndAutoKeepTheInput)
{
    const std::vector<unsigned char> rgb = { 1, 2, 3 };
    const struct {
        PixelFormat from;
        PixelFormat to;
    } kept[] = {
        { PixelFormat::RGB888, PixelFormat::A8 },
        { PixelFormat::RGB888, PixelFormat::AUTO },
        { PixelFormat::RGB888, PixelFormat::RGB888 },
        { PixelFormat::RGB565, PixelFormat::RGBA8888 },
    };
    // Every pair in the list must return its source format, hand back the input pointer unchanged
    // and leave the length at 3 bytes.
    for (const auto& pair : kept) {
        unsigned char* out = nullptr;
        int64_t outLen = 0;
        EXPECT_EQ(
            Texture2D::convertDataToFormat(rgb.data(), 3, pair.from, pair.to, &out, &outLen), pair.from);
        EXPECT_EQ(out, rgb.data());
        EXPECT_EQ(outLen, 3);
    }
}

TEST(Texture2DFormats, TableHasTheSixteenUploadableFormats)
{
    // The map lists 16 formats, and getBitsPerPixelForFormat reads it; NONE and ETC both come back
    // as 0, so a size computed from either is 0 bytes.
    EXPECT_EQ(Texture2D::getPixelFormatInfoMap().size(), 16u);
    EXPECT_EQ(Texture2D::getBitsPerPixelForFormat(PixelFormat::RGBA8888), 32);
    EXPECT_EQ(Texture2D::getBitsPerPixelForFormat(PixelFormat::RGB888), 24);
    EXPECT_EQ(Texture2D::getBitsPerPixelForFormat(PixelFormat::RGB5A1), 16);
    EXPECT_EQ(Texture2D::getBitsPerPixelForFormat(PixelFormat::PVRTC2A), 2);
    EXPECT_EQ(Texture2D::getBitsPerPixelForFormat(PixelFormat::S3TC_DXT5), 8);
    EXPECT_EQ(Texture2D::getBitsPerPixelForFormat(PixelFormat::NONE), 0);
    EXPECT_EQ(Texture2D::getBitsPerPixelForFormat(PixelFormat::ETC), 0);
    EXPECT_TRUE(Texture2D::getPixelFormatInfoMap().at(PixelFormat::S3TC_DXT1).compressed);
    EXPECT_FALSE(Texture2D::getPixelFormatInfoMap().at(PixelFormat::RGB565).alpha);
}

} // namespace
