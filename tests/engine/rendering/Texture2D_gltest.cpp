/*
 * Checks Texture2D against a live OpenGL context. It uploads through initWithData, initWithImage
 * and initWithString, then reads GL state and texels back with glGet calls. Textures are made with
 * new and released by hand. textureParameter and inkThirds bind through GL::bindTexture2D, so raw
 * GL calls that follow act on that texture. The string test changes the shared default alpha pixel
 * format and puts it back.
 */
#include "engine/rendering/Texture2D.h"

#include "engine/foundation/Configuration.h"
#include "engine/rendering/FontDefinition.h"
#include "engine/rendering/GLStateCache.h"
#include "engine/rendering/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace engine;
using PixelFormat = Texture2D::PixelFormat;

GLint textureParameter(GLuint name, GLenum parameter)
{
    // Leaves the texture bound; the alias test relies on this when it calls glTexParameteri
    // straight after.
    GL::bindTexture2D(name);
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, parameter, &value);
    return value;
}

class Texture2DTest : public ::testing::Test {
protected:
    // Runs before every test; the oversize test reads getMaxTextureSize from Configuration.
    void SetUp() override { Configuration::getInstance()->gatherGPUInfo(); }
};

TEST_F(Texture2DTest, UnpackAlignmentFollowsTheRowLength)
{
    const struct {
        PixelFormat format;
        int width;
        int height;
        GLint alignment;
    } cases[] = {
        { PixelFormat::RGB888, 3, 3, 1 },
        { PixelFormat::RGBA8888, 4, 4, 8 },
        { PixelFormat::RGB565, 2, 1, 4 },
        { PixelFormat::AI88, 1, 1, 2 },
    };
    // The expected alignment is the largest of 8, 4, 2 and 1 that divides a row's bytes. RGB888 3
    // wide has 9 bytes, giving 1; RGBA8888 4 wide has 16, giving 8; RGB565 2 wide has 4, giving 4;
    // AI88 1 wide has 2, giving 2.
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.format));
        const size_t bytes
            = static_cast<size_t>(c.width * c.height * Texture2D::getBitsPerPixelForFormat(c.format) / 8);
        std::vector<unsigned char> pixels(bytes, 0x7F);
        auto* texture = new Texture2D();
        ASSERT_TRUE(texture->initWithData(pixels.data(), static_cast<int64_t>(bytes), c.format, c.width,
            c.height, Size(static_cast<float>(c.width), static_cast<float>(c.height))));
        GLint alignment = 0;
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        EXPECT_EQ(alignment, c.alignment);
        EXPECT_EQ(texture->getPixelsWide(), c.width);
        EXPECT_EQ(texture->getPixelFormat(), c.format);
        // The content size equals the pixel size, so the right texture coordinate is exactly 1.
        EXPECT_FLOAT_EQ(texture->getMaxS(), 1.0f);
        EXPECT_NE(texture->getGLProgram(), nullptr);
        texture->release();
    }
}

TEST_F(Texture2DTest, StaleGLErrorDoesNotFailAnUpload)
{
    glEnable(0xFFFF); // leaves GL_INVALID_ENUM pending
    const unsigned char pixel[4] = { 1, 2, 3, 4 };
    auto* texture = new Texture2D();
    EXPECT_TRUE(texture->initWithData(pixel, 4, PixelFormat::RGBA8888, 1, 1, Size(1, 1)));
    EXPECT_NE(texture->getName(), 0u);
    // The upload leaves no error queued, not even the stale one.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    texture->release();
}

TEST_F(Texture2DTest, RefusesDataShorterThanTheImageAndUnknownFormats)
{
    const unsigned char pixels[12] = {};
    auto* texture = new Texture2D();
    ::testing::internal::CaptureStdout();
    // A 2 x 2 RGBA8888 image needs 16 bytes, so 12 is refused and the log states the need. ETC and
    // AUTO are refused as upload formats.
    EXPECT_FALSE(texture->initWithData(pixels, 12, PixelFormat::RGBA8888, 2, 2, Size(2, 2)));
    EXPECT_FALSE(texture->initWithData(pixels, 12, PixelFormat::ETC, 2, 2, Size(2, 2)));
    EXPECT_FALSE(texture->initWithData(pixels, 12, PixelFormat::AUTO, 2, 2, Size(2, 2)));
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("need 16"), std::string::npos) << log;
    // None of the refused calls left a GL texture behind.
    EXPECT_EQ(texture->getName(), 0u);

    // The object stays usable.
    EXPECT_TRUE(texture->initWithData(pixels, 12, PixelFormat::RGB888, 2, 2, Size(2, 2)));
    texture->release();
}

