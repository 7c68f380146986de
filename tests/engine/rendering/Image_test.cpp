/*
 * Drives Image's decoders with files built in memory, either through the real codec libraries
 * (libpng, libjpeg, libtiff, libwebp, zlib) or by packing container headers by hand. Most tests
 * pass the bytes to initWithImageData and check the detected format, the render pixel format, the
 * premultiplied flag, the pixel bytes and the mipmap table. Every failure case also checks that
 * the image stays empty. ImageWithGpu replaces the GPU capability query so that compressed
 * payloads are kept rather than decoded. BudgetScope and the allocation counter check that
 * oversized or hostile files are refused before their pixels are allocated.
 */
#include "engine/rendering/Image.h"

#include "engine/foundation/io/FileUtils.h"
#include "tests/engine/rendering/AllocationCounter.h"
#include "tests/support/HostileText.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>
#include <webp/encode.h>
#include <zlib.h>

using engine::Image;
using Bytes = std::vector<unsigned char>;
using PixelFormat = engine::Texture2D::PixelFormat;

namespace {

// Releases the image at the end of a test.
struct ImageRef {
    // The destructor releases the image even when an ASSERT returns from the test early.
    Image* image = new Image();
    ~ImageRef() { image->release(); }
    Image* operator->() const { return image; }
};

bool decode(ImageRef& image, const Bytes& file)
{
    // Decodes from memory, so the file path and the file system play no part.
    return image->initWithImageData(file.data(), static_cast<std::ptrdiff_t>(file.size()));
}

Bytes pixelBytes(const Image* image)
{
    // Copies the whole decoded buffer, including every mipmap level, so vectors can be compared
    // directly.
    return Bytes(image->getData(), image->getData() + image->getDataLen());
}

void expectEmpty(ImageRef& image)
{
    // A failed decode must leave no buffer, no length and no levels behind.
    EXPECT_EQ(image->getData(), nullptr);
    EXPECT_EQ(image->getDataLen(), 0);
    EXPECT_EQ(image->getNumberOfMipmaps(), 0);
}

void putLE32(Bytes& out, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        // Little-endian: for 52 the bytes are 52, 0, 0, 0. The caller must have sized out already,
        // because this writes and does not append.
        out[offset + i] = static_cast<unsigned char>(value >> (8 * i));
    }
}

void append(Bytes& out, std::initializer_list<unsigned char> bytes)
{
    out.insert(out.end(), bytes);
}

// An image whose GPU capabilities are set by the test instead of the configuration.
class ImageWithGpu : public Image {
public:
    explicit ImageWithGpu(GpuSupport gpu)
        : _gpu(gpu)
    {
    }
    // All five capability flags are set, so every compressed format counts as supported.
    static GpuSupport all() { return { true, true, true, true, true }; }

protected:
    // Image asks this hook for capabilities, which lets a test choose the keep-or-decode path.
    GpuSupport gpuSupport() const override { return _gpu; }

private:
    GpuSupport _gpu;
};

struct GpuImageRef {
    // Like ImageRef, but the image reports full GPU support.
    ImageWithGpu* image = new ImageWithGpu(ImageWithGpu::all());
    ~GpuImageRef() { image->release(); }
    ImageWithGpu* operator->() const { return image; }
};

// --- Fixtures made with the libraries themselves ------------------------------------

struct PngSpec {
    // Defaults to a single 8-bit RGBA pixel, not interlaced and with no palette, so a case only
    // sets the fields it varies.
    uint32_t width = 1;
    uint32_t height = 1;
    int bitDepth = 8;
    int colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    bool interlaced = false;
    std::vector<png_color> palette;
    Bytes transparency;
};

void pngWrite(png_structp png, png_bytep data, size_t length)
{
    // libpng's write callback appends each piece to the vector given to png_set_write_fn.
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Rows are given packed as the file stores them.
Bytes encodePng(const PngSpec& spec, const Bytes& rows)
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by longjmp back to here. The structs are freed and an empty file is
    // returned, which later makes the decode fail.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "cannot encode the PNG fixture";
        return {};
    }
    png_set_write_fn(png, &out, pngWrite, nullptr);
    png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colorType,
        spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
        PNG_FILTER_TYPE_DEFAULT);
    if (!spec.palette.empty()) {
        png_set_PLTE(png, info, spec.palette.data(), static_cast<int>(spec.palette.size()));
    }
    if (!spec.transparency.empty()) {
        png_set_tRNS(
            png, info, spec.transparency.data(), static_cast<int>(spec.transparency.size()), nullptr);
    }
    png_write_info(png, info);
    // Row stride comes from dividing the buffer by the height, so rows must be equal and tightly
    // packed. For a 2 x 2 RGBA image that is 16 / 2 = 8 bytes.
    const size_t rowBytes = rows.size() / spec.height;
    std::vector<png_bytep> pointers;
    for (uint32_t y = 0; y < spec.height; ++y) {
        pointers.push_back(const_cast<png_bytep>(rows.data() + y * rowBytes));
    }
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// 2 x 2 RGBA: opaque red, half-transparent white, transparent green, 3/4 blue.
const Bytes kRgbaPixels = { 255, 0, 0, 255, 255, 255, 255, 128, 0, 255, 0, 0, 0, 0, 255, 192 };

// Encodes kRgbaPixels as a 2 x 2, 8-bit RGBA PNG.
Bytes rgbaPng()
{
    PngSpec spec;
    spec.width = 2;
    spec.height = 2;
    return encodePng(spec, kRgbaPixels);
}

Bytes encodeJpeg(int width, int height, int components, const Bytes& pixels)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = components;
    // One component is encoded as greyscale and any other count as RGB.
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    // Quality 100 keeps the decoded values close to the input, which the tolerances in the JPEG
    // tests depend on.
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // Each scanline starts at row × width × components within the packed pixel buffer.
        JSAMPROW row = const_cast<JSAMPROW>(pixels.data() + info.next_scanline * width * components);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    Bytes out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    // jpeg_mem_dest allocates the output buffer, so it is copied out and freed here.
    std::free(buffer);
    return out;
}

Bytes readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Reads the file whole; a missing file gives an empty vector.
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// A strip-organised RGBA TIFF with unassociated alpha.
Bytes encodeTiff(const tvtest::TempDir& dir, uint32_t width, uint32_t height, const Bytes& rgba)
{
    // libtiff writes through a path, so the file goes into the temporary directory and is then
    // read back as bytes.
    const std::string path = (dir.path() / "fixture.tif").string();
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    const uint16_t extra[] = { EXTRASAMPLE_UNASSALPHA };
    // Declares the fourth sample as unassociated alpha, so the decoder receives straight colours
    // and must premultiply them itself.
    TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
    // One strip covers every row, so a single TIFFWriteEncodedStrip call writes all pixels.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, height);
    TIFFWriteEncodedStrip(tiff, 0, const_cast<unsigned char*>(rgba.data()), tmsize_t(rgba.size()));
    TIFFClose(tiff);
    return readFile(path);
}

Bytes encodeWebpLossless(int width, int height, const Bytes& rgba)
{
    uint8_t* output = nullptr;
    // The stride is width × 4 for tightly packed RGBA.
    const size_t size = WebPEncodeLosslessRGBA(rgba.data(), width, height, width * 4, &output);
    Bytes out(output, output + size);
    WebPFree(output);
    return out;
}

