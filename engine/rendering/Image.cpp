/*
 * Fills an Image with pixels, size, render format and mipmap level spans from encoded bytes held
 * in memory or read from a file. initWithImageData first unwraps an ENZ or gzip wrapper, then
 * decode picks a decoder from the leading bytes. PNG, JPEG, TIFF and WebP go through
 * decodeWithLibrary; PVR, PKM, DDS and KTX containers are parsed here; anything else is tried as
 * TGA. The paths check the side limit and the process-wide decoded-bytes budget before keeping
 * pixels. allocateData and copyData fill _data, and addMipmap records only spans that lie inside
 * it. fail logs the reason and returns false, and initWithImageData resets the object after any
 * failed decode.
 */
#include "engine/rendering/Image.h"

#include "engine/foundation/Configuration.h"
#include "engine/foundation/Data.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/io/FileUtils.h"
#include "engine/foundation/io/ZipUtils.h"
#include "engine/rendering/decoders/ATITC.h"
#include "engine/rendering/decoders/ETC1.h"
#include "engine/rendering/decoders/JPEG.h"
#include "engine/rendering/decoders/PNG.h"
#include "engine/rendering/decoders/S3TC.h"
#include "engine/rendering/decoders/TGA.h"
#include "engine/rendering/decoders/TIFF.h"
#include "engine/rendering/decoders/WebP.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

