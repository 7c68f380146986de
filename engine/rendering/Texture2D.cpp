/*
 * Implements Texture2D. A static table gives, for each uploadable pixel format, its GL internal
 * format, format, type, bits per pixel and compression and alpha flags. File-local helpers convert
 * uncompressed pixels between layouts by reading each one into an R, G, B, A value and writing it
 * out again. initWithImage and initWithString convert pixels with convertDataToFormat and then
 * upload them through initWithData, or initWithImage calls initWithMipmaps directly.
 * initWithMipmaps checks its input, creates a fresh GL texture, sets filtering from the antialias
 * flag, uploads every level, and records the size and format only after every level has succeeded.
 * Two process-wide settings, the default alpha pixel format and the PVR premultiplied flag, steer
 * every later init.
 */
#include "engine/rendering/Texture2D.h"

#include "engine/foundation/Configuration.h"
#include "engine/window/Device.h"
#include "engine/director/Director.h"
#include "engine/foundation/Log.h"
#include "engine/rendering/FontDefinition.h"
#include "engine/rendering/GLProgram.h"
#include "engine/rendering/GLProgramCache.h"
#include "engine/rendering/GLStateCache.h"
#include "engine/rendering/Image.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifndef GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG
// These PVRTC enums are defined here only when the GL headers lack them, so the table below can
// name them on any platform.
#define GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG 0x8C00
#define GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG 0x8C01
#define GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG 0x8C02
#define GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG 0x8C03
#endif

