/*
 * Tests ClippingNode's stencil clipping against a real GL framebuffer. It checks which pixels the
 * children reach, which stencil bits are left set, and that the GL stencil and depth state is
 * restored after each frame. Each nesting level claims one stencil bit, so outer and inner masks
 * combine. A framebuffer without stencil bits, or a level with no bit left, is refused with a
 * single log message. clipRed builds the usual case, a full-window red layer under the node, and
 * rectangle makes the white stencil shapes.
 */
#include "engine/scenegraph/ClippingNode.h"

#include "engine/rendering/Texture2D.h"
#include "engine/scenegraph/LayerColor.h"
#include "engine/scenegraph/Sprite.h"
#include "tests/engine/scenegraph/DrawingTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace engine;
using tvtest::near;
using tvtest::pixelAt;
using tvtest::Rgba;

const Rgba kRed { 255, 0, 0, 255 };
const Rgba kBlack { 0, 0, 0, 255 };

// The stencil value at a window pixel.
int stencilAt(int x, int y)
{
    // Reads one stencil byte; the callers mask it down to the bits they check.
    GLubyte value = 0;
    glReadPixels(x, y, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &value);
    return value;
}

LayerColor* rectangle(float x, float y, float width, float height)
{
    // A white rectangle with its corner at x, y, used as a stencil shape.
    LayerColor* layer = LayerColor::create(Color4B(255, 255, 255, 255), width, height);
    layer->setPosition(Vec2(x, y));
    return layer;
}

// A clipping node over a red layer covering the window.
ClippingNode* clipRed(Node* stencil)
{
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->addChild(LayerColor::create(Color4B(255, 0, 0, 255)));
    return clip;
}

class ClippingNodeTest : public tvtest::DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        // Read the bits of the test window's framebuffer again.
        ClippingNode::resetStencilBits();
        // A black clear colour makes unclipped regions read as kBlack.
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    }
    void TearDown() override
    {
        // Reset again so that the bit count read for this test's framebuffer does not carry over
        // to the next test.
        ClippingNode::resetStencilBits();
        DrawingTest::TearDown();
    }
};

TEST_F(ClippingNodeTest, ChildrenShowOnlyWhereTheStencilDrewAndStateIsRestored)
{
    // The stencil covers the left half of the window: pixel 240 lies inside it and 720 outside.
    _scene->addChild(clipRed(rectangle(0, 0, 480, 640)));
    ASSERT_GE(ClippingNode::getStencilBits(), 8);
    frame();

    EXPECT_TRUE(near(pixelAt(240, 320), kRed));
    EXPECT_TRUE(near(pixelAt(720, 320), kBlack));
    // Bit 0, this node's layer, is set only where its stencil drew.
    EXPECT_EQ(stencilAt(240, 320) & 1, 1);
    EXPECT_EQ(stencilAt(720, 320) & 1, 0);

    // No layer is active (-1) after the frame, and the stencil test, stencil function, fail
    // operation, write mask and depth writes are back at their GL defaults.
    EXPECT_EQ(ClippingNode::getStencilLayer(), -1);
    EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
    GLint value = 0;
    glGetIntegerv(GL_STENCIL_FUNC, &value);
    EXPECT_EQ(value, GL_ALWAYS);
    glGetIntegerv(GL_STENCIL_FAIL, &value);
    EXPECT_EQ(value, GL_KEEP);
    glGetIntegerv(GL_STENCIL_WRITEMASK, &value);
    EXPECT_EQ(value & 0xFF, 0xFF);
    GLboolean depthWrites = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_TRUE(depthWrites);
}

TEST_F(ClippingNodeTest, InvertedShowsChildrenOutsideTheStencil)
{
    ClippingNode* clip = clipRed(rectangle(0, 0, 480, 640));
    clip->setInverted(true);
    _scene->addChild(clip);
    frame();
    EXPECT_TRUE(near(pixelAt(240, 320), kBlack));
    EXPECT_TRUE(near(pixelAt(720, 320), kRed));
}

TEST_F(ClippingNodeTest, NestedNodesTakeOneBitEachAndChildrenNeedBoth)
{
    // Outer: left half (bit 0). Inner: top half (bit 1).
    ClippingNode* outer = ClippingNode::create(rectangle(0, 0, 480, 640));
    outer->addChild(clipRed(rectangle(0, 320, 960, 320)));
    _scene->addChild(outer);
    frame();

    EXPECT_TRUE(near(pixelAt(240, 480), kRed));
    EXPECT_TRUE(near(pixelAt(720, 480), kBlack));
    EXPECT_TRUE(near(pixelAt(240, 160), kBlack));
    EXPECT_TRUE(near(pixelAt(720, 160), kBlack));
    // 3 means both bits, 2 only the inner top half and 1 only the outer left half; only the pixel
    // with both bits shows red.
    EXPECT_EQ(stencilAt(240, 480) & 3, 3);
    EXPECT_EQ(stencilAt(720, 480) & 3, 2);
    EXPECT_EQ(stencilAt(240, 160) & 3, 1);
    EXPECT_EQ(stencilAt(720, 160) & 3, 0);
    EXPECT_EQ(ClippingNode::getStencilLayer(), -1);
}