namespace engine {

namespace {

using PixelFormat = Texture2D::PixelFormat;

// Lets a unique_ptr hold buffers that must be released with std::free, such as the inflated
// contents of a wrapper.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

// Frees both the pixel buffer and the struct. initWithTGAData nulls imageData when it takes the
// pixels, and std::free of null does nothing.
struct TGADeleter {
    void operator()(TGAImage* info) const
    {
        std::free(info->imageData);
        std::free(info);
    }
};

uint32_t readLE32(const unsigned char* p)
{
    // Assembles the value byte by byte, so host byte order does not matter. For example, bytes 01
    // 02 00 00 give 0x0201, which is 513.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

uint64_t readLE64(const unsigned char* p)
{
    // The low word comes first in the file.
    return uint64_t(readLE32(p)) | (uint64_t(readLE32(p + 4)) << 32);
}

bool isPowerOfTwo(uint32_t v)
{
    // Clearing the lowest set bit leaves zero only when exactly one bit is set, and zero itself is
    // excluded. For example, 12 & 11 = 8, so 12 is refused.
    return v != 0 && (v & (v - 1)) == 0;
}

// Levels halve down to 1 x 1 and no further.
uint32_t levelsDownToOnePixel(uint32_t width, uint32_t height)
{
    // Counted from the longer side. For example, 256 x 64 gives 256, 128, 64, 32, 16, 8, 4, 2, 1,
    // which is 9 levels.
    uint32_t levels = 1;
    for (uint32_t side = std::max(width, height); side > 1; side >>= 1) {
        ++levels;
    }
    return levels;
}

uint32_t halve(uint32_t side)
{
    // Clamps at 1, so a non-square chain keeps its short side at 1. For example, 4 x 1 becomes 2 x
    // 1 and then 1 x 1.
    return std::max<uint32_t>(side / 2, 1);
}

// Both PVR versions are read as a 52-byte header; version 3 metadata follows it. Detection and
// every parser require at least these lengths before reading at fixed offsets.
constexpr size_t kPVRHeaderSize = 52;
constexpr size_t kDDSHeaderSize = 128;
constexpr size_t kKTXHeaderSize = 64;

// PVR version 2 format codes (low byte of the flags word).
constexpr uint8_t kPVR2_PVRTC2 = 0x18;
constexpr uint8_t kPVR2_PVRTC4 = 0x19;
constexpr uint8_t kPVR2_BGRA8888 = 0x1A;

struct PVRv2Format {
    uint8_t code;
    PixelFormat format;
};

// Searched linearly by code. A code that is not listed gives bpp 0 and is refused by
// initWithPVRv2Data.
constexpr PVRv2Format kPVRv2Formats[] = {
    { 0x10, PixelFormat::RGBA4444 },
    { 0x11, PixelFormat::RGB5A1 },
    { 0x12, PixelFormat::RGBA8888 },
    { 0x13, PixelFormat::RGB565 },
    { 0x15, PixelFormat::RGB888 },
    { 0x16, PixelFormat::I8 },
    { 0x17, PixelFormat::AI88 },
    { kPVR2_PVRTC2, PixelFormat::PVRTC2A },
    { kPVR2_PVRTC4, PixelFormat::PVRTC4A },
    { kPVR2_BGRA8888, PixelFormat::BGRA8888 },
    { 0x1B, PixelFormat::A8 },
};

// A PVR version 3 pixel format: channel names in the low four bytes, bits per
// channel in the high four; small values are compressed formats.
constexpr uint64_t pvr3Format(const char (&channels)[5], uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3)
{
    // Only the first four characters are used; the fifth element is the terminator and is ignored.
    return uint64_t(uint8_t(channels[0])) | (uint64_t(uint8_t(channels[1])) << 8)
        | (uint64_t(uint8_t(channels[2])) << 16) | (uint64_t(uint8_t(channels[3])) << 24)
        | (uint64_t(b0) << 32) | (uint64_t(b1) << 40) | (uint64_t(b2) << 48) | (uint64_t(b3) << 56);
}

// initWithPVRv3Data treats every format value up to kPVR3_PVRTC4_RGBA as PVRTC when it checks GPU
// support.
constexpr uint64_t kPVR3_PVRTC2_RGB = 0;
constexpr uint64_t kPVR3_PVRTC2_RGBA = 1;
constexpr uint64_t kPVR3_PVRTC4_RGB = 2;
constexpr uint64_t kPVR3_PVRTC4_RGBA = 3;
constexpr uint64_t kPVR3_BGRA8888 = pvr3Format({ 'b', 'g', 'r', 'a', 0 }, 8, 8, 8, 8);

struct PVRv3Format {
    uint64_t code;
    PixelFormat format;
};

constexpr PVRv3Format kPVRv3Formats[] = {
    { kPVR3_BGRA8888, PixelFormat::BGRA8888 },
    { pvr3Format({ 'r', 'g', 'b', 'a', 0 }, 8, 8, 8, 8), PixelFormat::RGBA8888 },
    { pvr3Format({ 'r', 'g', 'b', 'a', 0 }, 4, 4, 4, 4), PixelFormat::RGBA4444 },
    { pvr3Format({ 'r', 'g', 'b', 'a', 0 }, 5, 5, 5, 1), PixelFormat::RGB5A1 },
    { pvr3Format({ 'r', 'g', 'b', 0, 0 }, 5, 6, 5, 0), PixelFormat::RGB565 },
    { pvr3Format({ 'r', 'g', 'b', 0, 0 }, 8, 8, 8, 0), PixelFormat::RGB888 },
    { pvr3Format({ 'a', 0, 0, 0, 0 }, 8, 0, 0, 0), PixelFormat::A8 },
    { pvr3Format({ 'l', 0, 0, 0, 0 }, 8, 0, 0, 0), PixelFormat::I8 },
    { pvr3Format({ 'l', 'a', 0, 0, 0 }, 8, 8, 0, 0), PixelFormat::AI88 },
    { kPVR3_PVRTC2_RGB, PixelFormat::PVRTC2 },
    { kPVR3_PVRTC2_RGBA, PixelFormat::PVRTC2A },
    { kPVR3_PVRTC4_RGB, PixelFormat::PVRTC4 },
    { kPVR3_PVRTC4_RGBA, PixelFormat::PVRTC4A },
};

// Byte length of one PVR level. PVRTC levels are whole blocks (8 x 4 pixels at
// 2 bits, 4 x 4 at 4 bits), at least 2 x 2 of them; other formats are exact.
uint64_t pvrLevelSize(PixelFormat format, uint32_t width, uint32_t height, int bpp)
{
    // A block holds 32 pixels at 2 bits per pixel or 16 at 4 bits, which is 8 bytes either way.
    // For example, PVRTC4 at 8 x 8 gives 2 x 2 blocks, which is 32 bytes, and so does 1 x 1.
    if (format == PixelFormat::PVRTC2 || format == PixelFormat::PVRTC2A) {
        return uint64_t(std::max<uint32_t>(width / 8, 2)) * std::max<uint32_t>(height / 4, 2)
            * (32 * bpp / 8);
    }
    if (format == PixelFormat::PVRTC4 || format == PixelFormat::PVRTC4A) {
        return uint64_t(std::max<uint32_t>(width / 4, 2)) * std::max<uint32_t>(height / 4, 2)
            * (16 * bpp / 8);
    }
    // Rounded up to whole bytes. For example, 3 x 3 pixels at 16 bits per pixel give (144 + 7) / 8
    // = 18 bytes.
    return (uint64_t(width) * height * uint64_t(bpp) + 7) / 8;
}

// Bytes of an image file worth inflating from a gzip wrapper: enough to read the
// header's first bytes, which bound the rest.
constexpr size_t kWrappedHeaderPeek = 256;

bool sidesFit(uint64_t width, uint64_t height)
{
    // Takes 64-bit arguments, so any 32-bit header value compares without narrowing.
    return width <= Image::MAX_DECODED_SIDE && height <= Image::MAX_DECODED_SIDE;
}

// Read by loader threads as well.
std::atomic<size_t> s_decodedBytesBudget { Image::DEFAULT_DECODED_BYTES_BUDGET };

bool withinBudget(uint64_t bytes)
{
    // Inclusive: a size equal to the budget passes. The budget is read at the moment of the check.
    return bytes <= s_decodedBytesBudget.load(std::memory_order_relaxed);
}

// Sum over a chain of `levels` levels halving from width x height of the bytes
// levelBytes(w, h) gives each, plus `gap` before each.
template <typename LevelBytes>
uint64_t levelChainBytes(uint32_t width, uint32_t height, uint32_t levels, uint64_t gap, LevelBytes levelBytes)
{
    // A count of 0 is treated as 1, and the count is capped at MIPMAP_MAX and at the levels the
    // size allows. For example, 16 x 16 with 20 levels becomes min(20, MIPMAP_MAX, 5).
    levels = std::min({ std::max<uint32_t>(levels, 1), uint32_t(Image::MIPMAP_MAX),
        levelsDownToOnePixel(width, height) });
    uint64_t total = 0;
    for (uint32_t level = 0; level < levels; ++level, width = halve(width), height = halve(height)) {
        // The gap is added before every level, including the first. For example, KTX at 8 x 8 with
        // 2 levels gives (4 + 64) + (4 + 16) = 88.
        total += gap + levelBytes(width, height);
    }
    return total;
}

// The most bytes the decoders read of an image file that starts with `head`: the
// header and what its sizes ask for, pixel data at its largest (16-byte blocks,
// 4-byte pixels, run-length TGA at its worst). A header whose sides exceed the
// limit, or whose pixels exceed the decoded-size budget, needs only itself: it is
// refused on sight. Formats decoded by a library (PNG, JPEG, TIFF, WebP) bound
// their own output and are given the general cap, at most the budget.
uint64_t bytesTheHeaderNeeds(const unsigned char* head, size_t length)
{
    // Rounds each side up to 4-pixel blocks of 16 bytes each. For example, 5 x 5 gives 2 x 2
    // blocks, which is 64 bytes.
    const auto blocks16 = [](uint32_t w, uint32_t h) { return ((uint64_t(w) + 3) / 4) * ((uint64_t(h) + 3) / 4) * 16; };
    switch (Image::detectFormat(head, std::ptrdiff_t(length))) {
    case Image::Format::ETC: {
        const uint32_t width = etc1PkmGetWidth(head);
        const uint32_t height = etc1PkmGetHeight(head);
        // The budget is judged on RGB888, 3 bytes per pixel, the form ETC1 is always decoded to. A
        // refused header returns the bytes already seen, and decoding then fails on that prefix.
        return sidesFit(width, height) && withinBudget(uint64_t(width) * height * 3)
            ? ETC_PKM_HEADER_SIZE + etc1GetEncodedDataSize(width, height)
            : length;
    }
    case Image::Format::S3TC: {
        // detectFormat needs only three bytes to report DDS, so the header length is checked here
        // before the fixed offsets are read.
        if (length < kDDSHeaderSize) {
            return length;
        }
        const uint32_t height = readLE32(head + 12);
        const uint32_t width = readLE32(head + 16);
        return sidesFit(width, height) && withinBudget(uint64_t(width) * height * 4)
            ? kDDSHeaderSize + levelChainBytes(width, height, readLE32(head + 28), 0, blocks16)
            : length;
    }
    case Image::Format::ATITC: {
        if (length < kKTXHeaderSize) {
            return length;
        }
        const uint32_t width = readLE32(head + 36);
        const uint32_t height = readLE32(head + 40);
        // The total is the header, the key/value block, and each level's blocks preceded by its
        // 4-byte size word.
        return sidesFit(width, height) && withinBudget(uint64_t(width) * height * 4)
            ? kKTXHeaderSize + uint64_t(readLE32(head + 60))
                + levelChainBytes(width, height, readLE32(head + 56), 4, blocks16)
            : length;
    }
    case Image::Format::PVR: {
        // A version 2 header states its level bytes directly. A version 3 header is bounded by its
        // metadata plus a chain at 4 bytes per pixel, with at least 32 bytes per level, the
        // smallest PVRTC level.
        if (std::memcmp(head + 44, "PVR!", 4) == 0) {
            const uint32_t levelBytes = readLE32(head + 20);
            return sidesFit(readLE32(head + 8), readLE32(head + 4)) && withinBudget(levelBytes)
                ? kPVRHeaderSize + uint64_t(levelBytes)
                : length;
        }
        const uint32_t height = readLE32(head + 24);
        const uint32_t width = readLE32(head + 28);
        return sidesFit(width, height) && withinBudget(uint64_t(width) * height * 4)
            ? kPVRHeaderSize + uint64_t(readLE32(head + 48))
                + levelChainBytes(width, height, readLE32(head + 44), 0,
                    [](uint32_t w, uint32_t h) { return std::max<uint64_t>(uint64_t(w) * h * 4, 32); })
            : length;
    }
    case Image::Format::UNKNOWN: {
        // Perhaps a TGA: header, image ID, colour map, then at worst one packet byte per pixel.
        TGAImage tga;
        if (!tgaLoadHeader(head, length, &tga) || !sidesFit(tga.width, tga.height)
            || !withinBudget(uint64_t(tga.width) * tga.height * (tga.pixelDepth / 8))) {
            return length;
        }
        // Per the TGA header layout, bytes 5 and 6 give the colour-map length and byte 7 its entry
        // size in bits, rounded up to whole bytes. 18 is the fixed header and head[0] the image ID
        // length. For example, 10 x 10 at 24 bits with no map or ID gives 18 + 100 * 4 = 418.
        const uint64_t colourMap = head[1] ? uint64_t(head[5] | (head[6] << 8)) * ((head[7] + 7u) / 8) : 0;
        return 18 + head[0] + colourMap + uint64_t(tga.width) * tga.height * (1 + tga.pixelDepth / 8);
    }
    default:
        // PNG, JPEG, TIFF and WebP fall here. They are capped at the smaller of the inflate limit
        // and the current budget.
        return std::min<uint64_t>(ZipUtils::kMaxInflatedLength, s_decodedBytesBudget.load(std::memory_order_relaxed));
    }
}

} // namespace

void Image::setDecodedBytesBudget(size_t bytes)
{
    // Affects every check made after the store, on any thread.
    s_decodedBytesBudget.store(bytes, std::memory_order_relaxed);
}

size_t Image::getDecodedBytesBudget()
{
    return s_decodedBytesBudget.load(std::memory_order_relaxed);
}

Image::Image() = default;

Image::~Image()
{
    // _data is released with std::free, whichever path filled it.
    std::free(_data);
}

void Image::reset()
{
    // Returns the object to its empty state, with _hasPremultipliedAlpha back at true. _filePath
    // and _fileType are left as they were.
    std::free(_data);
    _data = nullptr;
    _dataLen = 0;
    _width = 0;
    _height = 0;
    _renderFormat = PixelFormat::NONE;
    _preMulti = false;
    std::fill(std::begin(_mipmaps), std::end(_mipmaps), MipmapInfo {});
    _numberOfMipmaps = 0;
    _hasPremultipliedAlpha = true;
}

bool Image::fail(const char* format, ...) const
{
    // Longer reasons are cut at 512 bytes. It always returns false, so callers can write return
    // fail(...).
    char reason[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(reason, sizeof reason, format, args);
    va_end(args);
    logMessage("cannot decode image '%s': %s", _filePath.empty() ? "<memory>" : _filePath.c_str(), reason);
    return false;
}

bool Image::allocateData(size_t length, bool zeroed)
{
    // Capped at INT32_MAX because _dataLen is int32_t, and zero is refused. _data is overwritten
    // without being freed here, so each decode calls this once, on an object emptied by reset.
    if (length == 0 || length > size_t(INT32_MAX)) {
        return fail("%zu bytes of pixels is out of range", length);
    }
    if (!withinBudget(length)) {
        return fail("%zu bytes of pixels exceed the decoded-size budget of %zu", length, getDecodedBytesBudget());
    }
    _data = static_cast<unsigned char*>(zeroed ? std::calloc(length, 1) : std::malloc(length));
    if (!_data) {
        return fail("out of memory for %zu bytes of pixels", length);
    }
    _dataLen = static_cast<int32_t>(length);
    return true;
}

bool Image::copyData(const unsigned char* bytes, size_t length)
{
    if (!allocateData(length)) {
        return false;
    }
    std::memcpy(_data, bytes, length);
    return true;
}

bool Image::addMipmap(size_t offset, size_t length)
{
    if (_numberOfMipmaps >= MIPMAP_MAX) {
        return fail("more than %d mipmap levels", MIPMAP_MAX);
    }
    // Checked in two steps so that offset + length cannot overflow. For example, with 100 bytes,
    // offset 96 and length 8, the level is refused because 8 > 4.
    if (offset > size_t(_dataLen) || length > size_t(_dataLen) - offset) {
        return fail("mipmap level %d (%zu bytes at %zu) lies outside the %d bytes of data", _numberOfMipmaps,
            length, offset, _dataLen);
    }
    // Spans point into _data, so they are valid only until reset frees it.
    _mipmaps[_numberOfMipmaps++] = MipmapInfo { _data + offset, static_cast<int32_t>(length) };
    return true;
}

Image::GpuSupport Image::gpuSupport() const
{
    // A snapshot of the configuration, taken on the calling thread. decode passes it to the PVR,
    // DDS and KTX parsers.
    const Configuration* configuration = Configuration::getInstance();
    GpuSupport gpu;
    gpu.npot = configuration->supportsNPOT();
    gpu.pvrtc = configuration->supportsPVRTC();
    gpu.s3tc = configuration->supportsS3TC();
    gpu.atitc = configuration->supportsATITC();
    gpu.bgra8888 = configuration->supportsBGRA8888();
    return gpu;
}

bool Image::isCompressed() const
{
    const auto& table = Texture2D::getPixelFormatInfoMap();
    const auto it = table.find(_renderFormat);
    // A format missing from the table counts as uncompressed.
    return it != table.end() && it->second.compressed;
}

bool Image::initWithImageFile(const std::string& path)
{
    FileUtils* files = FileUtils::getInstance();
    if (!files) {
        // reset leaves _filePath alone, so the path is set after it and fail's message can name
        // the file.
        reset();
        _filePath = path;
        return fail("no file access");
    }
    return initWithImageFileThreadSafe(files->fullPathForFilename(path));
}

bool Image::initWithImageFileThreadSafe(const std::string& fullPath)
{
    // Takes a path that is already full and does no lookup. The path is stored first so that every
    // later failure message names it.
    _filePath = fullPath;
    FileUtils* files = FileUtils::getInstance();
    const Data data = files ? files->getDataFromFile(fullPath) : Data();
    if (data.isNull()) {
        reset();
        return fail("the file cannot be read");
    }
    return initWithImageData(data.getBytes(), data.getSize());
}

bool Image::initWithImageData(const unsigned char* data, std::ptrdiff_t dataLen)
{
    reset();
    _fileType = Format::UNKNOWN;
    if (!data || dataLen <= 0) {
        return fail("no data");
    }

    std::unique_ptr<unsigned char, FreeDeleter> unpacked;
    const unsigned char* bytes = data;
    std::ptrdiff_t length = dataLen;
    // An ENZ buffer is inflated whole. A gzip buffer is inflated twice: first kWrappedHeaderPeek
    // bytes, then only the bytes that header needs, capped at the inflate limit.
    if (ZipUtils::isENZBuffer(data, dataLen) || ZipUtils::isGZipBuffer(data, dataLen)) {
        const bool enz = ZipUtils::isENZBuffer(data, dataLen);
        unsigned char* inflated = nullptr;
        int inflatedLength = 0;
        if (enz) {
            inflatedLength = ZipUtils::inflateENZBuffer(data, dataLen, &inflated);
        } else {
            // Only as much as the header asks for is inflated: a small file must not
            // unpack to more than the image it describes.
            const int headLength = ZipUtils::inflatePrefix(data, dataLen, &inflated, kWrappedHeaderPeek);
            unpacked.reset(inflated);
            if (headLength > 0) {
                // For example, a gzip-wrapped 64 x 64 DDS with one level needs 128 + 16 x 16
                // blocks x 16 bytes = 4224 bytes.
                const uint64_t needed = bytesTheHeaderNeeds(inflated, size_t(headLength));
                unpacked.reset();
                inflatedLength = ZipUtils::inflatePrefix(data, dataLen, &inflated,
                    size_t(std::min<uint64_t>(needed, ZipUtils::kMaxInflatedLength)));
            }
        }
        // From here unpacked owns the inflated buffer and frees it on every return, so decode
        // reads from it and must not keep pointers into it.
        unpacked.reset(inflated);
        if (!inflated || inflatedLength <= 0) {
            return fail("the %s wrapper does not inflate", enz ? "ENZ" : "gzip");
        }
        bytes = inflated;
        length = inflatedLength;
    }

    const bool decoded = decode(bytes, static_cast<size_t>(length));
    if (!decoded) {
        // No partial pixels or levels remain after a failure, but _fileType keeps the format that
        // was detected.
        reset();
    }
    return decoded;
}

bool Image::decode(const unsigned char* bytes, size_t length)
{
    // Formats without a decoder of their own fall through to the TGA attempt.
    _fileType = detectFormat(bytes, static_cast<std::ptrdiff_t>(length));
    switch (_fileType) {
    case Format::PNG:
        return initWithPngData(bytes, length);
    case Format::JPG:
        return initWithJpgData(bytes, length);
    case Format::TIFF:
        return initWithTiffData(bytes, length);
    case Format::WEBP:
        return initWithWebpData(bytes, length);
    case Format::PVR:
        return initWithPVRData(bytes, length, gpuSupport());
    case Format::ETC:
        return initWithETCData(bytes, length);
    case Format::S3TC:
        return initWithS3TCData(bytes, length, gpuSupport());
    case Format::ATITC:
        return initWithATITCData(bytes, length, gpuSupport());
    default:
        break;
    }
    TGAImage header;
    // Checked on the header alone, so an oversized TGA is refused before tgaLoadBuffer allocates
    // its pixels. When the header does not parse, tgaLoadBuffer still runs and its status is
    // reported.
    if (tgaLoadHeader(bytes, length, &header)) {
        if (!sidesFit(header.width, header.height)) {
            return fail("TGA: %u x %u pixels exceed %u per side", header.width, header.height, MAX_DECODED_SIDE);
        }
        const uint64_t pixelBytes = uint64_t(header.width) * header.height * (header.pixelDepth / 8);
        if (!withinBudget(pixelBytes)) {
            return fail("TGA: %u x %u pixels need %llu bytes, more than the decoded-size budget of %zu",
                header.width, header.height, static_cast<unsigned long long>(pixelBytes), getDecodedBytesBudget());
        }
    }
    // The struct is freed on every return, even after initWithTGAData has taken its pixels.
    std::unique_ptr<TGAImage, TGADeleter> tga(tgaLoadBuffer(bytes, length));
    if (!tga || tga->status != TGA_OK) {
        return fail("unknown format (not a TGA either: status %d)", tga ? tga->status : -1);
    }
    return initWithTGAData(tga.get());
}

bool Image::initWithRawData(const unsigned char* data, std::ptrdiff_t dataLen, int width, int height,
    int /*bitsPerComponent*/, bool preMulti)
{
    reset();
    _fileType = Format::UNKNOWN;
    if (width <= 0 || height <= 0) {
        return fail("raw data of %d x %d pixels", width, height);
    }
    // Expects tightly packed RGBA8888, and bitsPerComponent is ignored. Bytes beyond width x
    // height x 4 are not copied; for example, 2 x 2 takes the first 16 bytes.
    const uint64_t needed = uint64_t(width) * uint64_t(height) * 4;
    if (!data || dataLen < 0 || uint64_t(dataLen) < needed) {
        return fail("raw data of %td bytes for %d x %d RGBA pixels", dataLen, width, height);
    }
    if (needed > uint64_t(INT32_MAX) || !copyData(data, static_cast<size_t>(needed))) {
        reset();
        return fail("raw data of %d x %d pixels cannot be kept", width, height);
    }
    _width = width;
    _height = height;
    _preMulti = preMulti;
    _renderFormat = PixelFormat::RGBA8888;
    return true;
}

Image::Format Image::detectFormat(const unsigned char* data, std::ptrdiff_t length)
{
    static const unsigned char pngSignature[] = { 0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A };
    static const unsigned char pvr3Signature[] = { 0x50, 0x56, 0x52, 0x03 };
    if (!data || length <= 0) {
        return Format::UNKNOWN;
    }
    // Every comparison is bounds-checked against length, so a short buffer is never read past its
    // end.
    const auto startsWith = [&](std::ptrdiff_t offset, const void* bytes, std::ptrdiff_t count) {
        return length >= offset + count && std::memcmp(data + offset, bytes, size_t(count)) == 0;
    };
    // The checks run in order and the first match wins. A buffer of exactly 8 bytes is not taken
    // as PNG, because the comparison is strict.
    if (length > 8 && startsWith(0, pngSignature, 8)) {
        return Format::PNG;
    }
    if (length > 4 && data[0] == 0xFF && data[1] == 0xD8) {
        return Format::JPG;
    }
    if (length > 4 && (startsWith(0, "II\x2A\x00", 4) || startsWith(0, "MM\x00\x2A", 4))) {
        return Format::TIFF;
    }
    if (length > 12 && startsWith(0, "RIFF", 4) && startsWith(8, "WEBP", 4)) {
        return Format::WEBP;
    }
    // A version 2 magic sits at offset 44, and a version 3 signature at offset 0.
    if (length >= std::ptrdiff_t(kPVRHeaderSize)
        && (startsWith(44, "PVR!", 4) || startsWith(0, pvr3Signature, 4))) {
        return Format::PVR;
    }
    if (length >= std::ptrdiff_t(ETC_PKM_HEADER_SIZE) && etc1PkmIsValid(data)) {
        return Format::ETC;
    }
    if (startsWith(0, "DDS", 3)) {
        return Format::S3TC;
    }
    // KTX is recognised by its three letters starting at offset 1.
    if (startsWith(1, "KTX", 3)) {
        return Format::ATITC;
    }
    return Format::UNKNOWN;
}

void Image::premultipliedAlpha()
{
    // Expects 4-byte RGBA pixels. (x * (alpha + 1)) >> 8 approximates x * alpha / 255: alpha 255
    // keeps x, alpha 0 gives 0, and x 200 with alpha 128 gives 25800 >> 8 = 100.
    const size_t pixels = size_t(_width) * size_t(_height);
    for (size_t i = 0; i < pixels; ++i) {
        unsigned char* p = _data + i * 4;
        const unsigned alpha = p[3];
        p[0] = static_cast<unsigned char>((p[0] * (alpha + 1)) >> 8);
        p[1] = static_cast<unsigned char>((p[1] * (alpha + 1)) >> 8);
        p[2] = static_cast<unsigned char>((p[2] * (alpha + 1)) >> 8);
    }
    _preMulti = true;
}

bool Image::decodeWithLibrary(
    const char* name, LibraryDecoder decoder, const unsigned char* data, size_t dataLen)
{
    DecodedPixels pixels;
    char error[256] = "";
    // The library decoder receives the side limit and the current budget and enforces them on its
    // output. An empty error stays empty when the decoder writes none.
    const DecodeLimits limits { MAX_DECODED_SIDE, getDecodedBytesBudget() };
    if (!decoder(data, dataLen, limits, pixels, error, sizeof error)) {
        return fail("%s: %s", name, error);
    }
    // The fields are read before release hands over the buffer. _data then owns it.
    _dataLen = pixels.length;
    _width = int(pixels.width);
    _height = int(pixels.height);
    _renderFormat = pixels.format;
    _data = pixels.release();
    return true;
}

bool Image::initWithPngData(const unsigned char* data, size_t dataLen)
{
    if (!decodeWithLibrary("PNG", decodePng, data, dataLen)) {
        return false;
    }
    // Only RGBA8888 output is premultiplied here; any other PNG format is marked as not
    // premultiplied.
    if (_renderFormat == PixelFormat::RGBA8888) {
        premultipliedAlpha();
    } else {
        _preMulti = false;
    }
    return true;
}

bool Image::initWithJpgData(const unsigned char* data, size_t dataLen)
{
    _preMulti = false;
    return decodeWithLibrary("JPEG", decodeJpeg, data, dataLen);
}

bool Image::initWithTiffData(const unsigned char* data, size_t dataLen)
{
    if (!decodeWithLibrary("TIFF", decodeTiff, data, dataLen)) {
        return false;
    }
    // Marked as premultiplied without converting any pixels here.
    _preMulti = true;
    return true;
}

bool Image::initWithWebpData(const unsigned char* data, size_t dataLen)
{
    _preMulti = false;
    return decodeWithLibrary("WebP", decodeWebp, data, dataLen);
}

bool Image::initWithPVRData(const unsigned char* data, size_t dataLen, const GpuSupport& gpu)
{
    // A version 2 magic selects that parser. Anything else goes to the version 3 parser, which
    // checks its own signature.
    if (dataLen >= kPVRHeaderSize && std::memcmp(data + 44, "PVR!", 4) == 0) {
        return initWithPVRv2Data(data, dataLen, gpu);
    }
    return initWithPVRv3Data(data, dataLen, gpu);
}

bool Image::initWithPVRv2Data(const unsigned char* data, size_t dataLen, const GpuSupport& gpu)
{
    // Returns false without logging.
    if (dataLen < kPVRHeaderSize || std::memcmp(data + 44, "PVR!", 4) != 0) {
        return false;
    }
    // A version 2 header cannot say whether its colours are premultiplied.
    _hasPremultipliedAlpha = false;

    const uint32_t height = readLE32(data + 4);
    const uint32_t width = readLE32(data + 8);
    const uint8_t code = static_cast<uint8_t>(readLE32(data + 16) & 0xFF);
    const uint32_t headerDataLength = readLE32(data + 20);

    // The power-of-two rule is checked before the format code.
    if (!gpu.npot && (!isPowerOfTwo(width) || !isPowerOfTwo(height))) {
        return fail("PVR: %u x %u is not a power of two and the GPU needs one", width, height);
    }
    if ((code == kPVR2_PVRTC2 || code == kPVR2_PVRTC4) && !gpu.pvrtc) {
        return fail("PVR: the GPU has no PVRTC");
    }
    if (code == kPVR2_BGRA8888 && !gpu.bgra8888) {
        return fail("PVR: the GPU has no BGRA8888");
    }
    const auto* entry = std::find_if(std::begin(kPVRv2Formats), std::end(kPVRv2Formats),
        [code](const PVRv2Format& f) { return f.code == code; });
    // bpp is 0 when the code is not listed or the listed format reports 0 bits per pixel.
    const int bpp = entry == std::end(kPVRv2Formats) ? 0 : Texture2D::getBitsPerPixelForFormat(entry->format);
    if (bpp == 0) {
        return fail("PVR: unsupported format code 0x%02X", code);
    }
    if (width == 0 || height == 0 || !sidesFit(width, height)) {
        return fail("PVR: size %u x %u (1 to %u per side)", width, height, MAX_DECODED_SIDE);
    }
    // Everything after the header is copied, even bytes past headerDataLength.
    const size_t payload = dataLen - kPVRHeaderSize;
    if (headerDataLength > payload) {
        return fail(
            "PVR: the header announces %u bytes of levels, the file holds %zu", headerDataLength, payload);
    }

    _renderFormat = entry->format;
    _width = int(width);
    _height = int(height);
    if (!copyData(data + kPVRHeaderSize, payload)) {
        return false;
    }
    uint32_t levelWidth = width;
    uint32_t levelHeight = height;
    // Levels are taken until headerDataLength is used up exactly, and a remainder smaller than the
    // next level fails. For example, PVRTC4 at 8 x 8 with 96 bytes gives three 32-byte levels.
    for (uint64_t offset = 0; offset < headerDataLength;) {
        const uint64_t size = pvrLevelSize(_renderFormat, levelWidth, levelHeight, bpp);
        if (size > headerDataLength - offset) {
            return fail("PVR: level %d (%llu bytes) runs past the %u bytes of levels", _numberOfMipmaps,
                static_cast<unsigned long long>(size), headerDataLength);
        }
        if (!addMipmap(size_t(offset), size_t(size))) {
            return false;
        }
        offset += size;
        levelWidth = halve(levelWidth);
        levelHeight = halve(levelHeight);
    }
    // A header announcing 0 bytes of levels ends here.
    if (_numberOfMipmaps == 0) {
        return fail("PVR: no pixel data");
    }
    return true;
}

bool Image::initWithPVRv3Data(const unsigned char* data, size_t dataLen, const GpuSupport& gpu)
{
    static const unsigned char signature[] = { 0x50, 0x56, 0x52, 0x03 };
    if (dataLen < kPVRHeaderSize || std::memcmp(data, signature, 4) != 0) {
        return fail("PVR: neither a version 2 nor a version 3 header");
    }
    const uint32_t flags = readLE32(data + 4);
    const uint64_t pixelFormat = readLE64(data + 8);
    const uint32_t height = readLE32(data + 24);
    const uint32_t width = readLE32(data + 28);
    const uint32_t levels = readLE32(data + 44);
    const uint32_t metadataLength = readLE32(data + 48);

    // Format values 0 to 3 are PVRTC.
    if (pixelFormat <= kPVR3_PVRTC4_RGBA && !gpu.pvrtc) {
        return fail("PVR: the GPU has no PVRTC");
    }
    if (pixelFormat == kPVR3_BGRA8888 && !gpu.bgra8888) {
        return fail("PVR: the GPU has no BGRA8888");
    }
    const auto* entry = std::find_if(std::begin(kPVRv3Formats), std::end(kPVRv3Formats),
        [pixelFormat](const PVRv3Format& f) { return f.code == pixelFormat; });
    const int bpp = entry == std::end(kPVRv3Formats) ? 0 : Texture2D::getBitsPerPixelForFormat(entry->format);
    if (bpp == 0) {
        return fail("PVR: unsupported pixel format 0x%016llX", static_cast<unsigned long long>(pixelFormat));
    }
    if (width == 0 || height == 0 || !sidesFit(width, height)) {
        return fail("PVR: size %u x %u (1 to %u per side)", width, height, MAX_DECODED_SIDE);
    }
    if (levels == 0 || levels > uint32_t(MIPMAP_MAX)) {
        return fail("PVR: %u mipmap levels (1 to %d are possible)", levels, MIPMAP_MAX);
    }
    // The metadata must fit after the header.
    if (metadataLength > dataLen - kPVRHeaderSize) {
        return fail("PVR: %u bytes of metadata in a file of %zu bytes", metadataLength, dataLen);
    }

    _renderFormat = entry->format;
    // Flag bit value 2 marks premultiplied colours.
    _preMulti = (flags & 2) != 0;
    _width = int(width);
    _height = int(height);
    const size_t payloadOffset = kPVRHeaderSize + metadataLength;
    if (!copyData(data + payloadOffset, dataLen - payloadOffset)) {
        return false;
    }
    uint32_t levelWidth = width;
    uint32_t levelHeight = height;
    uint64_t offset = 0;
    // Exactly levels levels are recorded, and each must fit in the payload. Bytes after the last
    // level are ignored.
    for (uint32_t level = 0; level < levels; ++level) {
        const uint64_t size = pvrLevelSize(_renderFormat, levelWidth, levelHeight, bpp);
        if (size > uint64_t(_dataLen) - offset) {
            return fail("PVR: level %u (%llu bytes) runs past the end of the file", level,
                static_cast<unsigned long long>(size));
        }
        if (!addMipmap(size_t(offset), size_t(size))) {
            return false;
        }
        offset += size;
        levelWidth = halve(levelWidth);
        levelHeight = halve(levelHeight);
    }
    return true;
}

bool Image::initWithETCData(const unsigned char* data, size_t dataLen)
{
    if (dataLen < ETC_PKM_HEADER_SIZE || !etc1PkmIsValid(data)) {
        return fail("PKM: invalid header");
    }
    const uint32_t width = etc1PkmGetWidth(data);
    const uint32_t height = etc1PkmGetHeight(data);
    if (width == 0 || height == 0 || !sidesFit(width, height)) {
        return fail("PKM: size %u x %u (1 to %u per side)", width, height, MAX_DECODED_SIDE);
    }
    const size_t payload = dataLen - ETC_PKM_HEADER_SIZE;
    // Fewer bytes than the blocks need are refused; extra bytes are passed on to the block
    // decoder.
    if (payload < etc1GetEncodedDataSize(width, height)) {
        return fail("PKM: %zu bytes of blocks for %u x %u pixels", payload, width, height);
    }
    // ETC1 is never uploaded compressed.
    if (!allocateData(size_t(width) * height * 3)) {
        return false;
    }
    _width = int(width);
    _height = int(height);
    _renderFormat = PixelFormat::RGB888;
    // Decoded to 3 bytes per pixel with a row stride of width x 3; for example, 4 x 4 gives 48
    // bytes. A nonzero result means failure.
    if (etc1DecodeImage(data + ETC_PKM_HEADER_SIZE, payload, _data, width, height, 3, width * 3) != 0) {
        return fail("PKM: the blocks do not decode");
    }
    return true;
}

bool Image::initWithS3TCData(const unsigned char* data, size_t dataLen, const GpuSupport& gpu)
{
    if (dataLen < kDDSHeaderSize) {
        return fail("DDS: %zu bytes are less than a header", dataLen);
    }
    const uint32_t height = readLE32(data + 12);
    const uint32_t width = readLE32(data + 16);
    // A level count of 0 is read as 1.
    const uint32_t levels = std::max<uint32_t>(readLE32(data + 28), 1);
    const unsigned char* fourCC = data + 84;

    S3TCDecodeFlag kind;
    PixelFormat compressedFormat;
    if (std::memcmp(fourCC, "DXT1", 4) == 0) {
        kind = S3TCDecodeFlag::DXT1;
        compressedFormat = PixelFormat::S3TC_DXT1;
    } else if (std::memcmp(fourCC, "DXT3", 4) == 0) {
        kind = S3TCDecodeFlag::DXT3;
        compressedFormat = PixelFormat::S3TC_DXT3;
    } else if (std::memcmp(fourCC, "DXT5", 4) == 0) {
        kind = S3TCDecodeFlag::DXT5;
        compressedFormat = PixelFormat::S3TC_DXT5;
    } else {
        return fail("DDS: unsupported four-character code %02X %02X %02X %02X", fourCC[0], fourCC[1],
            fourCC[2], fourCC[3]);
    }
    // Levels follow the header with no gap between them.
    const BlockLevels chain { "DDS", data + kDDSHeaderSize, dataLen - kDDSHeaderSize, width, height, levels,
        0 };
    return initWithBlockLevels(
        chain, gpu.s3tc, compressedFormat,
        [kind](uint32_t w, uint32_t h) { return s3tcGetEncodedDataSize(w, h, kind); },
        [kind](const unsigned char* encoded, size_t length, unsigned char* out, uint32_t w, uint32_t h) {
            return s3tcDecode(encoded, length, out, w, h, kind);
        });
}

bool Image::initWithATITCData(const unsigned char* data, size_t dataLen, const GpuSupport& gpu)
{
    if (dataLen < kKTXHeaderSize) {
        return fail("KTX: %zu bytes are less than a header", dataLen);
    }
    const uint32_t internalFormat = readLE32(data + 28);
    const uint32_t width = readLE32(data + 36);
    const uint32_t height = readLE32(data + 40);
    const uint32_t levels = std::max<uint32_t>(readLE32(data + 56), 1);
    const uint32_t keyValueLength = readLE32(data + 60);

    ATITCDecodeFlag kind;
    PixelFormat compressedFormat;
    switch (internalFormat) {
    case 0x8C92:
        kind = ATITCDecodeFlag::ATC_RGB;
        compressedFormat = PixelFormat::ATC_RGB;
        break;
    case 0x8C93:
        kind = ATITCDecodeFlag::ATC_EXPLICIT_ALPHA;
        compressedFormat = PixelFormat::ATC_EXPLICIT_ALPHA;
        break;
    case 0x87EE:
        kind = ATITCDecodeFlag::ATC_INTERPOLATED_ALPHA;
        compressedFormat = PixelFormat::ATC_INTERPOLATED_ALPHA;
        break;
    default:
        return fail("KTX: unsupported internal format 0x%X", internalFormat);
    }
    // Each level is preceded by its 32-bit image size.
    const uint64_t firstLevel = uint64_t(kKTXHeaderSize) + keyValueLength + 4;
    if (firstLevel > dataLen) {
        return fail("KTX: %u bytes of key/value data in a file of %zu bytes", keyValueLength, dataLen);
    }
    const BlockLevels chain { "KTX", data + firstLevel, dataLen - size_t(firstLevel), width, height, levels,
        4 };
    return initWithBlockLevels(
        chain, gpu.atitc, compressedFormat,
        [kind](uint32_t w, uint32_t h) { return atitcGetEncodedDataSize(w, h, kind); },
        [kind](const unsigned char* encoded, size_t length, unsigned char* out, uint32_t w, uint32_t h) {
            return atitcDecode(encoded, length, out, w, h, kind);
        });
}

bool Image::initWithBlockLevels(const BlockLevels& chain, bool keepCompressed, PixelFormat compressedFormat,
    const std::function<size_t(uint32_t, uint32_t)>& encodedSize,
    const std::function<bool(const unsigned char*, size_t, unsigned char*, uint32_t, uint32_t)>& decodeLevel)
{
    if (chain.width == 0 || chain.height == 0 || !sidesFit(chain.width, chain.height)) {
        return fail("%s: size %u x %u (1 to %u per side)", chain.container, chain.width, chain.height,
            MAX_DECODED_SIDE);
    }
    if (chain.levels > uint32_t(MIPMAP_MAX)) {
        return fail("%s: %u mipmap levels (at most %d)", chain.container, chain.levels, MIPMAP_MAX);
    }
    // Levels beyond 1 x 1 are dropped. For example, DDS at 8 x 8 asking for 6 levels keeps 4,
    // decoded to 256 + 64 + 16 + 4 = 340 bytes.
    const uint32_t levels = std::min(chain.levels, levelsDownToOnePixel(chain.width, chain.height));

    // Every level's blocks must be in the file, whichever way they are used.
    uint64_t encodedTotal = 0;
    uint64_t decodedTotal = 0;
    for (uint32_t level = 0, w = chain.width, h = chain.height; level < levels;
         ++level, w = halve(w), h = halve(h)) {
        // There is no gap before the first level, because the payload already starts past that
        // level's size word.
        encodedTotal += (level == 0 ? 0 : chain.gap) + encodedSize(w, h);
        decodedTotal += uint64_t(w) * h * 4;
    }
    if (encodedTotal > chain.payloadLength) {
        return fail("%s: %u levels need %llu bytes, the file holds %zu", chain.container, levels,
            static_cast<unsigned long long>(encodedTotal), chain.payloadLength);
    }

    // Kept compressed, the whole payload is held, including bytes past the last level.
    const uint64_t held = keepCompressed ? chain.payloadLength : decodedTotal;
    if (!withinBudget(held)) {
        return fail("%s: %llu bytes of %s levels exceed the decoded-size budget of %zu", chain.container,
            static_cast<unsigned long long>(held), keepCompressed ? "compressed" : "decoded",
            getDecodedBytesBudget());
    }

    _width = int(chain.width);
    _height = int(chain.height);
    if (keepCompressed) {
        _renderFormat = compressedFormat;
        if (!copyData(chain.payload, chain.payloadLength)) {
            return false;
        }
    } else {
        _renderFormat = PixelFormat::RGBA8888;
        // Zeroed, so any bytes a decoder does not write are 0.
        if (decodedTotal > uint64_t(INT32_MAX) || !allocateData(size_t(decodedTotal), true)) {
            return fail("%s: %llu bytes of decoded levels", chain.container,
                static_cast<unsigned long long>(decodedTotal));
        }
    }
    size_t encodedOffset = 0;
    size_t decodedOffset = 0;
    for (uint32_t level = 0, w = chain.width, h = chain.height; level < levels;
         ++level, w = halve(w), h = halve(h)) {
        const size_t size = encodedSize(w, h);
        if (keepCompressed) {
            if (!addMipmap(encodedOffset, size)) {
                return false;
            }
        } else {
            const size_t decodedSize = size_t(w) * h * 4;
            // The decoder is given every byte from the level's offset to the end of the payload.
            if (!decodeLevel(chain.payload + encodedOffset, chain.payloadLength - encodedOffset,
                    _data + decodedOffset, w, h)
                || !addMipmap(decodedOffset, decodedSize)) {
                return fail("%s: level %u does not decode", chain.container, level);
            }
            decodedOffset += decodedSize;
        }
        // The gap is added after every level, matching the totals above, which leave it out only
        // before the first.
        encodedOffset += size + chain.gap;
    }
    return true;
}

bool Image::initWithTGAData(TGAImage* tgaData)
{
    PixelFormat format = PixelFormat::NONE;
    // Types 2 and 10 are true-colour, 10 being run-length coded, and type 3 is greyscale, accepted
    // only at 8 bits.
    if (tgaData->type == 2 || tgaData->type == 10) {
        switch (tgaData->pixelDepth) {
        case 16:
            format = PixelFormat::RGB5A1;
            break;
        case 24:
            format = PixelFormat::RGB888;
            break;
        case 32:
            format = PixelFormat::RGBA8888;
            break;
        default:
            break;
        }
    } else if (tgaData->type == 3 && tgaData->pixelDepth == 8) {
        format = PixelFormat::I8;
    }
    if (format == PixelFormat::NONE) {
        // Freed and nulled here, so the caller's TGADeleter does not free the pixels a second
        // time.
        std::free(tgaData->imageData);
        tgaData->imageData = nullptr;
        return fail("TGA: type %d with %d bits per pixel", tgaData->type, tgaData->pixelDepth);
    }
    // The length is computed from the header's sides and depth.
    const size_t length = size_t(tgaData->width) * tgaData->height * (tgaData->pixelDepth / 8);
    if (length > size_t(INT32_MAX)) {
        return fail("TGA: %zu bytes of pixels", length);
    }
    _renderFormat = format;
    _width = tgaData->width;
    _height = tgaData->height;
    _data = tgaData->imageData;
    // Ownership of the pixels moves to _data. Nulling the pointer keeps the TGADeleter from
    // freeing them.
    tgaData->imageData = nullptr;
    _dataLen = static_cast<int32_t>(length);
    _fileType = Format::TGA;
    _preMulti = false;
    return true;
}

} // namespace engine