namespace engine {

namespace {

using PixelFormat = Texture2D::PixelFormat;
using PixelFormatInfo = Texture2D::PixelFormatInfo;

// Marks the format and type fields of compressed rows; compressed uploads read neither field.
constexpr GLenum NO_GL_FORMAT = 0xFFFFFFFFu;

// The only formats Texture2D can upload. ETC, the ATC formats, AUTO and NONE have no row, so
// findFormatInfo returns null for them and every init with them fails.
const Texture2D::PixelFormatInfoMap g_pixelFormatInfoTable = {
    { PixelFormat::BGRA8888, { GL_BGRA, GL_BGRA, GL_UNSIGNED_BYTE, 32, false, true } },
    { PixelFormat::RGBA8888, { GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 32, false, true } },
    { PixelFormat::RGBA4444, { GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 16, false, true } },
    { PixelFormat::RGB5A1, { GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 16, false, true } },
    { PixelFormat::RGB565, { GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 16, false, false } },
    { PixelFormat::RGB888, { GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 24, false, false } },
    { PixelFormat::A8, { GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, 8, false, false } },
    { PixelFormat::I8, { GL_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE, 8, false, false } },
    { PixelFormat::AI88, { GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 16, false, true } },
    { PixelFormat::PVRTC2,
        { GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, NO_GL_FORMAT, NO_GL_FORMAT, 2, true, false } },
    { PixelFormat::PVRTC2A,
        { GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, NO_GL_FORMAT, NO_GL_FORMAT, 2, true, true } },
    { PixelFormat::PVRTC4,
        { GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, NO_GL_FORMAT, NO_GL_FORMAT, 4, true, false } },
    { PixelFormat::PVRTC4A,
        { GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, NO_GL_FORMAT, NO_GL_FORMAT, 4, true, true } },
    { PixelFormat::S3TC_DXT1,
        { GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, NO_GL_FORMAT, NO_GL_FORMAT, 4, true, false } },
    { PixelFormat::S3TC_DXT3,
        { GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, NO_GL_FORMAT, NO_GL_FORMAT, 8, true, false } },
    { PixelFormat::S3TC_DXT5,
        { GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, NO_GL_FORMAT, NO_GL_FORMAT, 8, true, false } },
};

// AUTO means convertDataToFormat keeps the source format, so by default images and text are
// uploaded unconverted.
PixelFormat g_defaultAlphaPixelFormat = PixelFormat::AUTO;
// Read by initWithImage only for PVR images whose Image reports no premultiplied-alpha
// information.
bool g_pvrHaveAlphaPremultiplied = false;

// Returns a pointer into the constant table, valid for the whole process; null for formats without
// a row.
const PixelFormatInfo* findFormatInfo(PixelFormat format)
{
    auto it = g_pixelFormatInfoTable.find(format);
    return it == g_pixelFormatInfoTable.end() ? nullptr : &it->second;
}

// Unpack alignment for one uncompressed level: the largest of 8, 4, 2 that
// divides the row length in bytes.
GLint unpackAlignmentForRow(int64_t rowBytes)
{
    // Example: a 10-pixel RGBA8888 row is 40 bytes, so the alignment is 8; a 3-pixel RGB888 row is
    // 9 bytes, so it is 1. A divisor of the row length keeps GL from assuming padding that the
    // tightly packed data lacks.
    if (rowBytes % 8 == 0) {
        return 8;
    }
    if (rowBytes % 4 == 0) {
        return 4;
    }
    if (rowBytes % 2 == 0) {
        return 2;
    }
    return 1;
}

// Mipmapped textures pick the nearest level in both cases; only filtering within a level follows
// the linear flag.
GLint minFilterFor(bool mipmapped, bool linear)
{
    if (mipmapped) {
        return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    }
    return linear ? GL_LINEAR : GL_NEAREST;
}

// Conversions: every source pixel is read as R, G, B, A and written in the
// wanted layout.
struct Rgba {
    // Channels are held as 0..255 in unsigned int so the shifts and weighted sums below cannot
    // overflow a byte.
    unsigned int r;
    unsigned int g;
    unsigned int b;
    unsigned int a;
};

// Returns 0 for formats that cannot be a conversion source; canConvert admits only these four as
// sources, so convertDataToFormat never divides by 0.
int sourceBytesPerPixel(PixelFormat format)
{
    switch (format) {
    case PixelFormat::I8:
        return 1;
    case PixelFormat::AI88:
        return 2;
    case PixelFormat::RGB888:
        return 3;
    case PixelFormat::RGBA8888:
        return 4;
    default:
        return 0;
    }
}

// Grey sources copy their single value into R, G and B; sources without alpha get an opaque 255.
Rgba readPixel(PixelFormat format, const unsigned char* p)
{
    switch (format) {
    case PixelFormat::I8:
        return { p[0], p[0], p[0], 255 };
    case PixelFormat::AI88:
        return { p[0], p[0], p[0], p[1] };
    case PixelFormat::RGB888:
        return { p[0], p[1], p[2], 255 };
    default:
        return { p[0], p[1], p[2], p[3] };
    }
}

unsigned char luminance(const Rgba& c)
{
    // Integer Rec. 601 weights with +500 to round to the nearest value. Example: pure red (255, 0,
    // 0) gives (76245 + 500) / 1000 = 76.
    return static_cast<unsigned char>((299 * c.r + 587 * c.g + 114 * c.b + 500) / 1000);
}

void storeWord(unsigned char* out, unsigned int word)
{
    // memcpy writes the 16-bit value in host byte order, which is how GL reads the UNSIGNED_SHORT
    // packed types. memcpy also allows an unaligned out.
    const auto value = static_cast<uint16_t>(word);
    std::memcpy(out, &value, sizeof(value));
}

// Writes one pixel; returns the bytes written.
int writePixel(PixelFormat format, const Rgba& c, unsigned char* out)
{
    // The returned count advances the output pointer in convertDataToFormat; 0 for an unsupported
    // target would stop it advancing.
    switch (format) {
    case PixelFormat::RGBA8888:
        out[0] = static_cast<unsigned char>(c.r);
        out[1] = static_cast<unsigned char>(c.g);
        out[2] = static_cast<unsigned char>(c.b);
        out[3] = static_cast<unsigned char>(c.a);
        return 4;
    case PixelFormat::RGB888:
        out[0] = static_cast<unsigned char>(c.r);
        out[1] = static_cast<unsigned char>(c.g);
        out[2] = static_cast<unsigned char>(c.b);
        return 3;
    case PixelFormat::A8:
        out[0] = static_cast<unsigned char>(c.a);
        return 1;
    case PixelFormat::I8:
        out[0] = luminance(c);
        return 1;
    case PixelFormat::AI88:
        out[0] = luminance(c);
        out[1] = static_cast<unsigned char>(c.a);
        return 2;
    case PixelFormat::RGB565:
        // Keeps the top 5, 6 and 5 bits. Example: (255, 128, 0) gives 31 << 11 | 32 << 5 | 0 =
        // 0xFC00.
        storeWord(out, (c.r >> 3) << 11 | (c.g >> 2) << 5 | (c.b >> 3));
        return 2;
    case PixelFormat::RGBA4444:
        storeWord(out, (c.r >> 4) << 12 | (c.g >> 4) << 8 | (c.b >> 4) << 4 | (c.a >> 4));
        return 2;
    case PixelFormat::RGB5A1:
        // Alpha becomes 1 bit: 128 and above is opaque, below 128 is transparent.
        storeWord(out, (c.r >> 3) << 11 | (c.g >> 3) << 6 | (c.b >> 3) << 1 | (c.a >> 7));
        return 2;
    default:
        return 0;
    }
}

// Lists the conversions that convertDataToFormat carries out; any other pair, including one with a
// compressed format, leaves the data unconverted.
bool canConvert(PixelFormat from, PixelFormat to)
{
    switch (from) {
    case PixelFormat::I8:
        return to == PixelFormat::RGBA8888 || to == PixelFormat::RGB888 || to == PixelFormat::RGB565
            || to == PixelFormat::AI88 || to == PixelFormat::RGBA4444 || to == PixelFormat::RGB5A1;
    case PixelFormat::AI88:
        return to == PixelFormat::RGBA8888 || to == PixelFormat::RGB888 || to == PixelFormat::RGB565
            || to == PixelFormat::A8 || to == PixelFormat::I8 || to == PixelFormat::RGBA4444
            || to == PixelFormat::RGB5A1;
    case PixelFormat::RGB888:
        return to == PixelFormat::RGBA8888 || to == PixelFormat::RGB565 || to == PixelFormat::I8
            || to == PixelFormat::AI88 || to == PixelFormat::RGBA4444 || to == PixelFormat::RGB5A1;
    case PixelFormat::RGBA8888:
        return to == PixelFormat::RGB888 || to == PixelFormat::RGB565 || to == PixelFormat::A8
            || to == PixelFormat::I8 || to == PixelFormat::AI88 || to == PixelFormat::RGBA4444
            || to == PixelFormat::RGB5A1;
    default:
        return false;
    }
}

// The Device::TextAlign code of a pair of alignments; 0 for a vertical value
// outside TOP, CENTER, BOTTOM.
int textAlignCode(TextVAlignment vertical, TextHAlignment horizontal)
{
    // The high nibble holds the vertical part (TOP 0x10, BOTTOM 0x20, CENTER 0x30). The low nibble
    // holds the horizontal part, with any value other than LEFT or RIGHT treated as centred.
    // Example: CENTER with LEFT gives 0x31.
    int high = 0;
    switch (vertical) {
    case TextVAlignment::TOP:
        high = 0x10;
        break;
    case TextVAlignment::CENTER:
        high = 0x30;
        break;
    case TextVAlignment::BOTTOM:
        high = 0x20;
        break;
    default:
        return 0;
    }
    switch (horizontal) {
    case TextHAlignment::LEFT:
        return high | 0x1;
    case TextHAlignment::RIGHT:
        return high | 0x2;
    default:
        return high | 0x3;
    }
}

} // namespace

Texture2D::Texture2D() = default;

// Drops this texture's reference to its program and deletes the GL texture only if one was
// created.
Texture2D::~Texture2D()
{
    if (_shaderProgram) {
        _shaderProgram->release();
    }
    if (_name != 0) {
        GL::deleteTexture(_name);
    }
}

bool Texture2D::initWithMipmaps(
    MipmapInfo* mipmaps, int mipmapsNum, PixelFormat pixelFormat, int pixelsWide, int pixelsHigh)
{
    // All checks come before any GL call, so a refused upload leaves the existing texture and its
    // fields untouched.
    if (mipmapsNum < 1 || !mipmaps) {
        logMessage("Texture2D: no mipmap levels to upload (%d)", mipmapsNum);
        return false;
    }
    const PixelFormatInfo* info = findFormatInfo(pixelFormat);
    if (!info) {
        logMessage("Texture2D: pixel format %d cannot be uploaded", static_cast<int>(pixelFormat));
        return false;
    }
    if (pixelsWide < 1 || pixelsHigh < 1) {
        logMessage("Texture2D: invalid size %d x %d", pixelsWide, pixelsHigh);
        return false;
    }
    // Refuses a compressed format only when the GPU supports none of the four compressed families;
    // it does not match the format to a family.
    Configuration* configuration = Configuration::getInstance();
    if (info->compressed && !configuration->supportsPVRTC() && !configuration->supportsETC()
        && !configuration->supportsS3TC() && !configuration->supportsATITC()) {
        logMessage("Texture2D: the GPU supports no compressed texture format (format %d)",
            static_cast<int>(pixelFormat));
        return false;
    }
    // Refuse levels shorter than their size needs, so GL never reads past them.
    if (!info->compressed) {
        int width = pixelsWide;
        int height = pixelsHigh;
        for (int i = 0; i < mipmapsNum; ++i) {
            // Example: a 64 x 64 RGB565 level needs 64 * 64 * 16 / 8 = 8192 bytes and the next one
            // 2048. A level with a null address is skipped, because GL then only allocates it.
            const int64_t needed = static_cast<int64_t>(width) * height * info->bpp / 8;
            if (mipmaps[i].address && mipmaps[i].len < needed) {
                logMessage("Texture2D: level %d holds %d bytes, %d x %d pixels of format %d need %lld", i,
                    mipmaps[i].len, width, height, static_cast<int>(pixelFormat),
                    static_cast<long long>(needed));
                return false;
            }
            // Halving stops at 1, so a 5 x 3 base gives levels of 2 x 1 and then 1 x 1, matching
            // GL's mip chain.
            width = width > 1 ? width / 2 : 1;
            height = height > 1 ? height / 2 : 1;
        }
    }

    // An error left by earlier GL calls must not fail this upload.
    while (glGetError() != GL_NO_ERROR) { }

    // Only a single uncompressed level gets a wider alignment; smaller levels' rows could divide
    // differently, so several levels use 1.
    if (mipmapsNum == 1 && !info->compressed) {
        glPixelStorei(
            GL_UNPACK_ALIGNMENT, unpackAlignmentForRow(static_cast<int64_t>(pixelsWide) * info->bpp / 8));
    } else {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    }

    // Each init creates a new GL name, so re-initialising never keeps the old texture's levels or
    // parameters.
    if (_name != 0) {
        GL::deleteTexture(_name);
        _name = 0;
    }
    glGenTextures(1, &_name);
    GL::bindTexture2D(_name);

    const bool mipmapped = mipmapsNum > 1;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilterFor(mipmapped, _antialiasEnabled));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, _antialiasEnabled ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    // Desktop GL takes BGRA data only into an RGBA texture.
    const GLenum internalFormat = info->internalFormat == GL_BGRA ? GL_RGBA : info->internalFormat;
    int width = pixelsWide;
    int height = pixelsHigh;
    // Compressed levels pass their byte length to GL; uncompressed levels pass the table's format
    // and type instead.
    for (int i = 0; i < mipmapsNum; ++i) {
        if (info->compressed) {
            glCompressedTexImage2D(
                GL_TEXTURE_2D, i, internalFormat, width, height, 0, mipmaps[i].len, mipmaps[i].address);
        } else {
            glTexImage2D(GL_TEXTURE_2D, i, static_cast<GLint>(internalFormat), width, height, 0, info->format,
                info->type, mipmaps[i].address);
        }
        // Checking after each level stops at the first failure. The new GL name stays in _name,
        // while size, format and the other fields keep their earlier values.
        const GLenum error = glGetError();
        if (error != GL_NO_ERROR) {
            logMessage("Texture2D: uploading level %d (%d x %d, format %d) failed with GL error 0x%04X", i,
                width, height, static_cast<int>(pixelFormat), error);
            return false;
        }
        width = width > 1 ? width / 2 : 1;
        height = height > 1 ? height / 2 : 1;
    }

