/*
 * Exercises engine::tgaLoadBuffer on TGA files built in memory: an 18-byte header from header()
 * plus pixel bytes, or whole files written by outside tools. Each load gives a record owned by
 * Record, whose deleter frees the pixel buffer and then the record. Tests check the record's
 * status and compare imageData, sized by pixels(), with the expected bytes. The expected output is
 * bottom row first, with BGR(A) turned into RGB(A) and 8- and 16-bit pixels left as stored.
 */
#include "engine/rendering/decoders/TGA.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

struct FreeRecord {
    void operator()(engine::TGAImage* info) const
    {
        // imageData has to be freed first, because after the second free the record and its
        // pointer are gone.
        std::free(info->imageData);
        std::free(info);
    }
};
using Record = std::unique_ptr<engine::TGAImage, FreeRecord>;

// Fills the standard TGA fields: byte 2 is the image type, 12 to 15 are width and height
// little-endian, 16 is bits per pixel, and 0x20 in byte 17 means a top-left origin. The ID length
// and colour map fields stay zero.
std::vector<uint8_t> header(
    uint8_t type, uint16_t width, uint16_t height, uint8_t depth, bool topOrigin = false)
{
    std::vector<uint8_t> h(18, 0);
    h[2] = type;
    h[12] = uint8_t(width);
    h[13] = uint8_t(width >> 8);
    h[14] = uint8_t(height);
    h[15] = uint8_t(height >> 8);
    h[16] = depth;
    h[17] = topOrigin ? 0x20 : 0;
    return h;
}

Record load(const std::vector<uint8_t>& file)
{
    return Record(engine::tgaLoadBuffer(file.data(), file.size()));
}

std::vector<uint8_t> pixels(const engine::TGAImage& info)
{
    // Bytes per pixel come from pixelDepth / 8, so a 2 x 2 image at 32 bits spans 16 bytes.
    const size_t n = size_t(info.width) * info.height * (info.pixelDepth / 8);
    return std::vector<uint8_t>(info.imageData, info.imageData + n);
}

} // namespace

// With the top origin, the rows swap and flipped is set to 1. Each B, G, R, A becomes R, G, B, A,
// so the stored 9, 10, 11, 12 comes out first as 11, 10, 9, 12.
TEST(TGA, TopOriginTrueColourComesOutBottomRowFirstAsRgba)
{
    // 2 x 2, 32 bits, rows stored top first, pixels B, G, R, A.
    auto file = header(2, 2, 2, 32, true);
    const uint8_t body[] = {
        1, 2, 3, 4, 5, 6, 7, 8, // top row
        9, 10, 11, 12, 13, 14, 15, 16, // bottom row
    };
    file.insert(file.end(), body, body + sizeof body);
    const Record info = load(file);
    ASSERT_TRUE(info);
    ASSERT_EQ(info->status, engine::TGA_OK);
    EXPECT_EQ(info->flipped, 1);
    EXPECT_EQ(
        pixels(*info), (std::vector<uint8_t> { 11, 10, 9, 12, 15, 14, 13, 16, 3, 2, 1, 4, 7, 6, 5, 8 }));
}

TEST(TGA, GreyAndSixteenBitPixelsAreCopiedUnchanged)
{
    auto grey = header(3, 3, 1, 8);
    grey.insert(grey.end(), { 10, 20, 30 });
    const Record g = load(grey);
    ASSERT_EQ(g->status, engine::TGA_OK);
    EXPECT_EQ(pixels(*g), (std::vector<uint8_t> { 10, 20, 30 }));

    auto wide = header(2, 1, 1, 16);
    wide.insert(wide.end(), { 0x34, 0x12 });
    const Record w = load(wide);
    ASSERT_EQ(w->status, engine::TGA_OK);
    EXPECT_EQ(pixels(*w), (std::vector<uint8_t> { 0x34, 0x12 }));
}

