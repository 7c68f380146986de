#include "engine/rendering/decoders/TIFF.h"

#include <tiffio.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {

// Largest single allocation libtiff may make for one image.
constexpr tmsize_t kMaxLibraryAllocation = tmsize_t(256) * 1024 * 1024;

struct TiffSource {
    const unsigned char* data;
    uint64_t size;
    uint64_t offset;
};

struct TiffErrors {
    char* error;
    size_t errorSize;
    bool reported;
};

tmsize_t tiffRead(thandle_t handle, void* buffer, tmsize_t count)
{
    auto* source = static_cast<TiffSource*>(handle);
    if (count < 0 || uint64_t(count) > source->size - source->offset) {
        return 0;
    }
    std::memcpy(buffer, source->data + source->offset, size_t(count));
    source->offset += uint64_t(count);
    return count;
}

tmsize_t tiffWrite(thandle_t, void*, tmsize_t)
{
    return 0;
}

// Positions from 0 to the size are accepted; anything else leaves the offset.
toff_t tiffSeek(thandle_t handle, toff_t offset, int whence)
{
    auto* source = static_cast<TiffSource*>(handle);
    // libtiff passes negative distances as wrapped unsigned values.
    const auto distance = static_cast<int64_t>(offset);
    int64_t base = 0;
    if (whence == SEEK_CUR) {
        base = static_cast<int64_t>(source->offset);
    } else if (whence == SEEK_END) {
        base = static_cast<int64_t>(source->size);
    }
    if ((distance > 0 && base > INT64_MAX - distance) || base + distance < 0
        || uint64_t(base + distance) > source->size) {
        return static_cast<toff_t>(-1);
    }
    source->offset = uint64_t(base + distance);
    return source->offset;
}

int tiffClose(thandle_t)
{
    return 0;
}

toff_t tiffSize(thandle_t handle)
{
    return static_cast<TiffSource*>(handle)->size;
}

int tiffMap(thandle_t, void**, toff_t*)
{
    return 0;
}

void tiffUnmap(thandle_t, void*, toff_t)
{
}

int tiffError(TIFF*, void* userData, const char* module, const char* format, va_list args)
{
    auto* errors = static_cast<TiffErrors*>(userData);
    if (!errors->reported) {
        char message[256];
        std::vsnprintf(message, sizeof message, format, args);
        std::snprintf(errors->error, errors->errorSize, "%s: %s", module ? module : "libtiff", message);
        errors->reported = true;
    }
    return 1;
}

int tiffWarning(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

} // namespace

bool decodeTiff(const unsigned char* data, size_t length, const DecodeLimits& limits, DecodedPixels& out, char* error,
    size_t errorSize)
{
    TiffSource source { data, length, 0 };
    TiffErrors errors { error, errorSize, false };
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options) {
        std::snprintf(error, errorSize, "libtiff cannot start");
        return false;
    }
    TIFFOpenOptionsSetErrorHandlerExtR(options, tiffError, &errors);
    TIFFOpenOptionsSetWarningHandlerExtR(options, tiffWarning, nullptr);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, kMaxLibraryAllocation);
    TIFF* tiff = TIFFClientOpenExt("file.tif", "r", &source, tiffRead, tiffWrite, tiffSeek, tiffClose,
        tiffSize, tiffMap, tiffUnmap, options);
    TIFFOpenOptionsFree(options);
    if (!tiff) {
        if (!errors.reported) {
            std::snprintf(error, errorSize, "not a TIFF stream");
        }
        return false;
    }

    uint32_t width = 0;
    uint32_t height = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    if (width == 0 || height == 0 || width > limits.maxSide || height > limits.maxSide) {
        TIFFClose(tiff);
        std::snprintf(error, errorSize, "size %u x %u (1 to %u per side)", width, height, limits.maxSide);
        return false;
    }
    if (size_t(width) * height * 4 > limits.maxBytes) {
        TIFFClose(tiff);
        std::snprintf(error, errorSize, "%u x %u pixels need %zu bytes, more than the %zu allowed", width, height,
            size_t(width) * height * 4, limits.maxBytes);
        return false;
    }
    // Every strip or tile must lie inside the data before the pixels are allocated:
    // a forged header cannot claim memory for data the file does not hold.
    const bool tiled = TIFFIsTiled(tiff) != 0;
    const uint32_t striles = tiled ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
    for (uint32_t i = 0; i < striles; ++i) {
        const uint64_t offset = TIFFGetStrileOffset(tiff, i);
        const uint64_t count = TIFFGetStrileByteCount(tiff, i);
        if (count == 0 || offset > length || count > length - offset) {
            TIFFClose(tiff);
            std::snprintf(error, errorSize, "%s %u of %u (%llu bytes at %llu) lies outside the %zu bytes of data",
                tiled ? "tile" : "strip", i, striles, static_cast<unsigned long long>(count),
                static_cast<unsigned long long>(offset), length);
            return false;
        }
    }
    // The first row of the first strip or tile must decode before the whole raster
    // is allocated: data that is garbage from the start claims no memory.
    errors.reported = false;
    const tmsize_t probeSize = tiled ? TIFFTileRowSize(tiff) : TIFFScanlineSize(tiff);
    void* probe = probeSize > 0 ? _TIFFmalloc(probeSize) : nullptr;
    const bool firstRowReads = probe
        && (tiled ? TIFFReadEncodedTile(tiff, 0, probe, probeSize) : TIFFReadEncodedStrip(tiff, 0, probe, probeSize))
            >= 0;
    _TIFFfree(probe);
    if (!firstRowReads) {
        TIFFClose(tiff);
        if (!errors.reported) {
            std::snprintf(error, errorSize, "the first row cannot be read");
        }
        return false;
    }
    // From here on any error the library reports spoils the pixels.
    errors.reported = false;
    const size_t pixelCount = size_t(width) * height;
    auto* raster = static_cast<uint32_t*>(std::malloc(pixelCount * 4));
    if (!raster) {
        TIFFClose(tiff);
        std::snprintf(error, errorSize, "no memory for %u x %u pixels", width, height);
        return false;
    }
    // Stop at the first strip or tile that fails: the rest would be read for nothing.
    const int read = TIFFReadRGBAImageOriented(tiff, width, height, raster, ORIENTATION_TOPLEFT, 1);
    TIFFClose(tiff);
    if (!read || errors.reported) {
        std::free(raster);
        if (!errors.reported) {
            std::snprintf(error, errorSize, "the pixels cannot be read");
        }
        return false;
    }

    // libtiff packs each pixel as a 32-bit ABGR word; the engine wants R, G, B, A bytes.
    auto* bytes = reinterpret_cast<unsigned char*>(raster);
    for (size_t i = 0; i < pixelCount; ++i) {
        const uint32_t pixel = raster[i];
        bytes[i * 4] = static_cast<unsigned char>(TIFFGetR(pixel));
        bytes[i * 4 + 1] = static_cast<unsigned char>(TIFFGetG(pixel));
        bytes[i * 4 + 2] = static_cast<unsigned char>(TIFFGetB(pixel));
        bytes[i * 4 + 3] = static_cast<unsigned char>(TIFFGetA(pixel));
    }
    out.adopt(bytes, static_cast<int32_t>(pixelCount * 4), width, height, Texture2D::PixelFormat::RGBA8888);
    return true;
}

} // namespace engine