    // The content size is always the full pixel size, and maxS/maxT are 1 because the texels fill
    // the whole texture.
    _contentSize = Size(static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh));
    _pixelFormat = pixelFormat;
    _pixelsWide = pixelsWide;
    _pixelsHigh = pixelsHigh;
    _maxS = 1.0f;
    _maxT = 1.0f;
    // Reset here; initWithImage and initWithString set it again after the upload.
    _hasPremultipliedAlpha = false;
    _hasMipmaps = mipmapped;
    // Every successful init switches to the position-texture program, replacing any program set
    // earlier.
    setGLProgram(GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE));
    return true;
}

bool Texture2D::initWithData(const void* data, int64_t dataLen, PixelFormat pixelFormat, int pixelsWide,
    int pixelsHigh, const Size& /*contentSize*/)
{
    MipmapInfo mipmap;
    mipmap.address = static_cast<unsigned char*>(const_cast<void*>(data));
    // The length is narrowed to int for MipmapInfo, and the const is cast away only to fit that
    // struct; initWithMipmaps only reads the bytes.
    mipmap.len = static_cast<int>(dataLen);
    return initWithMipmaps(&mipmap, 1, pixelFormat, pixelsWide, pixelsHigh);
}

bool Texture2D::initWithImage(Image* image)
{
    return initWithImage(image, g_defaultAlphaPixelFormat);
}