TEST(TGA, RunLengthPacketsExpand)
{
    // 4 x 1 at 24 bits: a run of 3, then one raw pixel.
    auto file = header(10, 4, 1, 24);
    // 0x82 has the run bit set and a count of 2 + 1, so one BGR pixel repeats three times. 0x00 is
    // a raw packet of one pixel.
    file.insert(file.end(), { 0x82, 1, 2, 3, 0x00, 4, 5, 6 });
    const Record info = load(file);
    ASSERT_EQ(info->status, engine::TGA_OK);
    EXPECT_EQ(pixels(*info), (std::vector<uint8_t> { 3, 2, 1, 3, 2, 1, 3, 2, 1, 6, 5, 4 }));
}

TEST(TGA, RunLengthDataThatEndsEarlyOrOverrunsStaysInsideTheImage)
{
    // A run of 128 into a 2 x 1 image: clipped to the two pixels.
    auto overrun = header(10, 2, 1, 32);
    // 0xFF is a run of 128 that fills both pixels, so the second packet is never read.
    overrun.insert(overrun.end(), { 0xFF, 1, 2, 3, 4, 0xFF, 9, 9, 9, 9 });
    const Record o = load(overrun);
    ASSERT_EQ(o->status, engine::TGA_OK);
    EXPECT_EQ(pixels(*o), (std::vector<uint8_t> { 3, 2, 1, 4, 3, 2, 1, 4 }));

    // A raw packet announcing 4 pixels with data for one and a half: the rest stays zero.
    auto shortData = header(10, 4, 1, 16);
    // A raw count of 3 + 1 at 2 bytes a pixel asks for 8 bytes. 0xCC is only half a pixel and is
    // dropped.
    shortData.insert(shortData.end(), { 0x03, 0xAA, 0xBB, 0xCC });
    const Record s = load(shortData);
    ASSERT_EQ(s->status, engine::TGA_OK);
    EXPECT_EQ(pixels(*s), (std::vector<uint8_t> { 0xAA, 0xBB, 0, 0, 0, 0, 0, 0 }));
}

TEST(TGA, FailureStatuses)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        int32_t status;
    };
    // 2 x 2 at 24 bits needs 12 pixel bytes, and only 11 are given.
    auto shortRaw = header(2, 2, 2, 24);
    shortRaw.resize(shortRaw.size() + 11);
    // One run packet covers at most 128 pixels, so these 5 bytes cannot fill 65535 x 65535 pixels.
    auto huge = header(10, 0xFFFF, 0xFFFF, 32);
    huge.insert(huge.end(), { 0xFF, 1, 2, 3, 4 });
    const Case cases[] = {
        { "short header", std::vector<uint8_t>(17, 0), engine::TGA_ERROR_MEMORY },
        { "colour-mapped", header(1, 2, 2, 8), engine::TGA_ERROR_INDEXED_COLOR },
        { "colour-mapped run-length", header(9, 2, 2, 8), engine::TGA_ERROR_COMPRESSED_FILE },
        { "zero depth", header(2, 2, 2, 0), engine::TGA_ERROR_COMPRESSED_FILE },
        { "pixels missing", shortRaw, engine::TGA_ERROR_READING_FILE },
        { "zero width", header(2, 0, 2, 24), engine::TGA_ERROR_READING_FILE },
        { "more pixels than runs could hold", huge, engine::TGA_ERROR_READING_FILE },
    };
    for (const Case& c : cases) {
        const Record info = load(c.file);
        // A failed load still returns a record that carries the status; only a null buffer gives
        // nullptr.
        ASSERT_TRUE(info) << c.name;
        EXPECT_EQ(info->status, c.status) << c.name;
    }
    EXPECT_EQ(engine::tgaLoadBuffer(nullptr, 100), nullptr);
}

