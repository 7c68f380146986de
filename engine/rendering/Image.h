#pragma once

#include "engine/foundation/Ref.h"
#include "engine/rendering/Texture2D.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

struct DecodeLimits;
struct DecodedPixels;
struct TGAImage;

// One level of a mipmapped image: `len` bytes at `address`, inside the image's data.
struct MipmapInfo {
    unsigned char* address = nullptr;
    int32_t len = 0;
};

// Pixel data decoded from an image file: PNG, JPEG, TIFF, WebP, PVR (v2, v3), PKM/ETC1,
// DDS/S3TC, KTX/ATITC or TGA, each possibly wrapped in gzip or ENZ. The type is found
// from the first bytes (anything unrecognised is tried as TGA).
//
// Decoded pixels are tightly packed, top row first, except TGA, whose rows come
// bottom row first. PVR, and DDS/KTX when the GPU takes them compressed, keep the
// file's layout with one MipmapInfo per level. ETC1, and S3TC/ATITC without GPU
// support, are decoded to RGB888 / RGBA8888.
//
// An image is created empty and filled by one successful init; a failed init logs the
// cause, returns false and leaves the image empty. The image owns its data (C
// allocator) and frees it when it dies. One thread at a time; nothing is shared
// between images.
class Image : public Ref {
public:
    using PixelFormat = Texture2D::PixelFormat;

    enum class Format : int32_t {
        JPG = 0,
        PNG = 1,
        TIFF = 2,
        WEBP = 3,
        PVR = 4,
        ETC = 5,
        S3TC = 6,
        ATITC = 7,
        TGA = 8,
        RAW_DATA = 9, // never assigned
        UNKNOWN = 10,
    };

    // Entries of the mipmap table.
    static constexpr int MIPMAP_MAX = 16;
    // Images of any format wider or higher than this are refused: no GPU takes
    // larger textures, and a forged header cannot make a decoder allocate more
    // than 1 GiB. A gzip-wrapped file is inflated only as far as its header's
    // sizes need.
    static constexpr uint32_t MAX_DECODED_SIDE = 16384;
    // The decoded-size budget: the most bytes of pixel data one image may hold (all
    // levels, or the payload a container keeps compressed), far above any texture
    // the game ships. A file whose header announces more is refused before any
    // pixel buffer is allocated, and a gzip wrapper is inflated no further than the
    // budget, so one file makes the loader hold about twice the budget at most.
    static constexpr size_t DEFAULT_DECODED_BYTES_BUDGET = size_t(256) * 1024 * 1024;
    // Sets the budget for every image decoded from now on (any thread).
    static void setDecodedBytesBudget(size_t bytes);
    static size_t getDecodedBytesBudget();

    Image();
    ~Image() override;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // Reads the file found by FileUtils::fullPathForFilename and decodes it.
    bool initWithImageFile(const std::string& path);
    // The same for a full path used as given (no lookup).
    bool initWithImageFileThreadSafe(const std::string& fullPath);
    // Decodes dataLen bytes of an image file. The caller keeps ownership of `data`.
    bool initWithImageData(const unsigned char* data, std::ptrdiff_t dataLen);
    // Copies width x height RGBA8888 pixels (dataLen must cover them; bitsPerComponent
    // is not consulted). The file type stays UNKNOWN.
    bool initWithRawData(const unsigned char* data, std::ptrdiff_t dataLen, int width, int height,
        int bitsPerComponent, bool preMulti = false);

    // The file type the first bytes announce. Reads no byte past `length`.
    static Format detectFormat(const unsigned char* data, std::ptrdiff_t length);