bool Texture2D::initWithImage(Image* image, PixelFormat format)
{
    if (!image) {
        logMessage("Texture2D: initWithImage without an image");
        return false;
    }
    const int imageWidth = image->getWidth();
    const int imageHeight = image->getHeight();
    const int maxTextureSize = Configuration::getInstance()->getMaxTextureSize();
    if (imageWidth > maxTextureSize || imageHeight > maxTextureSize) {
        logMessage("Texture2D: image '%s' is %d x %d, larger than the GPU's %d x %d",
            image->getFilePath().c_str(), imageWidth, imageHeight, maxTextureSize, maxTextureSize);
        return false;
    }
    const PixelFormat renderFormat = image->getRenderFormat();
    // NONE and AUTO both mean the image's own format, so convertDataToFormat then returns the data
    // unchanged.
    if (format == PixelFormat::NONE || format == PixelFormat::AUTO) {
        format = renderFormat;
    }
    // Mipmapped images skip conversion and use the image's render format, whatever format was
    // asked for.
    if (image->getNumberOfMipmaps() > 1) {
        return initWithMipmaps(
            image->getMipmaps(), image->getNumberOfMipmaps(), renderFormat, imageWidth, imageHeight);
    }
    const Size size(static_cast<float>(imageWidth), static_cast<float>(imageHeight));
    // Compressed data cannot be converted, so it is uploaded in the image's render format.
    if (image->isCompressed()) {
        return initWithData(
            image->getData(), image->getDataLen(), renderFormat, imageWidth, imageHeight, size);
    }

    unsigned char* converted = nullptr;
    int64_t convertedLen = 0;
    // produced, not format, is uploaded, because a pair without a conversion returns the source
    // format with the source bytes.
    const PixelFormat produced = convertDataToFormat(
        image->getData(), image->getDataLen(), renderFormat, format, &converted, &convertedLen);
    const bool uploaded = initWithData(converted, convertedLen, produced, imageWidth, imageHeight, size);
    // A new buffer was allocated only when the pointer differs from the image's own data; the
    // image's data stays owned by the image.
    if (converted != image->getData()) {
        std::free(converted);
    }
    // Set whether or not the upload succeeded; the image's own flag takes precedence over the PVR
    // default.
    if (image->hasPremultipliedAlpha()) {
        _hasPremultipliedAlpha = image->isPremultipliedAlpha();
    } else {
        _hasPremultipliedAlpha = image->getFileType() == Image::Format::PVR && g_pvrHaveAlphaPremultiplied;
    }
    return uploaded;
}

