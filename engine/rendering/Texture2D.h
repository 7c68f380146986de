#pragma once

#include "engine/foundation/Ref.h"
#include "engine/foundation/math/Size.h"

#include <GL/glew.h>

#include <cstdint>
#include <map>
#include <string>

namespace engine {

class GLProgram;
class Image;
struct FontDefinition;
struct MipmapInfo;

// One GL 2-D texture with its pixel format, size in pixels, content size and
// filtering. Filled from raw pixels, from a decoded Image or from a string in a
// system font. A failed init returns false, logs the cause and leaves the object
// usable for another init. The GL texture is deleted with the object. Main (GL
// context) thread only.
class Texture2D : public Ref {
public:
    enum class PixelFormat : int32_t {
        AUTO = 0,
        BGRA8888 = 1,
        RGBA8888 = 2,
        RGB888 = 3,
        RGB565 = 4,
        A8 = 5,
        I8 = 6,
        AI88 = 7,
        RGBA4444 = 8,
        RGB5A1 = 9,
        PVRTC4 = 10,
        PVRTC4A = 11,
        PVRTC2 = 12,
        PVRTC2A = 13,
        ETC = 14,
        S3TC_DXT1 = 15,
        S3TC_DXT3 = 16,
        S3TC_DXT5 = 17,
        ATC_RGB = 18,
        ATC_EXPLICIT_ALPHA = 19,
        ATC_INTERPOLATED_ALPHA = 20,
        NONE = -1,
    };

    struct PixelFormatInfo {
        GLenum internalFormat;
        GLenum format; // 0xFFFFFFFF for compressed formats
        GLenum type; // 0xFFFFFFFF for compressed formats
        int32_t bpp; // bits per pixel
        bool compressed;
        bool alpha;
    };

    using PixelFormatInfoMap = std::map<PixelFormat, const PixelFormatInfo>;

    Texture2D();
    ~Texture2D() override;
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    // Uploads count levels (level 0 is pixelsWide x pixelsHigh, each next one
    // half as large, never below 1). An uncompressed level shorter than its
    // size needs is refused.
    bool initWithMipmaps(
        MipmapInfo* mipmaps, int mipmapsNum, PixelFormat pixelFormat, int pixelsWide, int pixelsHigh);
    // One level of dataLen bytes; data may be null to leave the texels
    // undefined. The content size is always the pixel size.
    bool initWithData(const void* data, int64_t dataLen, PixelFormat pixelFormat, int pixelsWide,
        int pixelsHigh, const Size& contentSize);
    // The image in the default alpha pixel format.
    bool initWithImage(Image* image);
    // The image converted to pixelFormat (AUTO or NONE: the image's own format).
    // Mipmapped and compressed images are uploaded as they are.
    bool initWithImage(Image* image, PixelFormat pixelFormat);
    // The text rendered with the definition's system font, in the default alpha
    // pixel format.
    bool initWithString(const char* text, const FontDefinition& textDefinition);

    // Replaces a rectangle of level 0 with data in the texture's own format.
    // Nothing without a GL texture.
    void updateWithData(const void* data, int offsetX, int offsetY, int width, int height);

    // Nearest filtering; the GL texture (if any) is changed only when smoothing
    // was on.
    void setAliasTexParameters();
    // Linear filtering; the GL texture (if any) is changed only when smoothing
    // was off.
    void setAntiAliasTexParameters();

    // Retains the program, releases the previous one.
    void setGLProgram(GLProgram* program);
    GLProgram* getGLProgram() const { return _shaderProgram; }

    GLuint getName() const { return _name; }
    PixelFormat getPixelFormat() const { return _pixelFormat; }
    int getPixelsWide() const { return _pixelsWide; }
    int getPixelsHigh() const { return _pixelsHigh; }
    const Size& getContentSizeInPixels() const { return _contentSize; }
    // The content size in points (pixels / the director's content scale factor).
    Size getContentSize() const;
    bool hasPremultipliedAlpha() const { return _hasPremultipliedAlpha; }
    bool hasMipmaps() const { return _hasMipmaps; }
    bool isAntialiased() const { return _antialiasEnabled; }
    float getMaxS() const { return _maxS; }
    float getMaxT() const { return _maxT; }

    // Bits per pixel from the format table; 0 for NONE and for formats without
    // a row.
    static int getBitsPerPixelForFormat(PixelFormat format);
    int getBitsPerPixelForFormat() const { return getBitsPerPixelForFormat(_pixelFormat); }
    static const PixelFormatInfoMap& getPixelFormatInfoMap();

    // Format that initWithImage(Image*) and initWithString convert to; AUTO at
    // start, set by the director.
    static void setDefaultAlphaPixelFormat(PixelFormat format);
    static PixelFormat getDefaultAlphaPixelFormat();
    static void setPVRImagesHavePremultipliedAlpha(bool haveAlphaPremultiplied);
    static bool getPVRImagesHavePremultipliedAlpha();

    // Converts dataLen bytes of data from one format to another. Returns the
    // format produced: when it differs from originFormat, *outData is a new
    // buffer (malloc, freed by the caller) of *outDataLen bytes; otherwise
    // *outData is data itself. Pairs without a conversion keep originFormat.
    static PixelFormat convertDataToFormat(const unsigned char* data, int64_t dataLen,
        PixelFormat originFormat, PixelFormat format, unsigned char** outData, int64_t* outDataLen);

    virtual std::string getDescription() const;

private:
    void applyFilter(bool linear) const;

    PixelFormat _pixelFormat = PixelFormat::AUTO;
    int _pixelsWide = 0;
    int _pixelsHigh = 0;
    GLuint _name = 0;
    float _maxS = 0.0f;
    float _maxT = 0.0f;
    Size _contentSize;
    bool _hasPremultipliedAlpha = false;
    bool _hasMipmaps = false;
    GLProgram* _shaderProgram = nullptr;
    bool _antialiasEnabled = true;
};

} // namespace engine