    unsigned char* getData() const { return _data; }
    int32_t getDataLen() const { return _dataLen; }
    // Pixels of the first level.
    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    Format getFileType() const { return _fileType; }
    // Layout of the bytes in getData(); NONE until decoded.
    PixelFormat getRenderFormat() const { return _renderFormat; }
    // The colour channels are multiplied by alpha.
    bool isPremultipliedAlpha() const { return _preMulti; }
    // Whether isPremultipliedAlpha() can be believed: false only for PVR v2 files.
    bool hasPremultipliedAlpha() const { return _hasPremultipliedAlpha; }
    // The levels of a container format, first level first; valid while the image lives.
    MipmapInfo* getMipmaps() { return _mipmaps; }
    // Levels in getMipmaps(); 0 for images that only have getData().
    int getNumberOfMipmaps() const { return _numberOfMipmaps; }
    const std::string& getFilePath() const { return _filePath; }
    // Whether the render format is a GPU-compressed one.
    bool isCompressed() const;

protected:
    // The GPU capabilities that choose between keeping a payload compressed and
    // decoding it; read from Configuration.
    struct GpuSupport {
        bool npot = false;
        bool pvrtc = false;
        bool s3tc = false;
        bool atitc = false;
        bool bgra8888 = false;
    };
    virtual GpuSupport gpuSupport() const;

    bool initWithPngData(const unsigned char* data, size_t dataLen);
    bool initWithJpgData(const unsigned char* data, size_t dataLen);
    bool initWithTiffData(const unsigned char* data, size_t dataLen);
    bool initWithWebpData(const unsigned char* data, size_t dataLen);
    bool initWithPVRData(const unsigned char* data, size_t dataLen, const GpuSupport& gpu);
    bool initWithPVRv2Data(const unsigned char* data, size_t dataLen, const GpuSupport& gpu);
    bool initWithPVRv3Data(const unsigned char* data, size_t dataLen, const GpuSupport& gpu);
    bool initWithETCData(const unsigned char* data, size_t dataLen);
    bool initWithS3TCData(const unsigned char* data, size_t dataLen, const GpuSupport& gpu);
    bool initWithATITCData(const unsigned char* data, size_t dataLen, const GpuSupport& gpu);
    // Takes over the loader's pixels.
    bool initWithTGAData(TGAImage* tgaData);
    // Multiplies the colour channels of the RGBA8888 data by alpha.
    void premultipliedAlpha();

private:
    // A chain of block-compressed levels (DDS, KTX), each half the size of the one
    // before, `gap` bytes apart in the payload.
    struct BlockLevels {
        const char* container;
        const unsigned char* payload;
        size_t payloadLength;
        uint32_t width;
        uint32_t height;
        uint32_t levels;
        size_t gap;
    };

    bool decode(const unsigned char* data, size_t dataLen);
    // Keeps the levels compressed in compressedFormat, or decodes each into RGBA8888.
    bool initWithBlockLevels(const BlockLevels& chain, bool keepCompressed, PixelFormat compressedFormat,
        const std::function<size_t(uint32_t, uint32_t)>& encodedSize,
        const std::function<bool(const unsigned char*, size_t, unsigned char*, uint32_t, uint32_t)>&
            decodeLevel);
    // A library-backed decoder (PNG, JPEG, TIFF, WebP): data, length, limits,
    // output pixels, error text buffer and its size.
    using LibraryDecoder
        = bool (*)(const unsigned char*, size_t, const DecodeLimits&, DecodedPixels&, char*, size_t);
    // Runs `decoder` and takes over its pixels; on failure logs its error under `name`.
    bool decodeWithLibrary(
        const char* name, LibraryDecoder decoder, const unsigned char* data, size_t dataLen);
    // Frees the data and forgets everything decoded.
    void reset();
    // Allocates `length` bytes of data (zeroed when asked); false when impossible.
    bool allocateData(size_t length, bool zeroed = false);
    // Copies `length` bytes into new data.
    bool copyData(const unsigned char* bytes, size_t length);
    bool addMipmap(size_t offset, size_t length);
    // Logs the reason (printf-style) with the image's name; returns false.
    bool fail(const char* format, ...) const
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;

    unsigned char* _data = nullptr;
    int32_t _dataLen = 0;
    int _width = 0;
    int _height = 0;
    Format _fileType = Format::UNKNOWN;
    PixelFormat _renderFormat = PixelFormat::NONE;
    bool _preMulti = false;
    MipmapInfo _mipmaps[MIPMAP_MAX];
    int _numberOfMipmaps = 0;
    bool _hasPremultipliedAlpha = true;
    std::string _filePath;
};

} // namespace engine