Bytes gzip(const Bytes& in)
{
    z_stream stream {};
    // Window bits 15 + 16 make zlib write a gzip header and trailer instead of a zlib wrapper.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // The extra 32 bytes leave room for the gzip header and trailer beyond deflateBound's
    // estimate, so a single Z_FINISH call completes the stream.
    Bytes out(deflateBound(&stream, uLong(in.size())) + 32);
    stream.next_in = const_cast<Bytef*>(in.data());
    stream.avail_in = uInt(in.size());
    stream.next_out = out.data();
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

Bytes enz(const Bytes& in)
{
    uLongf length = compressBound(uLong(in.size()));
    Bytes packed(length);
    compress(packed.data(), &length, in.data(), uLong(in.size()));
    // A 12-byte fixed header precedes the big-endian uncompressed length appended below, which is
    // followed by the zlib stream.
    Bytes out = { 'E', 'N', 'Z', '!', 0, 0, 0, 1, 0, 0, 0, 0 };
    const uint32_t size = uint32_t(in.size());
    append(out, { uint8_t(size >> 24), uint8_t(size >> 16), uint8_t(size >> 8), uint8_t(size) });
    // Only the bytes compress actually produced are appended, not the whole compressBound buffer.
    out.insert(out.end(), packed.begin(), packed.begin() + long(length));
    return out;
}

// --- Hand-built containers ----------------------------------------------------------

Bytes pvr2(uint32_t width, uint32_t height, uint32_t code, uint32_t dataLength, const Bytes& payload)
{
    // A 52-byte version 2 header: its own length at 0, height at 4, width at 8, pixel format code
    // at 16, data length at 20, and the PVR! tag at 44. Every other field stays zero.
    Bytes out(52, 0);
    putLE32(out, 0, 52);
    putLE32(out, 4, height);
    putLE32(out, 8, width);
    putLE32(out, 16, code);
    // The data length is given separately from the payload, so a test can promise more or fewer
    // bytes than the file holds.
    putLE32(out, 20, dataLength);
    std::memcpy(out.data() + 44, "PVR!", 4);
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

constexpr uint64_t kPvr3Rgba8888 = 0x08080808'61626772ull;
constexpr uint64_t kPvr3Bgra8888 = 0x08080808'61726762ull;
constexpr uint64_t kPvr3Pvrtc4Rgba = 3;

Bytes pvr3(uint32_t width, uint32_t height, uint64_t format, uint32_t levels, uint32_t flags,
    const Bytes& metadata, const Bytes& payload)
{
    // A 52-byte version 3 header: the magic bytes, flags at 4, the 64-bit pixel format in two
    // halves at 8 and 12, height at 24, width at 28, level count at 44 and metadata length at 48.
    // The metadata comes before the payload.
    Bytes out(52, 0);
    out[0] = 0x50;
    out[1] = 0x56;
    out[2] = 0x52;
    out[3] = 0x03;
    putLE32(out, 4, flags);
    putLE32(out, 8, uint32_t(format));
    putLE32(out, 12, uint32_t(format >> 32));
    putLE32(out, 24, height);
    putLE32(out, 28, width);
    putLE32(out, 44, levels);
    putLE32(out, 48, uint32_t(metadata.size()));
    out.insert(out.end(), metadata.begin(), metadata.end());
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

Bytes sequence(size_t count)
{
    // Bytes 0, 1, 2, … wrapping after 255, so any shift in where a level begins changes the
    // compared data.
    Bytes out(count);
    for (size_t i = 0; i < count; ++i) {
        out[i] = static_cast<unsigned char>(i);
    }
    return out;
}

Bytes pkm(uint16_t encodedWidth, uint16_t encodedHeight, uint16_t width, uint16_t height, const Bytes& blocks)
{
    // A fixed magic with two zero bytes, then four big-endian 16-bit sides: encoded width and
    // height, then real width and height.
    Bytes out = { 'P', 'K', 'M', ' ', '1', '0', 0, 0 };
    for (uint16_t v : { encodedWidth, encodedHeight, width, height }) {
        append(out, { uint8_t(v >> 8), uint8_t(v) });
    }
    out.insert(out.end(), blocks.begin(), blocks.end());
    return out;
}

// One DXT1 block of a single RGB565 colour (every index 0).
Bytes dxt1Block(uint16_t colour)
{
    // The first colour is stored little-endian, and the second colour and the index bits are zero.
    return { uint8_t(colour), uint8_t(colour >> 8), 0, 0, 0, 0, 0, 0 };
}

Bytes dds(uint32_t width, uint32_t height, uint32_t levels, const char* fourCC, const Bytes& payload)
{
    // A 128-byte header: the magic, height at 12, width at 16, level count at 28 and the
    // four-character code at 84.
    Bytes out(128, 0);
    std::memcpy(out.data(), "DDS ", 4);
    putLE32(out, 12, height);
    putLE32(out, 16, width);
    putLE32(out, 28, levels);
    std::memcpy(out.data() + 84, fourCC, 4);
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

// A KTX file whose levels are single ATC RGB blocks of one colour each.
Bytes ktx(uint32_t width, uint32_t height, uint32_t internalFormat, const std::vector<Bytes>& levels,
    uint32_t keyValueLength = 0)
{
    // A 64-byte header with the KTX identifier, internal format at 28, width at 36, height at 40,
    // level count at 56 and key/value length at 60.
    Bytes out(64, 0);
    const unsigned char identifier[] = { 0xAB, 'K', 'T', 'X', ' ', '1', '1', 0xBB, '\r', '\n', 0x1A, '\n' };
    std::memcpy(out.data(), identifier, sizeof identifier);
    putLE32(out, 28, internalFormat);
    putLE32(out, 36, width);
    putLE32(out, 40, height);
    putLE32(out, 56, uint32_t(levels.size()));
    putLE32(out, 60, keyValueLength);
    // The key/value area is filled with 0xEE, so a reader that fails to skip it would pick up
    // visible garbage.
    out.resize(out.size() + keyValueLength, 0xEE);
    for (const Bytes& level : levels) {
        const size_t at = out.size();
        out.resize(at + 4);
        // Each level is prefixed by its byte count as a little-endian 32-bit value.
        putLE32(out, at, uint32_t(level.size()));
        out.insert(out.end(), level.begin(), level.end());
    }
    return out;
}

Bytes tga(uint8_t type, uint16_t width, uint16_t height, uint8_t depth, const Bytes& body)
{
    // An 18-byte header: image type at 2, little-endian width at 12 and height at 14, bits per
    // pixel at 16.
    Bytes out(18, 0);
    out[2] = type;
    out[12] = uint8_t(width);
    out[13] = uint8_t(width >> 8);
    out[14] = uint8_t(height);
    out[15] = uint8_t(height >> 8);
    out[16] = depth;
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

} // namespace

TEST(Image, DetectsFormatsFromTheFirstBytes)
{
    struct Case {
        const char* name;
        Bytes bytes;
        Image::Format format;
    };
    // The bare minimum that detection looks at: the v2 tag at offset 44, or the v3 magic at the
    // start, within a 52-byte buffer.
    Bytes pvr2Header(52, 0);
    std::memcpy(pvr2Header.data() + 44, "PVR!", 4);
    Bytes pvr3Header(52, 0);
    std::memcpy(pvr3Header.data(), "PVR\x03", 4);
    // The near-miss pairs pin the minimum lengths. A PNG needs more than its 8-byte signature, a
    // JPEG more than 4 bytes, and a v3 PVR all 52 header bytes. A PKM whose encoded 8 × 8 covers a
    // real 6 × 6 is accepted, but 8 × 8 for 4 × 4 is not.
    const Case cases[] = {
        { "png", { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0 }, Image::Format::PNG },
        { "png signature alone", { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' }, Image::Format::UNKNOWN },
        { "jpeg", { 0xFF, 0xD8, 0xFF, 0xE0, 0 }, Image::Format::JPG },
        { "jpeg too short", { 0xFF, 0xD8, 0xFF, 0xE0 }, Image::Format::UNKNOWN },
        { "tiff little-endian", { 'I', 'I', 0x2A, 0, 8 }, Image::Format::TIFF },
        { "tiff big-endian", { 'M', 'M', 0, 0x2A, 0 }, Image::Format::TIFF },
        { "webp", { 'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P', 0 }, Image::Format::WEBP },
        { "pvr v2", pvr2Header, Image::Format::PVR },
        { "pvr v3", pvr3Header, Image::Format::PVR },
        { "pvr v3 too short", Bytes(pvr3Header.begin(), pvr3Header.begin() + 51), Image::Format::UNKNOWN },
        { "pkm", pkm(8, 8, 6, 6, {}), Image::Format::ETC },
        { "pkm padded by 4", pkm(8, 8, 4, 4, {}), Image::Format::UNKNOWN },
        { "dds", { 'D', 'D', 'S' }, Image::Format::S3TC },
        { "ktx", { 0, 'K', 'T', 'X' }, Image::Format::ATITC },
        { "nothing known", { 'G', 'I', 'F', '8', '9', 'a' }, Image::Format::UNKNOWN },
        { "one byte", { 0xFF }, Image::Format::UNKNOWN },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Image::detectFormat(c.bytes.data(), std::ptrdiff_t(c.bytes.size())), c.format) << c.name;
    }
    // A null pointer with a nonzero length is handled as unknown rather than read.
    EXPECT_EQ(Image::detectFormat(nullptr, 10), Image::Format::UNKNOWN);
}

TEST(Image, PngWithAlphaIsPremultiplied)
{
    ImageRef image;
    ASSERT_TRUE(decode(image, rgbaPng()));
    EXPECT_EQ(image->getFileType(), Image::Format::PNG);
    EXPECT_EQ(image->getRenderFormat(), PixelFormat::RGBA8888);
    EXPECT_EQ(image->getWidth(), 2);
    EXPECT_EQ(image->getHeight(), 2);
    EXPECT_TRUE(image->isPremultipliedAlpha());
    EXPECT_TRUE(image->hasPremultipliedAlpha());
    EXPECT_FALSE(image->isCompressed());
    EXPECT_EQ(image->getNumberOfMipmaps(), 0);
    // Each colour becomes (c * (a + 1)) >> 8.
    EXPECT_EQ(
        pixelBytes(image.image), (Bytes { 255, 0, 0, 255, 128, 128, 128, 128, 0, 0, 0, 0, 0, 0, 192, 192 }));
}

TEST(Image, PngColourTypesAfterExpansion)
{
    struct Case {
        const char* name;
        PngSpec spec;
        Bytes rows;
        PixelFormat format;
        bool premultiplied;
        Bytes pixels;
    };
    PngSpec greyAlpha;
    greyAlpha.width = 2;
    greyAlpha.colorType = PNG_COLOR_TYPE_GRAY_ALPHA;
    PngSpec palette;
    palette.width = 2;
    palette.colorType = PNG_COLOR_TYPE_PALETTE;
    palette.palette = { { 255, 0, 0 }, { 0, 0, 255 } };
    palette.transparency = { 255, 0 };
    PngSpec deep;
    deep.colorType = PNG_COLOR_TYPE_RGB;
    deep.bitDepth = 16;
    PngSpec oneBit;
    oneBit.width = 8;
    oneBit.colorType = PNG_COLOR_TYPE_GRAY;
    oneBit.bitDepth = 1;
    PngSpec interlaced;
    interlaced.width = 3;
    interlaced.height = 3;
    interlaced.colorType = PNG_COLOR_TYPE_GRAY;
    interlaced.interlaced = true;
    // Each case lists the file's own packed rows next to the expected output. Grey with alpha
    // stays two bytes per pixel and is not premultiplied. The palette with tRNS expands to RGBA
    // and is premultiplied, so its transparent blue entry becomes zeros. The 16-bit case keeps the
    // high byte of each sample. Each bit of 0xA5 (1010 0101) becomes 255 or 0. The interlaced
    // image comes out in plain row order.
    const Case cases[] = {
        { "grey with alpha", greyAlpha, { 100, 50, 200, 255 }, PixelFormat::AI88, false,
            { 100, 50, 200, 255 } },
        { "palette with tRNS", palette, { 0, 1 }, PixelFormat::RGBA8888, true,
            { 255, 0, 0, 255, 0, 0, 0, 0 } },
        { "16-bit", deep, { 0x12, 0x34, 0xAB, 0xCD, 0xFF, 0x00 }, PixelFormat::RGB888, false,
            { 0x12, 0xAB, 0xFF } },
        { "1-bit grey", oneBit, { 0xA5 }, PixelFormat::I8, false, { 255, 0, 255, 0, 0, 255, 0, 255 } },
        { "interlaced", interlaced, { 1, 2, 3, 4, 5, 6, 7, 8, 9 }, PixelFormat::I8, false,
            { 1, 2, 3, 4, 5, 6, 7, 8, 9 } },
    };
    for (const Case& c : cases) {
        ImageRef image;
        ASSERT_TRUE(decode(image, encodePng(c.spec, c.rows))) << c.name;
        EXPECT_EQ(image->getRenderFormat(), c.format) << c.name;
        EXPECT_EQ(image->isPremultipliedAlpha(), c.premultiplied) << c.name;
        EXPECT_EQ(pixelBytes(image.image), c.pixels) << c.name;
    }
}

TEST(Image, BrokenPngFailsAndLeavesTheImageEmpty)
{
    const Bytes good = rgbaPng();
    const Bytes truncated(good.begin(), good.end() - 20);
    Bytes corrupt = good;
    // Flipping one byte in the middle of the file damages the compressed data or its checksum, so
    // the decode must fail.
    corrupt[good.size() / 2] ^= 0xFF;
    PngSpec wide;
    // One pixel wider than MAX_DECODED_SIDE is refused even though the file itself is valid.
    wide.width = Image::MAX_DECODED_SIDE + 1;
    wide.colorType = PNG_COLOR_TYPE_GRAY;
    const Bytes tooWide = encodePng(wide, Bytes(wide.width, 7));
    for (const Bytes* file : { &truncated, static_cast<const Bytes*>(&corrupt), &tooWide }) {
        ImageRef image;
        EXPECT_FALSE(decode(image, *file));
        expectEmpty(image);
    }
}

// The file's name is file text: the failure's line shows it escaped.
TEST(Image, AFailureShowsTheFileNameEscaped)
{
    tvtest::TempDir dir;
    const Bytes good = rgbaPng();
    const std::string truncated(good.begin(), good.end() - 20);
    for (const tvtest::HostileText& text : tvtest::kHostileTexts) {
        // Each hostile text becomes part of the file name, and the file holds a truncated PNG, so
        // the decode fails and logs the name.
        const std::string path = dir.write("sheet" + text.raw + ".png", truncated);
        ImageRef image;
        tvtest::LogCapture log;
        EXPECT_FALSE(image->initWithImageFileThreadSafe(path)) << text.what;
        // The log must contain the escaped form of the path, exactly once.
        EXPECT_EQ(log.count("cannot decode image '" + dir.str() + "sheet" + text.logged + ".png'"), 1)
            << text.what;
    }
}

TEST(Image, GzipAndEnzWrappedFilesDecodeLikeThePlainOne)
{
    ImageRef plain;
    ASSERT_TRUE(decode(plain, rgbaPng()));
    // Both wrappers are detected by their content and unwrapped before format detection, so the
    // reported type is still PNG.
    for (const Bytes& wrapped : { gzip(rgbaPng()), enz(rgbaPng()) }) {
        ImageRef image;
        ASSERT_TRUE(decode(image, wrapped));
        EXPECT_EQ(image->getFileType(), Image::Format::PNG);
        EXPECT_EQ(pixelBytes(image.image), pixelBytes(plain.image));
    }
    Bytes broken = gzip(rgbaPng());
    // Half a gzip stream must fail rather than decode a partial image.
    broken.resize(broken.size() / 2);
    ImageRef image;
    EXPECT_FALSE(decode(image, broken));

    // What `cat a.gz b.gz` makes of the file cut in two.
    const Bytes png = rgbaPng();
    Bytes members = gzip(Bytes(png.begin(), png.begin() + long(png.size() / 2)));
    const Bytes second = gzip(Bytes(png.begin() + long(png.size() / 2), png.end()));
    members.insert(members.end(), second.begin(), second.end());
    ImageRef joined;
    // Two gzip members in a row inflate as one stream, giving back the whole PNG.
    ASSERT_TRUE(decode(joined, members));
    EXPECT_EQ(pixelBytes(joined.image), pixelBytes(plain.image));
}

TEST(Image, JpegGreyGivesI8AndColourGivesRgb888)
{
    ImageRef grey;
    ASSERT_TRUE(decode(grey, encodeJpeg(8, 8, 1, Bytes(64, 90))));
    EXPECT_EQ(grey->getFileType(), Image::Format::JPG);
    EXPECT_EQ(grey->getRenderFormat(), PixelFormat::I8);
    EXPECT_EQ(grey->getDataLen(), 64);
    // JPEG is lossy, so values are checked within a small tolerance. The grey image keeps one byte
    // per pixel: 8 × 8 gives 64 bytes.
    EXPECT_NEAR(grey->getData()[63], 90, 2);

    Bytes orange;
    for (int i = 0; i < 16 * 8; ++i) {
        append(orange, { 250, 120, 10 });
    }
    ImageRef colour;
    ASSERT_TRUE(decode(colour, encodeJpeg(16, 8, 3, orange)));
    EXPECT_EQ(colour->getRenderFormat(), PixelFormat::RGB888);
    EXPECT_EQ(colour->getWidth(), 16);
    EXPECT_EQ(colour->getDataLen(), 16 * 8 * 3);
    EXPECT_FALSE(colour->isPremultipliedAlpha());
    EXPECT_NEAR(colour->getData()[0], 250, 4);
    EXPECT_NEAR(colour->getData()[1], 120, 4);
    EXPECT_NEAR(colour->getData()[2], 10, 4);
}

TEST(Image, TruncatedJpegFails)
{
    // Multiplying the index by 7 gives noisy pixels, so the compressed data reaches well past the
    // cut at half the file.
    Bytes pixels(64 * 64 * 3);
    for (size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = static_cast<unsigned char>(i * 7);
    }
    const Bytes full = encodeJpeg(64, 64, 3, pixels);
    ImageRef image;
    EXPECT_FALSE(decode(image, Bytes(full.begin(), full.begin() + long(full.size() / 2))));
    expectEmpty(image);
}

TEST(Image, TiffComesOutPremultipliedRgba)
{
    tvtest::TempDir dir;
    const Bytes rgba = { 200, 100, 50, 255, 200, 100, 50, 128 };
    ImageRef image;
    ASSERT_TRUE(decode(image, encodeTiff(dir, 2, 1, rgba)));
    EXPECT_EQ(image->getFileType(), Image::Format::TIFF);
    EXPECT_EQ(image->getRenderFormat(), PixelFormat::RGBA8888);
    EXPECT_TRUE(image->isPremultipliedAlpha());
    const Bytes pixels = pixelBytes(image.image);
    ASSERT_EQ(pixels.size(), 8u);
    EXPECT_EQ(Bytes(pixels.begin(), pixels.begin() + 4), (Bytes { 200, 100, 50, 255 }));
    // Premultiplying 200 at alpha 128 gives about 100. The opaque pixel keeps its values and alpha
    // passes through unchanged.
    EXPECT_NEAR(pixels[4], 100, 1);
    EXPECT_EQ(pixels[7], 128);
}

TEST(Image, TiffWhosePixelsCannotBeReadFails)
{
    tvtest::TempDir dir;
    Bytes file = encodeTiff(dir, 16, 16, Bytes(16 * 16 * 4, 77));
    // The pixel strip follows the 8-byte header; the directory comes last. Point the
    // strip far past the end of the file.
    ImageRef good;
    ASSERT_TRUE(decode(good, file));
    // Bytes 4–7 hold the little-endian offset of the first directory. Each directory entry is 12
    // bytes long and begins after a 2-byte count.
    const uint32_t directory
        = uint32_t(file[4]) | uint32_t(file[5]) << 8 | uint32_t(file[6]) << 16 | uint32_t(file[7]) << 24;
    const uint16_t entries = uint16_t(file[directory] | file[directory + 1] << 8);
    bool patched = false;
    for (uint16_t i = 0; i < entries; ++i) {
        const size_t entry = directory + 2 + i * 12;
        if ((file[entry] | file[entry + 1] << 8) == TIFFTAG_STRIPOFFSETS) {
            // A single strip's offset fits within the entry, so overwriting the value at entry + 8
            // moves the strip past the end of the file.
            putLE32(file, entry + 8, 0x7FFFFFF0);
            patched = true;
        }
    }
    // Proves the patch took effect, so a passing decode failure is not just the unmodified file
    // being decoded.
    ASSERT_TRUE(patched);
    ImageRef image;
    EXPECT_FALSE(decode(image, file));
    expectEmpty(image);
}

TEST(Image, WebpKeepsStraightAlpha)
{
    ImageRef image;
    ASSERT_TRUE(decode(image, encodeWebpLossless(2, 2, kRgbaPixels)));
    EXPECT_EQ(image->getFileType(), Image::Format::WEBP);
    EXPECT_EQ(image->getRenderFormat(), PixelFormat::RGBA8888);
    EXPECT_FALSE(image->isPremultipliedAlpha());
    const Bytes pixels = pixelBytes(image.image);
    // Fully transparent pixels may lose their colour; the others are exact.
    EXPECT_EQ(Bytes(pixels.begin(), pixels.begin() + 8), Bytes(kRgbaPixels.begin(), kRgbaPixels.begin() + 8));
    // Only the third pixel is fully transparent, so only its alpha is checked.
    EXPECT_EQ(pixels[11], 0);
    EXPECT_EQ(Bytes(pixels.begin() + 12, pixels.end()), Bytes(kRgbaPixels.begin() + 12, kRgbaPixels.end()));

    const Bytes full = encodeWebpLossless(2, 2, kRgbaPixels);
    ImageRef truncated;
    // Removing the last 6 bytes of a valid lossless WebP must fail.
    EXPECT_FALSE(decode(truncated, Bytes(full.begin(), full.end() - 6)));
}

TEST(Image, PvrVersion2RecordsItsLevels)
{
    // 4 x 4 RGBA8888 with 4 x 4, 2 x 2 and 1 x 1 levels.
    const Bytes payload = sequence(64 + 16 + 4);
    ImageRef image;
    // Level sizes are 64 + 16 + 4 = 84, laid out back to back starting at the data pointer.
    ASSERT_TRUE(decode(image, pvr2(4, 4, 0x12, uint32_t(payload.size()), payload)));
    EXPECT_EQ(image->getFileType(), Image::Format::PVR);
    EXPECT_EQ(image->getRenderFormat(), PixelFormat::RGBA8888);
    // Version 2 has no premultiplied flag here, so the image reports straight alpha.
    EXPECT_FALSE(image->hasPremultipliedAlpha());
    EXPECT_EQ(pixelBytes(image.image), payload);
    ASSERT_EQ(image->getNumberOfMipmaps(), 3);
    const int lengths[] = { 64, 16, 4 };
    const int offsets[] = { 0, 64, 80 };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(image->getMipmaps()[i].address, image->getData() + offsets[i]);
        EXPECT_EQ(image->getMipmaps()[i].len, lengths[i]);
    }

    // Non-square: 4 x 2, 2 x 1, 1 x 1 are exactly 32, 8 and 4 bytes.
    ImageRef wide;
    ASSERT_TRUE(decode(wide, pvr2(4, 2, 0x12, 44, sequence(44))));
    ASSERT_EQ(wide->getNumberOfMipmaps(), 3);
    // Levels for 4 × 2 are 32, 8 and 4 bytes, so the third starts at 32 + 8 = 40.
    EXPECT_EQ(wide->getMipmaps()[2].address, wide->getData() + 40);
    EXPECT_EQ(wide->getMipmaps()[2].len, 4);
}

TEST(Image, PvrVersion2RefusesWhatTheGpuOrTheFileCannotBack)
{
    struct Case {
        const char* name;
        Bytes file;
    };
    // Each case needs one check to refuse it. Sides must be powers of two. Formats the GPU cannot
    // take fail with plain ImageRef. The data length must fit the file. The first level must be
    // whole (4 × 4 × 4 = 64 > 60). The data length cannot be zero. A chain of 17 levels is too
    // long.
    const Case cases[] = {
        { "not a power of two", pvr2(3, 4, 0x12, 48, sequence(48)) },
        { "PVRTC without GPU support", pvr2(8, 8, 0x19, 32, sequence(32)) },
        { "BGRA8888 without GPU support", pvr2(1, 1, 0x1A, 4, sequence(4)) },
        { "unknown code", pvr2(4, 4, 0x14, 64, sequence(64)) },
        { "levels promised beyond the file", pvr2(4, 4, 0x12, 84, sequence(80)) },
        { "first level short", pvr2(4, 4, 0x12, 60, sequence(60)) },
        { "no level data", pvr2(4, 4, 0x12, 0, sequence(64)) },
        { "17 levels of 1 x 1", pvr2(1, 1, 0x12, 17 * 4, sequence(17 * 4)) },
    };
    for (const Case& c : cases) {
        ImageRef image;
        EXPECT_FALSE(decode(image, c.file)) << c.name;
        expectEmpty(image);
    }
}

TEST(Image, PvrtcIsKeptCompressedWhenTheGpuTakesIt)
{
    // 8 x 8 PVRTC 4 bpp: 2 x 2 blocks of 8 bytes per level, at least 2 x 2 blocks.
    GpuImageRef image;
    // 8 × 8 at 4 bits per pixel is 32 bytes per level. The smaller levels are rounded up to the
    // same 2 × 2 block minimum, so four levels take 4 × 32 bytes and level i starts at 32 × i.
    const Bytes file = pvr3(8, 8, kPvr3Pvrtc4Rgba, 4, 0, {}, sequence(32 * 4));
    ASSERT_TRUE(image->initWithImageData(file.data(), std::ptrdiff_t(file.size())));
    EXPECT_EQ(image->getRenderFormat(), PixelFormat::PVRTC4A);
    EXPECT_TRUE(image->isCompressed());
    ASSERT_EQ(image->getNumberOfMipmaps(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(image->getMipmaps()[i].len, 32);
        EXPECT_EQ(image->getMipmaps()[i].address, image->getData() + 32 * i);
    }

    ImageRef withoutSupport;
    // With default capabilities, PVRTC cannot be decoded in software, so the load fails.
    EXPECT_FALSE(decode(withoutSupport, pvr3(8, 8, kPvr3Pvrtc4Rgba, 1, 0, {}, sequence(32))));
}

TEST(Image, PvrVersion3SkipsMetadataAndReadsThePremultipliedFlag)
{
    const Bytes payload = sequence(16 + 4);
    ImageRef image;
    // A flags value of 2 marks the data as premultiplied. The 7 metadata bytes must be skipped, so
    // the payload starts right after them.
    ASSERT_TRUE(decode(image, pvr3(2, 2, kPvr3Rgba8888, 2, 2, Bytes(7, 0xEE), payload)));
    EXPECT_EQ(image->getRenderFormat(), PixelFormat::RGBA8888);
    EXPECT_TRUE(image->isPremultipliedAlpha());
    EXPECT_TRUE(image->hasPremultipliedAlpha());
    EXPECT_EQ(image->getWidth(), 2);
    EXPECT_EQ(pixelBytes(image.image), payload);
    ASSERT_EQ(image->getNumberOfMipmaps(), 2);
    // The 2 × 2 level takes 16 bytes, so the 1 × 1 level starts at 16 and takes 4.
    EXPECT_EQ(image->getMipmaps()[1].address, image->getData() + 16);
    EXPECT_EQ(image->getMipmaps()[1].len, 4);

    struct Case {
        const char* name;
        Bytes file;
    };
    Bytes metadataBeyond = pvr3(2, 2, kPvr3Rgba8888, 1, 0, {}, sequence(16));
    // Rewrites the metadata length after building so it claims 1000 bytes the file does not have.
    putLE32(metadataBeyond, 48, 1000);
    // A truncated level holds 18 bytes where 16 + 4 are needed. A level count of 0 or 17 is
    // refused. BGRA needs GPU support. An unrecognised 64-bit format code fails.
    const Case cases[] = {
        { "metadata beyond the file", metadataBeyond },
        { "truncated level", pvr3(2, 2, kPvr3Rgba8888, 2, 0, {}, sequence(18)) },
        { "no levels", pvr3(2, 2, kPvr3Rgba8888, 0, 0, {}, sequence(16)) },
        { "17 levels", pvr3(1, 1, kPvr3Rgba8888, 17, 0, {}, sequence(17 * 4)) },
        { "BGRA8888 without GPU support", pvr3(1, 1, kPvr3Bgra8888, 1, 0, {}, sequence(4)) },
        { "unknown pixel format", pvr3(1, 1, 0x08080808'61626770ull, 1, 0, {}, sequence(4)) },
    };
    for (const Case& c : cases) {
        ImageRef failed;
        EXPECT_FALSE(decode(failed, c.file)) << c.name;
        expectEmpty(failed);
    }
}

TEST(Image, EtcDecodesToRgb888OfTheRealSize)
{
    // Individual mode, left half red, right half black, all modifiers +2.
    const Bytes block = { 0xF0, 0x00, 0x00, 0x00, 0, 0, 0, 0 };
    Bytes blocks;
    for (int i = 0; i < 4; ++i) {
        blocks.insert(blocks.end(), block.begin(), block.end());
    }
    ImageRef image;
    // Encoded sides are whole 4 × 4 blocks, so an 8 × 8 grid of 4 blocks is cropped to the real 6
    // × 6, giving 6 × 6 × 3 = 108 bytes.
    ASSERT_TRUE(decode(image, pkm(8, 8, 6, 6, blocks)));
    EXPECT_EQ(image->getFileType(), Image::Format::ETC);
    EXPECT_EQ(image->getRenderFormat(), PixelFormat::RGB888);
    EXPECT_EQ(image->getWidth(), 6);
    EXPECT_EQ(image->getHeight(), 6);
    ASSERT_EQ(image->getDataLen(), 6 * 6 * 3);
    EXPECT_EQ(image->getData()[0], 255);
    // Pixel (3, 0) lies in the right half of its block, so it is black plus 2. Pixel (5, 5) sits
    // at local x = 1 in the second block, in the left half, so it is red.
    EXPECT_EQ(image->getData()[3 * 3], 2);
    EXPECT_EQ(image->getData()[(5 * 6 + 5) * 3], 255);

    ImageRef truncated;
    // One byte short of the four blocks is enough to fail.
    EXPECT_FALSE(decode(truncated, pkm(8, 8, 6, 6, Bytes(blocks.begin(), blocks.end() - 1))));
    expectEmpty(truncated);
    ImageRef empty;
    // Zero sides produce an empty image, and that is refused.
    EXPECT_FALSE(decode(empty, pkm(0, 0, 0, 0, {})));
}

TEST(Image, DdsWithoutGpuSupportIsDecodedLevelByLevel)
{
    // 4 x 4 DXT1 with three levels: red, green, blue.
    Bytes payload = dxt1Block(0xF800);
    for (uint16_t colour : { uint16_t(0x07E0), uint16_t(0x001F) }) {
        const Bytes b = dxt1Block(colour);
        payload.insert(payload.end(), b.begin(), b.end());
    }
    ImageRef image;
    ASSERT_TRUE(decode(image, dds(4, 4, 3, "DXT1", payload)));
    EXPECT_EQ(image->getFileType(), Image::Format::S3TC);
    EXPECT_EQ(image->getRenderFormat(), PixelFormat::RGBA8888);
    // Without GPU support each DXT1 level is expanded to RGBA: 4 × 4, 2 × 2 and 1 × 1 give 64 + 16
    // + 4 bytes.
    ASSERT_EQ(image->getDataLen(), 64 + 16 + 4);
    ASSERT_EQ(image->getNumberOfMipmaps(), 3);
    const engine::MipmapInfo* levels = image->getMipmaps();
    EXPECT_EQ(Bytes(levels[0].address, levels[0].address + 4), (Bytes { 255, 0, 0, 255 }));
    EXPECT_EQ(levels[1].len, 16);
    // Bytes 12–16 are the last pixel of the 2 × 2 level.
    EXPECT_EQ(Bytes(levels[1].address + 12, levels[1].address + 16), (Bytes { 0, 255, 0, 255 }));
    EXPECT_EQ(levels[2].len, 4);
    EXPECT_EQ(Bytes(levels[2].address, levels[2].address + 4), (Bytes { 0, 0, 255, 255 }));
}

TEST(Image, DdsWithGpuSupportKeepsTheBlocks)
{
    Bytes payload;
    for (int i = 0; i < 3; ++i) {
        const Bytes b = dxt1Block(uint16_t(0x1111 * (i + 1)));
        payload.insert(payload.end(), b.begin(), b.end());
    }
    const Bytes file = dds(4, 4, 3, "DXT1", payload);
    GpuImageRef image;
    ASSERT_TRUE(image->initWithImageData(file.data(), std::ptrdiff_t(file.size())));
    EXPECT_EQ(image->getRenderFormat(), PixelFormat::S3TC_DXT1);
    EXPECT_TRUE(image->isCompressed());
    // Supported blocks are copied as they are. Each level, down to 1 × 1, still takes one whole
    // 8-byte block, so level 2 starts at 16.
    EXPECT_EQ(Bytes(image->getData(), image->getData() + image->getDataLen()), payload);
    ASSERT_EQ(image->getNumberOfMipmaps(), 3);
    EXPECT_EQ(image->getMipmaps()[2].address, image->getData() + 16);
    EXPECT_EQ(image->getMipmaps()[2].len, 8);
}

TEST(Image, DdsThatTheFileCannotBackFails)
{
    struct Case {
        const char* name;
        Bytes file;
    };
    // An 8 × 8 image needs 4 blocks but has 1. Three levels need 3 blocks. The code DXT9 is not a
    // known format. The level count is capped below 17. The 60000 × 60000 size is refused before
    // anything is allocated.
    const Case cases[] = {
        { "header only", Bytes { 'D', 'D', 'S', ' ', 0, 0 } },
        { "blocks missing", dds(8, 8, 1, "DXT1", dxt1Block(1)) },
        { "levels missing", dds(4, 4, 3, "DXT1", dxt1Block(1)) },
        { "unknown code", dds(4, 4, 1, "DXT9", dxt1Block(1)) },
        { "17 levels", dds(4, 4, 17, "DXT1", Bytes(17 * 8)) },
        { "huge size", dds(60000, 60000, 1, "DXT5", Bytes(64)) },
    };
    for (const Case& c : cases) {
        ImageRef image;
        EXPECT_FALSE(decode(image, c.file)) << c.name;
        expectEmpty(image);
    }
}

// Sets the decoded-size budget for one test.
struct BudgetScope {
    // The budget is process-wide, so the destructor restores the default even if an assertion ends
    // the test early.
    explicit BudgetScope(size_t bytes) { Image::setDecodedBytesBudget(bytes); }
    ~BudgetScope() { Image::setDecodedBytesBudget(Image::DEFAULT_DECODED_BYTES_BUDGET); }
};

Bytes rgbaPng(uint32_t width, uint32_t height)
{
    PngSpec spec;
    spec.width = width;
    spec.height = height;
    // Every byte is 200, so only the size differs between the fixtures.
    return encodePng(spec, Bytes(size_t(width) * height * 4, 200));
}

TEST(Image, ImagesAboveTheDecodedSizeBudgetAreRefused)
{
    EXPECT_EQ(Image::getDecodedBytesBudget(), size_t(256) * 1024 * 1024);
    const BudgetScope budget(1024);
    struct Case {
        const char* name;
        Bytes file;
        bool decodes;
    };
    // Each fixture sits just under or just over the 1024-byte budget for its decoded form. RGBA 16
    // × 16 is 1024 bytes, and 16 × 17 is 1088. DXT1 decoded to RGBA: 16 × 20 needs 1280. PKM
    // decodes to RGB: 16 × 16 needs 768, and 16 × 24 needs 1152. The check also applies inside
    // gzip.
    const Case cases[] = {
        { "PNG 16 x 16 RGBA", rgbaPng(16, 16), true },
        { "PNG 16 x 17 RGBA", rgbaPng(16, 17), false },
        { "TGA 16 x 16 RGBA", tga(2, 16, 16, 32, Bytes(16 * 16 * 4, 9)), true },
        { "TGA 16 x 17 RGBA", tga(2, 16, 17, 32, Bytes(16 * 17 * 4, 9)), false },
        { "DDS 16 x 16 decoded", dds(16, 16, 1, "DXT1", Bytes(16 * 8)), true },
        { "DDS 16 x 20 decoded", dds(16, 20, 1, "DXT1", Bytes(20 * 8)), false },
        { "PKM 16 x 16", pkm(16, 16, 16, 16, Bytes(16 * 8)), true },
        { "PKM 16 x 24", pkm(16, 24, 16, 24, Bytes(24 * 8)), false },
        { "PKM 16 x 24, gzip", gzip(pkm(16, 24, 16, 24, Bytes(24 * 8))), false },
    };
    for (const Case& c : cases) {
        ImageRef image;
        tvtest::LogCapture log;
        EXPECT_EQ(decode(image, c.file), c.decodes) << c.name;
        if (!c.decodes) {
            expectEmpty(image);
            // Each refusal writes exactly one log line.
            EXPECT_EQ(log.lines.size(), 1u) << c.name;
        }
    }
}

TEST(Image, KtxAtcLevelsAreDecodedOrKept)
{
    const Bytes red = { 0x00, 0x7C, 0, 0, 0, 0, 0, 0 };
    const Bytes blue = { 0x1F, 0x00, 0, 0, 0, 0, 0, 0 };
    // 2 × 2 with a first level and a second level, plus 12 bytes of key/value data that must be
    // skipped.
    const Bytes file = ktx(2, 2, 0x8C92, { red, blue }, 12);

    ImageRef decoded;
    ASSERT_TRUE(decode(decoded, file));
    EXPECT_EQ(decoded->getFileType(), Image::Format::ATITC);
    EXPECT_EQ(decoded->getRenderFormat(), PixelFormat::RGBA8888);
    ASSERT_EQ(decoded->getNumberOfMipmaps(), 2);
    EXPECT_EQ(decoded->getDataLen(), 16 + 4);
    // Without GPU support, each single-block level is decoded to RGBA.
    EXPECT_EQ(Bytes(decoded->getData(), decoded->getData() + 4), (Bytes { 248, 0, 0, 255 }));
    EXPECT_EQ(Bytes(decoded->getMipmaps()[1].address, decoded->getMipmaps()[1].address + 4),
        (Bytes { 0, 0, 248, 255 }));

    GpuImageRef kept;
    ASSERT_TRUE(kept->initWithImageData(file.data(), std::ptrdiff_t(file.size())));
    EXPECT_EQ(kept->getRenderFormat(), PixelFormat::ATC_RGB);
    ASSERT_EQ(kept->getNumberOfMipmaps(), 2);
    // With GPU support, the blocks are kept and each mipmap address points past that level's
    // 4-byte size field.
    EXPECT_EQ(Bytes(kept->getMipmaps()[0].address, kept->getMipmaps()[0].address + 8), red);
    // The second level follows the first and its 4-byte size.
    EXPECT_EQ(Bytes(kept->getMipmaps()[1].address, kept->getMipmaps()[1].address + 8), blue);

    struct Case {
        const char* name;
        Bytes file;
    };
    Bytes hugeKeyValues = file;
    // A key/value length near 2^32 must be compared against the bytes left in the file rather than
    // added to an offset blindly.
    putLE32(hugeKeyValues, 60, 0xFFFFFFF0);
    // Forty bytes end inside the header. Removing the last 8 bytes drops the blue block. The
    // internal format 0x8C91 is not one of those accepted.
    const Case cases[] = {
        { "header only", Bytes(file.begin(), file.begin() + 40) },
        { "second level missing", Bytes(file.begin(), file.end() - 8) },
        { "key/value data beyond the file", hugeKeyValues },
        { "unknown internal format", ktx(2, 2, 0x8C91, { red }) },
    };
    for (const Case& c : cases) {
        ImageRef image;
        EXPECT_FALSE(decode(image, c.file)) << c.name;
        expectEmpty(image);
    }
}

TEST(Image, TgaFormatsAndRowOrder)
{
    ImageRef sixteen;
    // Type 2 at 16 bits is kept as two bytes per pixel, unchanged.
    ASSERT_TRUE(decode(sixteen, tga(2, 1, 1, 16, { 0x34, 0x12 })));
    EXPECT_EQ(sixteen->getFileType(), Image::Format::TGA);
    EXPECT_EQ(sixteen->getRenderFormat(), PixelFormat::RGB5A1);
    EXPECT_EQ(pixelBytes(sixteen.image), (Bytes { 0x34, 0x12 }));

    // Bottom-origin rows stay bottom row first; B, G, R, A becomes R, G, B, A.
    ImageRef rgba;
    ASSERT_TRUE(decode(rgba, tga(2, 1, 2, 32, { 1, 2, 3, 4, 5, 6, 7, 8 })));
    EXPECT_EQ(rgba->getRenderFormat(), PixelFormat::RGBA8888);
    EXPECT_FALSE(rgba->isPremultipliedAlpha());
    // Each 4-byte pixel has its first and third bytes swapped, and the rows keep their order, so
    // 1, 2, 3, 4 becomes 3, 2, 1, 4.
    EXPECT_EQ(pixelBytes(rgba.image), (Bytes { 3, 2, 1, 4, 7, 6, 5, 8 }));

    ImageRef grey;
    // Type 3 at 8 bits is single-channel.
    ASSERT_TRUE(decode(grey, tga(3, 2, 1, 8, { 9, 10 })));
    EXPECT_EQ(grey->getRenderFormat(), PixelFormat::I8);

    for (const Bytes& bad :
        { tga(1, 2, 2, 8, Bytes(4)), tga(3, 1, 1, 16, Bytes(2)), tga(2, 2, 2, 24, Bytes(11)) }) {
        ImageRef image;
        EXPECT_FALSE(decode(image, bad));
        expectEmpty(image);
    }
}

TEST(Image, RawDataIsCopiedAsRgba)
{
    const Bytes white(2 * 2 * 4, 255);
    ImageRef image;
    // Raw data is copied in as 8-bit RGBA and takes the premultiplied flag given. The next checks
    // show the copy is independent of the caller's buffer.
    ASSERT_TRUE(image->initWithRawData(white.data(), std::ptrdiff_t(white.size()), 2, 2, 8, true));
    EXPECT_EQ(image->getRenderFormat(), PixelFormat::RGBA8888);
    EXPECT_EQ(image->getFileType(), Image::Format::UNKNOWN);
    EXPECT_TRUE(image->isPremultipliedAlpha());
    EXPECT_EQ(pixelBytes(image.image), white);
    EXPECT_NE(image->getData(), white.data());

    ImageRef zero;
    // A zero width fails, and so do 15 bytes when a 2 × 2 RGBA image needs 16.
    EXPECT_FALSE(zero->initWithRawData(white.data(), std::ptrdiff_t(white.size()), 0, 2, 8));
    ImageRef shortData;
    EXPECT_FALSE(shortData->initWithRawData(white.data(), 15, 2, 2, 8));
    expectEmpty(shortData);
}

TEST(Image, LoadsFilesAndFailsOnMissingOnes)
{
    tvtest::TempDir dir;
    const Bytes png = rgbaPng();
    const std::string path
        = dir.write("sprite.png", std::string(reinterpret_cast<const char*>(png.data()), png.size()));
    ImageRef image;
    // The file path is recorded on success.
    ASSERT_TRUE(image->initWithImageFile(path));
    EXPECT_EQ(image->getFilePath(), path);
    EXPECT_EQ(image->getWidth(), 2);

    ImageRef missing;
    EXPECT_FALSE(missing->initWithImageFile(dir.str() + "missing.png"));
    expectEmpty(missing);
    // A null pointer or a zero length fails even on an image that already failed once.
    EXPECT_FALSE(missing->initWithImageData(nullptr, 10));
    EXPECT_FALSE(missing->initWithImageData(png.data(), 0));
}

// --- Hostile files ----------------------------------------------------------------

namespace {

// A gzip member of `file` followed by `zeros` zero bytes: small, but it inflates to
// far more than the header asks for.
Bytes gzipWithZeros(Bytes file, size_t zeros)
{
    // The zeros are part of the compressed input, so the file stays small but the inflated stream
    // far exceeds what the image needs.
    file.resize(file.size() + zeros, 0);
    return gzip(file);
}

// A grey (1 component) or colour (3) JPEG whose frame header claims side x side
// pixels and whose scan is `garbage` bytes of noise, cut off by an end marker.
Bytes forgedJpeg(int components, uint16_t side, size_t garbage)
{
    // Starts from a real 16 × 16 JPEG so that the tables and markers are valid, then rewrites its
    // frame size and scan.
    Bytes file = encodeJpeg(16, 16, components, Bytes(16 * 16 * size_t(components), 128));
    for (size_t i = 0; i + 8 < file.size(); ++i) {
        if (file[i] == 0xFF && file[i + 1] == 0xC0) {
            append(file, {});
            // In the frame header, height follows the marker, the length and one precision byte
            // (offsets 5–6), and width follows at 7–8. Both are set to side.
            file[i + 5] = file[i + 7] = uint8_t(side >> 8);
            file[i + 6] = file[i + 8] = uint8_t(side);
        }
        if (file[i] == 0xFF && file[i + 1] == 0xDA) {
            // The scan header's length field counts itself, so the file is cut right after the
            // header and the real scan data is dropped.
            file.resize(i + 2 + size_t(file[i + 2] << 8 | file[i + 3]));
            uint32_t state = 7;
            for (size_t n = 0; n < garbage; ++n) {
                state = state * 1103515245u + 12345u;
                // A linear congruential sequence reduced modulo 0xFF gives bytes 0–254. No byte
                // can be 0xFF, so the noise never forms a marker before the appended end marker.
                file.push_back(uint8_t((state >> 16) % 0xFF));
            }
            append(file, { 0xFF, 0xD9 });
            break;
        }
    }
    return file;
}

// A little-endian TIFF of one strip of 8-bit grey: width x height, the strip
// `stripBytes` of noise at `stripOffset` (0: right after the directory).
Bytes forgedTiff(uint32_t width, uint32_t height, uint16_t compression, uint32_t stripOffset, uint32_t stripBytes)
{
    struct Entry {
        uint16_t tag, type;
        uint32_t value;
    };
    // Nine directory entries, each given as tag, type and an inline value.
    const Entry entries[] = { { 256, 4, width }, { 257, 4, height }, { 258, 3, 8 }, { 259, 3, compression },
        { 262, 3, 1 }, { 273, 4, stripOffset }, { 277, 3, 1 }, { 278, 4, height }, { 279, 4, stripBytes } };
    const uint16_t count = uint16_t(std::size(entries));
    // The little-endian header places the directory at offset 8, and the directory starts with its
    // entry count.
    Bytes file = { 'I', 'I', 42, 0, 8, 0, 0, 0, uint8_t(count), 0 };
    for (const Entry& e : entries) {
        append(file, { uint8_t(e.tag), uint8_t(e.tag >> 8), uint8_t(e.type), 0, 1, 0, 0, 0 });
        append(file, { uint8_t(e.value), uint8_t(e.value >> 8), uint8_t(e.value >> 16), uint8_t(e.value >> 24) });
    }
    // A zero next-directory offset ends the chain.
    append(file, { 0, 0, 0, 0 });
    if (stripOffset == 0) {
        // When stripOffset is 0, the value of the sixth entry, the one carrying stripOffset, is
        // patched to the current file size, so the strip begins right after the directory.
        putLE32(file, 10 + 5 * 12 + 8, uint32_t(file.size()));
    }
    // Noise bytes are written only when the strip follows the directory. With an explicit offset
    // the strip lies beyond the file, as the hostile cases intend.
    for (uint32_t i = 0; i < stripBytes && stripOffset == 0; ++i) {
        file.push_back(uint8_t(i * 37 + 11));
    }
    return file;
}

// Run-length TGA pixels: `packets` runs of 128 pixels of one 32-bit colour.
Bytes tgaRuns(size_t packets)
{
    Bytes body;
    for (size_t i = 0; i < packets; ++i) {
        // 0xFF is a run header for 128 pixels, followed by one 4-byte colour.
        append(body, { 0xFF, 1, 2, 3, 4 });
    }
    return body;
}

// Marked constexpr so that MiB multiples in the case table are computed at compile time.
constexpr int64_t MiB = 1024 * 1024;

void appendPngChunk(Bytes& file, const char* type, const Bytes& data)
{
    const size_t at = file.size();
    append(file, { uint8_t(data.size() >> 24), uint8_t(data.size() >> 16), uint8_t(data.size() >> 8),
                     uint8_t(data.size()) });
    file.insert(file.end(), type, type + 4);
    file.insert(file.end(), data.begin(), data.end());
    // The CRC covers the chunk type and data but not the length, as PNG requires, so libpng
    // accepts the forged chunks.
    const uLong crc = crc32(0, file.data() + at + 4, uInt(4 + data.size()));
    append(file, { uint8_t(crc >> 24), uint8_t(crc >> 16), uint8_t(crc >> 8), uint8_t(crc) });
}

// A side x side RGBA PNG whose first `rows` rows of pixels are zero and are all
// the file holds, deflated row by row so that the pixels are never held (all
// 16384 rows of 16384 pixels make about 1 MB).
Bytes zeroPng(uint32_t side, uint32_t rows)
{
    Bytes file = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    Bytes header(13, 0);
    for (int i = 0; i < 4; ++i) {
        // Width and height are written together, big-endian, into the first 8 bytes. Bit depth is
        // 8, colour type is RGBA, and the remaining fields stay zero.
        header[i] = header[4 + i] = uint8_t(side >> (24 - 8 * i));
    }
    header[8] = 8;
    header[9] = PNG_COLOR_TYPE_RGB_ALPHA;
    appendPngChunk(file, "IHDR", header);
    z_stream stream {};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    // Each row is one filter byte plus 4 bytes per pixel, all zero.
    const Bytes row(1 + size_t(side) * 4, 0);
    Bytes packed;
    Bytes buffer(1 << 16);
    for (uint32_t y = 0; y <= rows; ++y) {
        stream.next_in = const_cast<Bytef*>(row.data());
        // The extra pass with y equal to rows feeds no input and finishes the stream.
        stream.avail_in = y < rows ? uInt(row.size()) : 0;
        const int flush = y < rows ? Z_NO_FLUSH : Z_FINISH;
        // Output is drained in 64 KiB pieces until deflate leaves room in the buffer, so only the
        // compressed bytes are held, never the whole image.
        do {
            stream.next_out = buffer.data();
            stream.avail_out = uInt(buffer.size());
            deflate(&stream, flush);
            packed.insert(packed.end(), buffer.data(), buffer.data() + (buffer.size() - stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    appendPngChunk(file, "IDAT", packed);
    appendPngChunk(file, "IEND", {});
    return file;
}

} // namespace

TEST(ImageMemory, HostileFilesAreRefusedOrDecodedWithinABound)
{
    // The counter hooks allocation, and that hook is disabled under sanitizers, so the test is
    // skipped there rather than failing.
    if (!tvtest::allocation::available()) {
        GTEST_SKIP() << "the allocation counter is off under sanitizers";
    }
    struct Case {
        const char* name;
        Bytes file;
        bool decodes;
        // Most bytes the loader may hold at once for it.
        int64_t bound;
    };
    // Refused files must stay under their bound, usually 1 MiB, which shows they were rejected
    // before pixel memory was reserved. Files that decode are allowed their output plus headroom.
    // The 2048 × 2048 TGA builds 16 MiB of RGBA from 2048 × 2048 / 128 runs. The PKM decodes to
    // 2048 × 2048 × 3 = 12 MiB of RGB from 2 MiB of blocks. The data after the image inside each
    // gzip must not be inflated in full.
    const Case cases[] = {
        { "TGA 65535 x 65535 run-length, gzip", gzip(tga(10, 0xFFFF, 0xFFFF, 32, tgaRuns(2'000'000))), false,
            1 * MiB },
        { "TGA 16384 x 16384 raw with one row of pixels, gzip", gzip(tga(2, 16384, 16384, 24, Bytes(16384 * 3))),
            false, 1 * MiB },
        { "TGA 16384 x 16384 run-length with 100 runs", tga(10, 16384, 16384, 32, tgaRuns(100)), false, 1 * MiB },
        { "TGA 2048 x 2048 run-length, gzip with 16 MiB after it",
            gzipWithZeros(tga(10, 2048, 2048, 32, tgaRuns(2048 * 2048 / 128)), 16 * MiB), true,
            16 * MiB + 21 * MiB },
        { "PKM 20000 x 20000, gzip with 16 MiB after it", gzipWithZeros(pkm(20000, 20000, 20000, 20000, {}), 16 * MiB),
            false, 1 * MiB },
        { "PKM 2048 x 2048, gzip with 16 MiB after it",
            gzipWithZeros(pkm(2048, 2048, 2048, 2048, Bytes(2048 * 2048 / 2)), 16 * MiB), true,
            12 * MiB + 3 * MiB },
        { "DDS 60000 x 60000, gzip with 16 MiB after it", gzipWithZeros(dds(60000, 60000, 1, "DXT5", {}), 16 * MiB),
            false, 1 * MiB },
        { "KTX 30000 x 30000, gzip with 16 MiB after it",
            gzipWithZeros(ktx(30000, 30000, 0x8C92, {}), 16 * MiB), false, 1 * MiB },
        { "PVR 20000 x 20000, gzip with 16 MiB after it",
            gzipWithZeros(pvr3(20000, 20000, kPvr3Rgba8888, 1, 0, {}, {}), 16 * MiB), false, 1 * MiB },
        { "JPEG 16384 x 16384 grey with a garbage scan", forgedJpeg(1, 16384, 400), false, 4 * MiB },
        { "JPEG 16384 x 16384 colour (more than the decoder may use)", forgedJpeg(3, 16384, 400), false, 1 * MiB },
        { "TIFF 8192 x 8192 whose strip lies past the end", forgedTiff(8192, 8192, 1, 1 << 20, 4096), false,
            1 * MiB },
        { "TIFF 8192 x 8192 with a garbage deflate strip", forgedTiff(8192, 8192, 8, 0, 64), false, 1 * MiB },
        { "DDS 16384 x 16384 DXT1 of zeros, gzip", gzipWithZeros(dds(16384, 16384, 1, "DXT1", {}), 128 * MiB), false,
            1 * MiB },
        { "PNG 16384 x 16384 RGBA, one row of zeros", zeroPng(16384, 1), false, 1 * MiB },
    };
    for (const Case& c : cases) {
        ImageRef image;
        // The scope measures the peak of live allocations from here on, so the decode and the
        // image it fills are counted, while the fixture built beforehand is not.
        const tvtest::allocation::PeakScope scope;
        EXPECT_EQ(decode(image, c.file), c.decodes) << c.name;
        const int64_t peak = scope.bytes();
        EXPECT_LE(peak, c.bound) << c.name;
        // Prints each case's file size and measured peak, which shows how far each case sits below
        // its bound.
        std::printf("%-60s %7zu bytes of file, %6.1f MiB at most (bound %lld MiB)\n", c.name, c.file.size(),
            double(peak) / double(MiB), static_cast<long long>(c.bound / MiB));
    }
}
