/*
 * Tests RenderTexture capture through the beginWithClear, visit, end sequence. The tests check
 * that the projection matrix and the window framebuffer binding come back after the capture. They
 * also cover capture with the window projection kept, the capture shown upright through the
 * texture's sprite, auto-draw across frames, and an invisible texture. Invalid sizes and an
 * incomplete framebuffer must fail. readBack pulls the target texture's pixels with glGetTexImage
 * so each test can check single texels.
 */
#include "engine/scenegraph/RenderTexture.h"

#include "engine/scenegraph/LayerColor.h"
#include "engine/scenegraph/Sprite.h"
#include "tests/engine/scenegraph/DrawingTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

using namespace engine;
using tvtest::Rgba;

namespace {

const Rgba kRed { 255, 0, 0, 255 };
const Rgba kGreen { 0, 255, 0, 255 };

// Exposes the constructor to reach the full initialiser.
class BareRenderTexture : public RenderTexture {
public:
    // A public default constructor lets a test call initWithWidthAndHeight directly and choose the
    // depth attachment format.
    BareRenderTexture() = default;
};

class RenderTextureTest : public tvtest::DrawingTest {
protected:
    // The texture's pixels, bottom row first.
    static std::vector<Rgba> readBack(RenderTexture* texture)
    {
        Texture2D* target = texture->getSprite()->getTexture();
        // Sized to one Rgba per texel of the sprite's texture. glGetTexImage fills rows from the
        // bottom up as RGBA bytes.
        std::vector<Rgba> pixels(static_cast<std::size_t>(target->getPixelsWide() * target->getPixelsHigh()));
        glBindTexture(GL_TEXTURE_2D, target->getName());
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    static Rgba at(const std::vector<Rgba>& pixels, int width, int x, int y)
    {
        // Row-major index, so y counts up from the texture's bottom row.
        return pixels[static_cast<std::size_t>(y * width + x)];
    }

    bool sameProjection(const Mat4& expected) const
    {
        const Mat4 now = _director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
        // Compares all 16 matrix entries exactly.
        return std::equal(std::begin(now.m), std::end(now.m), std::begin(expected.m));
    }

    static LayerColor* greenSquare(float side)
    {
        return LayerColor::create(Color4B(0, 255, 0, 255), side, side);
    }
};

TEST_F(RenderTextureTest, CapturesInWindowPointsAfterAClear)
{
    RenderTexture* texture = RenderTexture::create(64, 32);
    ASSERT_NE(texture, nullptr);
    LayerColor* square = greenSquare(16);
    // Taken before begin so the test can check that end() and render() both leave the projection
    // as it was.
    const Mat4 projection = _director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    // Clears to red, then draws a 16 x 16 green square at the origin into the 64 x 32 texture.
    texture->beginWithClear(1, 0, 0, 1);
    square->visit();
    texture->end();
    EXPECT_TRUE(sameProjection(projection)) << "popped by end()";
    render();
    EXPECT_TRUE(sameProjection(projection)) << "restored after the capture";

    const auto pixels = readBack(texture);
    // The texture maps one point to one texel: texels 0 to 15 are green, and from 16 on the clear
    // colour stays red.
    EXPECT_EQ(at(pixels, 64, 0, 0), kGreen);
    EXPECT_EQ(at(pixels, 64, 15, 15), kGreen);
    EXPECT_EQ(at(pixels, 64, 16, 0), kRed);
    EXPECT_EQ(at(pixels, 64, 63, 31), kRed);
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0) << "the window's framebuffer is bound again";
}

TEST_F(RenderTextureTest, KeepMatrixCapturesWithTheWindowProjection)
{
    RenderTexture* texture = RenderTexture::create(64, 32);
    ASSERT_NE(texture, nullptr);
    // The assertions treat the 480 x 320 layer as half the window, which covers 32 x 16 texels of
    // the 64 x 32 texture. The first texel past it in either direction is red.
    texture->setKeepMatrix(true);
    LayerColor* half = LayerColor::create(Color4B(0, 255, 0, 255), 480, 320);
    texture->beginWithClear(1, 0, 0, 1);
    half->visit();
    texture->end();
    render();

    const auto pixels = readBack(texture);
    EXPECT_EQ(at(pixels, 64, 31, 15), kGreen) << "half the window is half the texture";
    EXPECT_EQ(at(pixels, 64, 32, 15), kRed);
    EXPECT_EQ(at(pixels, 64, 31, 16), kRed);
}

TEST_F(RenderTextureTest, SpriteShowsTheCaptureUprightInTheScene)
{
    RenderTexture* texture = RenderTexture::create(64, 32);
    ASSERT_NE(texture, nullptr);
    // A zero anchor puts the sprite's lower-left corner at the scene origin, so the window pixels
    // match texels one to one.
    texture->getSprite()->setAnchorPoint(Vec2(0, 0));
    LayerColor* square = greenSquare(16);
    texture->beginWithClear(1, 0, 0, 1);
    square->visit();
    texture->end();
    _scene->addChild(texture);
    frame();

    EXPECT_EQ(tvtest::pixelAt(4, 4), kGreen) << "the capture's lower left stays lower left";
    EXPECT_EQ(tvtest::pixelAt(40, 4), kRed);
    EXPECT_EQ(tvtest::pixelAt(4, 28), kRed);
    // Outside the 64 x 32 sprite, the window keeps its black clear.
    EXPECT_EQ(tvtest::pixelAt(100, 100), (Rgba { 0, 0, 0, 255 }));
}

TEST_F(RenderTextureTest, AutoDrawShowsThePreviousFramesCapture)
{
    RenderTexture* texture = RenderTexture::create(64, 32);
    ASSERT_NE(texture, nullptr);
    texture->getSprite()->setAnchorPoint(Vec2(0, 0));
    // With auto-draw on, each frame captures the texture's children over the red clear colour. The
    // first frame shows the texture before any capture, and the second shows the capture made in
    // the first.
    texture->setAutoDraw(true);
    texture->setClearColor(Color4F(1, 0, 0, 1));
    texture->addChild(greenSquare(16));
    _scene->addChild(texture);

    frame();
    EXPECT_EQ(tvtest::pixelAt(4, 4), (Rgba { 0, 0, 0, 255 })) << "the texture before its first capture";
    frame();
    EXPECT_EQ(tvtest::pixelAt(4, 4), kGreen);
    EXPECT_EQ(tvtest::pixelAt(40, 4), kRed);
}

TEST_F(RenderTextureTest, InvisibleTextureNeitherShowsNorCaptures)
{
    RenderTexture* texture = RenderTexture::create(64, 32);
    ASSERT_NE(texture, nullptr);
    texture->setAutoDraw(true);
    texture->addChild(greenSquare(16));
    texture->setVisible(false);
    _scene->addChild(texture);
    // The invisible texture submits neither its sprite nor a capture.
    EXPECT_EQ(submit(), 0u);
    _renderer->clean();
    texture->setVisible(true);
    EXPECT_EQ(submit(), 2u) << "the sprite's quad and the capture group";
    _renderer->clean();
}

TEST_F(RenderTextureTest, IncompleteFramebufferIsAFailure)
{
    auto* texture = new BareRenderTexture();
    // A colour renderbuffer cannot be the depth attachment.
    EXPECT_FALSE(texture->initWithWidthAndHeight(8, 8, Texture2D::PixelFormat::RGBA8888, GL_RGBA8));
    EXPECT_EQ(texture->getSprite(), nullptr);
    texture->release();
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0);

    auto* withDepth = new BareRenderTexture();
    // A depth-stencil format completes the framebuffer, and the same call succeeds.
    EXPECT_TRUE(withDepth->initWithWidthAndHeight(8, 8, Texture2D::PixelFormat::RGBA8888, GL_DEPTH24_STENCIL8));
    withDepth->release();
}

TEST_F(RenderTextureTest, SizeBelowOnePixelIsRefused)
{
    // A width or height below one gives no texture.
    EXPECT_EQ(RenderTexture::create(0, 32), nullptr);
    EXPECT_EQ(RenderTexture::create(64, -1), nullptr);
}

} // namespace