TEST_F(Texture2DTest, UpdateReplacesARectangleOfLevelZero)
{
    const std::vector<unsigned char> black(16, 0);
    auto* texture = new Texture2D();
    texture->updateWithData(black.data(), 0, 0, 1, 1); // no GL texture yet: nothing happens
    ASSERT_TRUE(texture->initWithData(black.data(), 16, PixelFormat::RGBA8888, 2, 2, Size(2, 2)));
    const unsigned char white[4] = { 255, 255, 255, 255 };
    // Texel (1, 1) of a 2 x 2 RGBA texture starts at byte (1 * 2 + 1) * 4 = 12. Bytes 0 and 8 are
    // texels (0, 0) and (0, 1), which stay black. The fill of 7 shows that glGetTexImage really
    // wrote.
    texture->updateWithData(white, 1, 1, 1, 1);
    std::vector<unsigned char> readBack(16, 7);
    GL::bindTexture2D(texture->getName());
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, readBack.data());
    EXPECT_EQ(readBack[12], 255);
    EXPECT_EQ(readBack[0], 0);
    EXPECT_EQ(readBack[8], 0);
    texture->release();
}

TEST_F(Texture2DTest, BGRADataUploadsIntoAnRGBATexture)
{
    // Read as BGRA, these bytes are opaque red, so reading back as RGBA puts 255 in byte 0.
    const unsigned char pixel[4] = { 0, 0, 255, 255 };
    auto* texture = new Texture2D();
    EXPECT_TRUE(texture->initWithData(pixel, 4, PixelFormat::BGRA8888, 1, 1, Size(1, 1)));
    GL::bindTexture2D(texture->getName());
    unsigned char readBack[4] = {};
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, readBack);
    EXPECT_EQ(readBack[0], 255) << "blue and red swap places";
    EXPECT_EQ(readBack[2], 0);
    texture->release();
}