bool Texture2D::initWithString(const char* text, const FontDefinition& textDefinition)
{
    // Null or empty text is refused without a log message.
    if (!text || text[0] == '\0') {
        return false;
    }
    // A zero code means the vertical alignment was not one of the three known values.
    const int align = textAlignCode(textDefinition.vertAlignment, textDefinition.alignment);
    if (align == 0) {
        logMessage(
            "Texture2D: unknown vertical alignment %d", static_cast<int>(textDefinition.vertAlignment));
        return false;
    }
    const float scale = Director::getInstance()->getContentScaleFactor();
    // Works on a copy so the caller's definition keeps its point sizes; font size, box and stroke
    // are scaled to pixels, and the font size is truncated to an integer.
    FontDefinition definition = textDefinition;
    definition.fontSize = static_cast<int32_t>(definition.fontSize * scale);
    definition.dimensions.width *= scale;
    definition.dimensions.height *= scale;
    definition.stroke.size *= scale;
    // Shadows are always turned off for the rendered bitmap.
    definition.shadow.enabled = false;

    int width = 0;
    int height = 0;
    bool premultiplied = false;
    Data pixels = Device::getTextureDataForText(
        text, definition, static_cast<Device::TextAlign>(align), width, height, premultiplied);
    if (pixels.isNull()) {
        logMessage(
            "Texture2D: cannot render the text '%s' with font '%s'", text, definition.fontName.c_str());
        return false;
    }
    // Device returns 4 bytes per pixel, treated here as RGBA8888; a shorter bitmap is refused
    // before anything is read.
    const int64_t pixelBytes = static_cast<int64_t>(width) * height * 4;
    if (pixels.getSize() < pixelBytes) {
        logMessage("Texture2D: the text bitmap holds %d bytes, %d x %d pixels need %lld", pixels.getSize(),
            width, height, static_cast<long long>(pixelBytes));
        return false;
    }
    unsigned char* converted = nullptr;
    int64_t convertedLen = 0;
    // Only width * height * 4 bytes are converted, even if the bitmap holds more.
    const PixelFormat produced = convertDataToFormat(pixels.getBytes(), pixelBytes, PixelFormat::RGBA8888,
        g_defaultAlphaPixelFormat, &converted, &convertedLen);
    const bool uploaded = initWithData(converted, convertedLen, produced, width, height,
        Size(static_cast<float>(width), static_cast<float>(height)));
    if (converted != pixels.getBytes()) {
        std::free(converted);
    }
    // Text textures take Device's premultiplied flag, overriding the false that initWithMipmaps
    // set.
    _hasPremultipliedAlpha = premultiplied;
    return uploaded;
}