TEST_F(ClippingNodeTest, WithoutChildrenItStillClearsAndWritesItsLayer)
{
    _scene->addChild(ClippingNode::create(rectangle(0, 0, 480, 640)));
    // Filling the stencil with ones first shows that the node clears only bit 0 outside its shape
    // while bit 1 keeps its 1.
    glClearStencil(0xFF);
    glClear(GL_STENCIL_BUFFER_BIT);
    frame();
    EXPECT_EQ(stencilAt(240, 320) & 1, 1);
    EXPECT_EQ(stencilAt(720, 320) & 1, 0);
    EXPECT_EQ(stencilAt(720, 320) & 2, 2) << "other layers are left alone";
    glClearStencil(0);
}

TEST_F(ClippingNodeTest, AlphaThresholdClipsToTheOpaqueTexelsOnly)
{
    // 8 x 8 texels: a transparent border two texels wide round an opaque core.
    std::vector<unsigned char> rgba;
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            const bool core = row >= 2 && row < 6 && column >= 2 && column < 6;
            const unsigned char alpha = core ? 255 : 0;
            rgba.insert(rgba.end(), { alpha, alpha, alpha, alpha });
        }
    }
    Texture2D* texture = tvtest::makeTexture(rgba, 8, 8);

    struct Case {
        float threshold;
        Rgba border;
    };
    // At 0.5, only the opaque core clips, so the border pixel 370 stays black. At 1.0, the border
    // pixel shows red, so the whole sprite area passes. Pixel 200 lies beyond the sprite in both
    // cases.
    for (const Case& c : { Case { 1.0f, kRed }, Case { 0.5f, kBlack } }) {
        // 256 x 256 points round the window's centre; the core spans 416..544.
        Sprite* stencil = Sprite::createWithTexture(texture);
        stencil->setScale(32.0f);
        stencil->setPosition(Vec2(480, 320));
        ClippingNode* clip = clipRed(stencil);
        clip->setAlphaThreshold(c.threshold);
        _scene->addChild(clip);
        frame();
        EXPECT_TRUE(near(pixelAt(480, 320), kRed)) << c.threshold;
        EXPECT_TRUE(near(pixelAt(370, 320), c.border)) << c.threshold;
        EXPECT_TRUE(near(pixelAt(200, 320), kBlack)) << c.threshold;
        _scene->removeChild(clip);
    }
    texture->release();
}

TEST_F(ClippingNodeTest, RefusesToClipWithoutStencilBits)
{
    // Made while a framebuffer without a stencil attachment is bound.
    GLuint framebuffer = 0;
    GLuint colour = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 16, 16);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    ClippingNode* clip = clipRed(rectangle(0, 0, 480, 640));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(1, &colour);
    glDeleteFramebuffers(1, &framebuffer);
    // The count stays 0 after the default framebuffer is rebound, so it was read while the
    // stencil-less framebuffer was bound.
    ASSERT_EQ(ClippingNode::getStencilBits(), 0);

    tvtest::LogCapture log;
    _scene->addChild(clip);
    // Two frames yield one log line, so the refusal is reported once, not once per frame.
    frame();
    frame();
    EXPECT_TRUE(near(pixelAt(720, 320), kRed)) << "children are drawn unclipped";
    EXPECT_TRUE(near(pixelAt(240, 320), kRed)) << "the stencil itself is not drawn";
    EXPECT_EQ(log.count("ClippingNode"), 1);
}

TEST_F(ClippingNodeTest, NestingBeyondTheStencilBitsIsRefusedAtThatLevel)
{
    ClippingNode* outermost = ClippingNode::create(rectangle(0, 0, 960, 640));
    // The loop puts bits inner nodes under the outermost one, making one more nesting level than
    // there are stencil bits, so exactly one level is refused.
    const int bits = ClippingNode::getStencilBits();
    ASSERT_GE(bits, 1);
    Node* parent = outermost;
    for (int level = 1; level <= bits; ++level) {
        // The outermost node alone clips, to the left half; the rest pass all.
        ClippingNode* inner = ClippingNode::create(rectangle(0, 0, 960, 640));
        parent->addChild(inner);
        parent = inner;
    }
    // Only the outermost stencil narrows to the left half, so red reaching 240 but not 720 shows
    // that the outer clip still holds despite the refused level.
    outermost->setStencil(rectangle(0, 0, 480, 640));
    parent->addChild(LayerColor::create(Color4B(255, 0, 0, 255)));
    _scene->addChild(outermost);

    tvtest::LogCapture log;
    frame();
    EXPECT_EQ(log.count("nesting level"), 1);
    EXPECT_TRUE(near(pixelAt(240, 320), kRed));
    EXPECT_TRUE(near(pixelAt(720, 320), kBlack));
    EXPECT_EQ(ClippingNode::getStencilLayer(), -1);
}

} // namespace
