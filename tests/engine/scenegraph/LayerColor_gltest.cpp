/*
 * Tests LayerColor through the drawing fixture: it fills its rectangle with its colour, blended
 * over the window; its size and position place that rectangle; and opacity and colour reach all
 * four vertex colours. A layer made without a size takes the window's 960 x 640.
 */
#include "engine/scenegraph/LayerColor.h"

#include "tests/engine/scenegraph/DrawingTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;
using tvtest::near;
using tvtest::pixelAt;
using tvtest::Rgba;

class LayerColorTest : public tvtest::DrawingTest { };

TEST_F(LayerColorTest, CoversTheWindowWithItsBlendedColour)
{
    LayerColor* layer = LayerColor::create(Color4B(255, 0, 0, 128));
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->getContentSize().equals(Size(960, 640)));
    EXPECT_EQ(layer->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
    EXPECT_EQ(layer->getDescription(), "<LayerColor | Tag = -1>");
    _scene->addChild(layer);
    frame();
    // Half red over black; the alpha channel blends too: 0.5 x 0.5 + 1 x 0.5.
    for (const auto& [x, y] : { std::pair { 1, 1 }, std::pair { 480, 320 }, std::pair { 958, 638 } }) {
        // Red at alpha 128 over black gives 255 x 0.5, about 128, in the red channel.
        EXPECT_TRUE(near(pixelAt(x, y), Rgba { 128, 0, 0, 191 })) << x << "," << y;
    }
    EXPECT_EQ(_renderer->getDrawnBatches(), 1);
    // The whole layer is one quad of 4 vertices in one batch.
    EXPECT_EQ(_renderer->getDrawnVertices(), 4);
}

TEST_F(LayerColorTest, SizeAndPositionPlaceTheRectangle)
{
    LayerColor* layer = LayerColor::create(Color4B(0, 0, 255, 255), 100, 50);
    ASSERT_NE(layer, nullptr);
    layer->setPosition(Vec2(200, 100));
    _scene->addChild(layer);
    frame();
    // At (200, 100) with size 100 x 50, the layer covers x 200..300 and y 100..150. The checks sit
    // just inside and just outside those edges.
    EXPECT_EQ(pixelAt(201, 101), (Rgba { 0, 0, 255, 255 }));
    EXPECT_EQ(pixelAt(298, 148), (Rgba { 0, 0, 255, 255 }));
    EXPECT_EQ(pixelAt(302, 120), (Rgba { 0, 0, 0, 255 }));
    EXPECT_EQ(pixelAt(250, 152), (Rgba { 0, 0, 0, 255 }));

    layer->setContentSize(Size(100, 50));
    const Vec2* square = layer->getSquareVertices();
    // The corners come in strip order: bottom left, bottom right, top left, top right.
    EXPECT_TRUE(square[0].equals(Vec2(0, 0)));
    EXPECT_TRUE(square[1].equals(Vec2(100, 0)));
    EXPECT_TRUE(square[2].equals(Vec2(0, 50)));
    EXPECT_TRUE(square[3].equals(Vec2(100, 50)));
}

TEST_F(LayerColorTest, OpacityAndColourReachEveryVertex)
{
    LayerColor* layer = LayerColor::create(Color4B(255, 255, 255, 255));
    layer->setOpacity(64);
    layer->setColor(Color3B(0, 255, 0));
    for (int i = 0; i < 4; ++i) {
        const Color4F& colour = layer->getSquareColors()[i];
        // An opacity of 64 gives alpha 64 / 255, and setColor replaces white with green on every
        // corner.
        EXPECT_FLOAT_EQ(colour.a, 64.0f / 255.0f);
        EXPECT_FLOAT_EQ(colour.r, 0.0f);
        EXPECT_FLOAT_EQ(colour.g, 1.0f);
    }
}

} // namespace