void Texture2D::updateWithData(const void* data, int offsetX, int offsetY, int width, int height)
{
    // A texture that was never successfully created has name 0, and the call is then ignored.
    if (_name == 0) {
        return;
    }
    const PixelFormatInfo* info = findFormatInfo(_pixelFormat);
    // Compressed formats and formats without a table row cannot be sub-updated here. The caller's
    // data must use this texture's format and current unpack alignment.
    if (!info || info->compressed) {
        logMessage("Texture2D: cannot update a texture of format %d", static_cast<int>(_pixelFormat));
        return;
    }
    GL::bindTexture2D(_name);
    glTexSubImage2D(GL_TEXTURE_2D, 0, offsetX, offsetY, width, height, info->format, info->type, data);
}

void Texture2D::applyFilter(bool linear) const
{
    if (_name == 0) {
        return;
    }
    GL::bindTexture2D(_name);
    // Keeps the mipmap style chosen at upload time and changes only the linear/nearest choice.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilterFor(_hasMipmaps, linear));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
}

void Texture2D::setAliasTexParameters()
{
    // Filtering state lives in _antialiasEnabled, so a call that changes nothing skips the GL
    // calls. The flag also decides the filters of later inits.
    if (!_antialiasEnabled) {
        return;
    }
    _antialiasEnabled = false;
    applyFilter(false);
}