TEST_F(Texture2DTest, AliasParametersChangeGLOnlyWhenSmoothingChanges)
{
    const unsigned char pixel[4] = {};
    auto* texture = new Texture2D();
    ASSERT_TRUE(texture->initWithData(pixel, 4, PixelFormat::RGBA8888, 1, 1, Size(1, 1)));
    // Smoothing is on for a fresh upload.
    EXPECT_EQ(textureParameter(texture->getName(), GL_TEXTURE_MIN_FILTER), GL_LINEAR);

    texture->setAliasTexParameters();
    EXPECT_EQ(textureParameter(texture->getName(), GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    EXPECT_EQ(textureParameter(texture->getName(), GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    // Changes the filter behind Texture2D's back on the still-bound texture. The next
    // setAliasTexParameters sees no change of mode and leaves GL as it is.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    texture->setAliasTexParameters();
    EXPECT_EQ(textureParameter(texture->getName(), GL_TEXTURE_MIN_FILTER), GL_LINEAR)
        << "second call skipped";
    texture->setAntiAliasTexParameters();
    EXPECT_EQ(textureParameter(texture->getName(), GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    texture->release();

    auto* later = new Texture2D();
    // With no GL texture yet, the mode is only remembered, and the upload that follows applies it.
    later->setAliasTexParameters();
    EXPECT_EQ(later->getName(), 0u);
    ASSERT_TRUE(later->initWithData(pixel, 4, PixelFormat::RGBA8888, 1, 1, Size(1, 1)));
    EXPECT_EQ(textureParameter(later->getName(), GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    later->release();
}

TEST_F(Texture2DTest, ImageIsConvertedToTheRequestedFormat)
{
    const unsigned char pixels[8] = { 255, 128, 0, 255, 0, 0, 0, 0 };
    auto* image = new Image();
    // 2 x 1 RGBA at 8 bits a component; the second pixel is fully transparent.
    ASSERT_TRUE(image->initWithRawData(pixels, 8, 2, 1, 8, true));
    auto* texture = new Texture2D();
    // The requested format is kept. Re-initialising the same texture with AUTO is expected to give
    // RGBA8888.
    EXPECT_TRUE(texture->initWithImage(image, PixelFormat::RGBA4444));
    EXPECT_EQ(texture->getPixelFormat(), PixelFormat::RGBA4444);
    EXPECT_TRUE(texture->hasPremultipliedAlpha());

    EXPECT_TRUE(texture->initWithImage(image, PixelFormat::AUTO));
    EXPECT_EQ(texture->getPixelFormat(), PixelFormat::RGBA8888);
    texture->release();
    image->release();
}

TEST_F(Texture2DTest, ImageLargerThanTheGPUAllowsIsRefused)
{
    // One pixel wider than the GPU allows; a single row at 4 bytes a pixel keeps the buffer small.
    const int width = Configuration::getInstance()->getMaxTextureSize() + 1;
    ASSERT_GT(width, 1);
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * 4, 0);
    auto* image = new Image();
    ASSERT_TRUE(
        image->initWithRawData(pixels.data(), static_cast<std::ptrdiff_t>(pixels.size()), width, 1, 8));
    auto* texture = new Texture2D();
    EXPECT_FALSE(texture->initWithImage(image));
    // The refusal comes before any GL texture is made.
    EXPECT_EQ(texture->getName(), 0u);
    EXPECT_FALSE(texture->initWithImage(nullptr));
    texture->release();
    image->release();
}

TEST_F(Texture2DTest, StringsRenderWithASystemFont)
{
    FontDefinition definition;
    definition.fontSize = 16;
    auto* texture = new Texture2D();
    // Empty and null text are refused.
    EXPECT_FALSE(texture->initWithString("", definition));
    EXPECT_FALSE(texture->initWithString(nullptr, definition));

    definition.alignment = TextHAlignment::RIGHT;
    definition.vertAlignment = TextVAlignment::BOTTOM;
    EXPECT_TRUE(texture->initWithString("Tovsholt", definition));
    EXPECT_GT(texture->getPixelsWide(), 0);
    EXPECT_GT(texture->getPixelsHigh(), 0);
    texture->release();
}

// Where the ink of a texture lies: the centre of its alpha bounding box, in
// thirds of the texture (0 first, 2 last), horizontally and vertically.
struct InkThirds {
    // -1 in both fields marks a texture with no ink at all.
    int column = -1;
    int row = -1;
};

InkThirds inkThirds(Texture2D* texture)
{
    const int width = texture->getPixelsWide();
    const int height = texture->getPixelsHigh();
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
    GL::bindTexture2D(texture->getName());
    // Rows need no padding, so that (y * width + x) * 4 indexes the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    int left = width;
    int right = -1;
    int top = height;
    int bottom = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (pixels[(static_cast<size_t>(y) * width + x) * 4 + 3] > 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) {
        return {};
    }
    // The box centre is scaled to thirds with integer steps. In a 96-wide texture with ink from 70
    // to 90, the centre is 80, and 80 * 3 / 96 = 2, the last third.
    return { (left + right) / 2 * 3 / width, (top + bottom) / 2 * 3 / height };
}

TEST_F(Texture2DTest, StringAlignmentPlacesTheTextInItsBox)
{
    const struct {
        TextVAlignment vertical;
        TextHAlignment horizontal;
        int column;
        int row;
    } cases[] = {
        { TextVAlignment::TOP, TextHAlignment::LEFT, 0, 0 },
        { TextVAlignment::TOP, TextHAlignment::CENTER, 1, 0 },
        { TextVAlignment::TOP, TextHAlignment::RIGHT, 2, 0 },
        { TextVAlignment::CENTER, TextHAlignment::LEFT, 0, 1 },
        { TextVAlignment::CENTER, TextHAlignment::CENTER, 1, 1 },
        { TextVAlignment::CENTER, TextHAlignment::RIGHT, 2, 1 },
        { TextVAlignment::BOTTOM, TextHAlignment::LEFT, 0, 2 },
        { TextVAlignment::BOTTOM, TextHAlignment::CENTER, 1, 2 },
        { TextVAlignment::BOTTOM, TextHAlignment::RIGHT, 2, 2 },
    };
    const PixelFormat oldDefault = Texture2D::getDefaultAlphaPixelFormat();
    // RGBA8888 keeps the alpha channel that inkThirds reads. The old default is restored at the
    // end because the setting is shared.
    Texture2D::setDefaultAlphaPixelFormat(PixelFormat::RGBA8888);
    FontDefinition definition;
    definition.fontSize = 16;
    // A fixed 96 x 96 box, so each alignment moves the 16-point X into a different third.
    definition.dimensions = Size(96, 96);
    auto* texture = new Texture2D();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "vertical " << static_cast<int>(c.vertical) << ", horizontal "
                                        << static_cast<int>(c.horizontal));
        definition.vertAlignment = c.vertical;
        definition.alignment = c.horizontal;
        ASSERT_TRUE(texture->initWithString("X", definition));
        ASSERT_EQ(texture->getPixelsWide(), 96);
        ASSERT_EQ(texture->getPixelsHigh(), 96);
        const InkThirds ink = inkThirds(texture);
        EXPECT_EQ(ink.column, c.column);
        EXPECT_EQ(ink.row, c.row);
    }

    // The cast value 7 has to make initWithString fail.
    definition.vertAlignment = static_cast<TextVAlignment>(7);
    EXPECT_FALSE(texture->initWithString("X", definition));
    texture->release();
    Texture2D::setDefaultAlphaPixelFormat(oldDefault);
}

} // namespace
