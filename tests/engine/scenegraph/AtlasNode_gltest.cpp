/*
 * Tests AtlasNode's grid sizing, colour handling and drawing against a live GL context.
 * OneTileNode supplies the one quad the node needs by mapping its first tile to the texture's
 * top-left quadrant. The fixture makes a 256 x 256 quadrant texture for each test and releases it
 * afterwards. The drawing checks count the commands that submit produces and read back pixels
 * after render.
 */
#include "engine/scenegraph/AtlasNode.h"

#include "engine/rendering/Texture2D.h"
#include "engine/rendering/TextureAtlas.h"
#include "tests/engine/scenegraph/DrawingTestSupport.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using namespace engine;
using tvtest::pixelAt;
using tvtest::Rgba;

// Widens the colour channels to int so that comparisons print numbers.
std::array<int, 3> rgb(const Color3B& colour)
{
    return { colour.r, colour.g, colour.b };
}

// An atlas node whose first tile is the texture's top-left quadrant.
class OneTileNode : public AtlasNode {
public:
    // A failed init deletes the node and returns null; on success the node is handed back
    // autoreleased.
    static OneTileNode* create(Texture2D* texture, int tileWidth, int tileHeight, int items)
    {
        auto* node = new OneTileNode();
        if (!node->initWithTexture(texture, tileWidth, tileHeight, items)) {
            delete node;
            return nullptr;
        }
        node->autorelease();
        return node;
    }

    // Writes quad 0 the size of one tile, with texture coordinates from 0 to 0.5 on each axis,
    // where t is 0 at the top edge, so the quad shows the top-left quarter of the texture.
    void updateAtlasValues() override
    {
        V3F_C4B_T2F_Quad quad;
        const Color4B white(255, 255, 255, 255);
        const auto w = static_cast<float>(_itemWidth);
        const auto h = static_cast<float>(_itemHeight);
        quad.bl = { Vec3(0, 0, 0), white, { 0.0f, 0.5f } };
        quad.br = { Vec3(w, 0, 0), white, { 0.5f, 0.5f } };
        quad.tl = { Vec3(0, h, 0), white, { 0.0f, 0.0f } };
        quad.tr = { Vec3(w, h, 0), white, { 0.5f, 0.0f } };
        _textureAtlas->updateQuad(&quad, 0);
    }
};

class AtlasNodeTest : public tvtest::DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        _texture = tvtest::makeQuadrantTexture(256, 256);
    }
    void TearDown() override
    {
        DrawingTest::TearDown();
        _texture->release();
    }
    Texture2D* _texture = nullptr;
};

TEST_F(AtlasNodeTest, GridAndBlendFromTheTexture)
{
    // By integer division, 256 / 16 gives 16 tiles per row and 256 / 24 gives 10 per column; the
    // atlas capacity equals the 4 items asked for.
    OneTileNode* node = OneTileNode::create(_texture, 16, 24, 4);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getItemsPerRow(), 16);
    EXPECT_EQ(node->getItemsPerColumn(), 10);
    EXPECT_EQ(node->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
    EXPECT_FALSE(node->isOpacityModifyRGB());
    EXPECT_EQ(node->getTextureAtlas()->getCapacity(), 4);

    // A tile without area gives no grid instead of a division by zero.
    OneTileNode* flat = OneTileNode::create(_texture, 0, 24, 1);
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(flat->getItemsPerRow(), 0);
}

TEST_F(AtlasNodeTest, PremultipliedColourFollowsOpacity)
{
    OneTileNode* node = OneTileNode::create(_texture, 16, 16, 1);
    node->setOpacityModifyRGB(true);
    node->setOpacity(128);
    node->setColor(Color3B(255, 255, 255));
    EXPECT_EQ(rgb(node->getColor()), (std::array<int, 3> { 255, 255, 255 }));
    // With opacity modifying RGB, getColor returns the colour as set while Node's stored colour is
    // scaled by opacity: 255 x 128 / 255 gives 128.
    EXPECT_EQ(rgb(node->Node::getColor()), (std::array<int, 3> { 128, 128, 128 }));
    node->setOpacity(255);
    EXPECT_EQ(rgb(node->Node::getColor()), (std::array<int, 3> { 255, 255, 255 }));
    node->setOpacityModifyRGB(false);
    EXPECT_EQ(rgb(node->getColor()), (std::array<int, 3> { 255, 255, 255 }));
}

TEST_F(AtlasNodeTest, DrawsItsQuadsWithOneCommand)
{
    OneTileNode* node = OneTileNode::create(_texture, 64, 64, 1);
    // Called by hand to fill quad 0 before anything is drawn.
    node->updateAtlasValues();
    node->setPosition(Vec2(300, 200));
    _scene->addChild(node);
    EXPECT_EQ(submit(), 1u);
    render();
    // The 64 x 64 tile at 300, 200 spans x 300 to 364. Pixel 310 lies on the drawn quadrant and
    // pixel 370 lies past it, on the black background.
    EXPECT_EQ(pixelAt(310, 210), (Rgba { 255, 0, 0, 255 }));
    EXPECT_EQ(pixelAt(370, 210), (Rgba { 0, 0, 0, 255 }));

    // More quads asked for than the atlas holds are cut to its capacity.
    node->setQuadsToDraw(1000);
    EXPECT_EQ(submit(), 1u);
    render();
    EXPECT_EQ(pixelAt(310, 210), (Rgba { 255, 0, 0, 255 }));
    // With zero quads to draw, no command is submitted at all.
    node->setQuadsToDraw(0);
    EXPECT_EQ(submit(), 0u);
    render();
}

} // namespace