void Texture2D::setAntiAliasTexParameters()
{
    if (_antialiasEnabled) {
        return;
    }
    _antialiasEnabled = true;
    applyFilter(true);
}

void Texture2D::setGLProgram(GLProgram* program)
{
    // Releases the previous program and retains the new one, so the texture holds one reference
    // until the destructor.
    setRetained(_shaderProgram, program);
}

Size Texture2D::getContentSize() const
{
    // Example: a 200-pixel-wide texture at content scale 2 reports 100 points.
    const float scale = Director::getInstance()->getContentScaleFactor();
    return Size(_contentSize.width / scale, _contentSize.height / scale);
}

int Texture2D::getBitsPerPixelForFormat(PixelFormat format)
{
    const PixelFormatInfo* info = findFormatInfo(format);
    return info ? info->bpp : 0;
}

const Texture2D::PixelFormatInfoMap& Texture2D::getPixelFormatInfoMap()
{
    return g_pixelFormatInfoTable;
}

void Texture2D::setDefaultAlphaPixelFormat(PixelFormat format)
{
    g_defaultAlphaPixelFormat = format;
}

Texture2D::PixelFormat Texture2D::getDefaultAlphaPixelFormat()
{
    return g_defaultAlphaPixelFormat;
}

void Texture2D::setPVRImagesHavePremultipliedAlpha(bool haveAlphaPremultiplied)
{
    g_pvrHaveAlphaPremultiplied = haveAlphaPremultiplied;
}

bool Texture2D::getPVRImagesHavePremultipliedAlpha()
{
    return g_pvrHaveAlphaPremultiplied;
}

Texture2D::PixelFormat Texture2D::convertDataToFormat(const unsigned char* data, int64_t dataLen,
    PixelFormat originFormat, PixelFormat format, unsigned char** outData, int64_t* outDataLen)
{
    *outData = const_cast<unsigned char*>(data);
    *outDataLen = dataLen;
    // In all these early returns the outputs already point at the caller's data, so the caller
    // must compare pointers before freeing.
    if (format == PixelFormat::AUTO || format == originFormat || !canConvert(originFormat, format) || !data
        || dataLen <= 0) {
        return originFormat;
    }
    const int inBytes = sourceBytesPerPixel(originFormat);
    const int outBits = getBitsPerPixelForFormat(format);
    // Trailing bytes that do not make a whole source pixel are ignored. Example: 4 RGB888 pixels
    // (12 bytes) to RGB565 give 4 * 16 / 8 = 8 bytes.
    const int64_t pixelCount = dataLen / inBytes;
    const int64_t convertedLen = pixelCount * outBits / 8;
    // On allocation failure the unconverted data and origin format are returned, so the caller
    // still uploads something.
    auto* converted = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(convertedLen)));
    if (!converted) {
        logMessage("Texture2D: no memory to convert %lld bytes", static_cast<long long>(dataLen));
        return originFormat;
    }
    unsigned char* out = converted;
    for (int64_t i = 0; i < pixelCount; ++i) {
        // Each source pixel goes through Rgba, so every supported pair shares one reader and one
        // writer.
        out += writePixel(format, readPixel(originFormat, data + i * inBytes), out);
    }
    *outData = converted;
    *outDataLen = convertedLen;
    return format;
}

std::string Texture2D::getDescription() const
{
    // snprintf truncates anything past 159 characters and always ends the string with a
    // terminator.
    char text[160];
    std::snprintf(text, sizeof(text),
        "<Texture2D | Name = %u | Dimensions = %ld x %ld | Coordinates = (%.2f, %.2f)>", _name,
        static_cast<long>(_pixelsWide), static_cast<long>(_pixelsHigh), static_cast<double>(_maxS),
        static_cast<double>(_maxT));
    return text;
}

} // namespace engine