TEST(TGA, ImageIdAndColourMapAreSkippedBeforeThePixels)
{
    // A 3 x 2 RGBA image (rows top first) written by Pillow with an image ID, raw and
    // run-length, and converted by ImageMagick with a comment, which it writes as the ID.
    const std::vector<uint8_t> magick = { 0x13, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x03, 0x00, 0x02, 0x00, 0x20, 0x08, 0x49, 0x6d, 0x61, 0x67, 0x65, 0x4d, 0x61, 0x67, 0x69, 0x63, 0x6b, 0x20,
        0x63, 0x6f, 0x6d, 0x6d, 0x65, 0x6e, 0x74, 0x1e, 0x14, 0x0a, 0x28, 0x46, 0x3c, 0x32, 0x50, 0x6e, 0x64, 0x5a,
        0x78, 0x00, 0x00, 0xff, 0xff, 0x00, 0xff, 0x00, 0x80, 0xff, 0x00, 0x00, 0x00 };
    const std::vector<uint8_t> pillow = { 0x1f, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x03, 0x00, 0x02, 0x00, 0x20, 0x08, 0x6d, 0x61, 0x64, 0x65, 0x20, 0x62, 0x79, 0x20, 0x50, 0x69, 0x6c, 0x6c,
        0x6f, 0x77, 0x20, 0x77, 0x69, 0x74, 0x68, 0x20, 0x61, 0x6e, 0x20, 0x69, 0x6d, 0x61, 0x67, 0x65, 0x20, 0x49,
        0x44, 0x1e, 0x14, 0x0a, 0x28, 0x46, 0x3c, 0x32, 0x50, 0x6e, 0x64, 0x5a, 0x78, 0x00, 0x00, 0xff, 0xff, 0x00,
        0xff, 0x00, 0x80, 0xff, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x54, 0x52, 0x55,
        0x45, 0x56, 0x49, 0x53, 0x49, 0x4f, 0x4e, 0x2d, 0x58, 0x46, 0x49, 0x4c, 0x45, 0x2e, 0x00 };
    const std::vector<uint8_t> pillowRle = { 0x0a, 0x00, 0x0a, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x03, 0x00, 0x02, 0x00, 0x20, 0x08, 0x72, 0x75, 0x6e, 0x2d, 0x6c, 0x65, 0x6e, 0x67, 0x74, 0x68, 0x02,
        0x1e, 0x14, 0x0a, 0x28, 0x46, 0x3c, 0x32, 0x50, 0x6e, 0x64, 0x5a, 0x78, 0x02, 0x00, 0x00, 0xff, 0xff, 0x00,
        0xff, 0x00, 0x80, 0xff, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x54, 0x52, 0x55,
        0x45, 0x56, 0x49, 0x53, 0x49, 0x4f, 0x4e, 0x2d, 0x58, 0x46, 0x49, 0x4c, 0x45, 0x2e, 0x00 };
    // What Pillow reads from them, bottom row first.
    const std::vector<uint8_t> expected = { 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 255, 0, 0, 255, 0,
        255, 0, 128, 0, 0, 255, 0 };
    for (const auto* file : { &magick, &pillow, &pillowRle }) {
        const Record info = load(*file);
        // Byte 0, the ID length, differs from file to file, so it names the failing file in the
        // message.
        ASSERT_EQ(info->status, engine::TGA_OK) << int((*file)[0]);
        EXPECT_EQ(pixels(*info), expected) << int((*file)[0]);
    }

    // A true-colour image may still carry a colour map: two 24-bit entries here.
    auto mapped = header(3, 2, 1, 8);
    // ID length 2, a colour map present, 2 entries of 24 bits: the loader has to skip 'i', 'd' and
    // six map bytes to reach 77, 88.
    mapped[0] = 2;
    mapped[1] = 1;
    mapped[5] = 2;
    mapped[7] = 24;
    mapped.insert(mapped.end(), { 'i', 'd', 1, 2, 3, 4, 5, 6, 77, 88 });
    const Record m = load(mapped);
    ASSERT_EQ(m->status, engine::TGA_OK);
    EXPECT_EQ(pixels(*m), (std::vector<uint8_t> { 77, 88 }));
    // Dropping the last byte leaves one pixel byte for two pixels.
    mapped.pop_back();
    EXPECT_EQ(load(mapped)->status, engine::TGA_ERROR_READING_FILE) << "the map leaves too little for the pixels";
}
