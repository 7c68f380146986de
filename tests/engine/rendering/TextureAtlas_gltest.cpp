/*
 * Checks TextureAtlas, a fixed-capacity array of quads drawn with one texture, in a live GL
 * context. The fixture builds a 1x1 white texture and an atlas of 8 slots, then releases both.
 * quadAt places a unit quad whose bottom-left x is the given value, and xOf reads that x back to
 * show which quad sits in a slot. The cases cover retention and the initial state, in-order
 * editing, refused indices, capacity changes and how drawing counts batches, vertices and buffer
 * uploads, the last two measured through the renderer and GLCallSpy.
 */
#include "engine/rendering/TextureAtlas.h"

#include "engine/director/Director.h"
#include "engine/rendering/Renderer.h"
#include "engine/rendering/Texture2D.h"
#include "tests/engine/rendering/GLCallSpy.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

// Only the four corner positions are set; colour and texture coordinates keep whatever
// V3F_C4B_T2F_Quad's default gives.
V3F_C4B_T2F_Quad quadAt(float x)
{
    V3F_C4B_T2F_Quad quad;
    quad.tl.vertices = Vec3(x, 1.0f, 0.0f);
    quad.bl.vertices = Vec3(x, 0.0f, 0.0f);
    quad.tr.vertices = Vec3(x + 1.0f, 1.0f, 0.0f);
    quad.br.vertices = Vec3(x + 1.0f, 0.0f, 0.0f);
    return quad;
}

// The bottom-left x works as a tag, because each test builds its quads with a distinct x.
float xOf(const TextureAtlas* atlas, int index)
{
    return const_cast<TextureAtlas*>(atlas)->getQuads()[index].bl.vertices.x;
}

class TextureAtlasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const unsigned char pixel[4] = { 255, 255, 255, 255 };
        _texture = new Texture2D();
        ASSERT_TRUE(_texture->initWithData(pixel, 4, Texture2D::PixelFormat::RGBA8888, 1, 1, Size(1, 1)));
        _atlas = new TextureAtlas();
        ASSERT_TRUE(_atlas->initWithTexture(_texture, 8));
    }
    void TearDown() override
    {
        // The atlas is released first, dropping its reference to the texture before the fixture's
        // own reference goes.
        _atlas->release();
        _texture->release();
    }

    Texture2D* _texture = nullptr;
    TextureAtlas* _atlas = nullptr;
};

TEST_F(TextureAtlasTest, InitRetainsTheTextureAndStartsEmptyAndDirty)
{
    // One reference comes from the fixture's new and one from the atlas retaining the texture in
    // initWithTexture.
    EXPECT_EQ(_texture->getReferenceCount(), 2u);
    EXPECT_EQ(_atlas->getCapacity(), 8);
    EXPECT_EQ(_atlas->getTotalQuads(), 0);
    EXPECT_TRUE(_atlas->isDirty());
    EXPECT_EQ(_atlas->getDescription(), "<TextureAtlas | totalQuads = 0>");
}

TEST_F(TextureAtlasTest, UpdateInsertAndRemoveKeepQuadsInOrder)
{
    V3F_C4B_T2F_Quad quad = quadAt(1.0f);
    // Updating index 5 on an atlas holding 2 quads raises the total to 6 (index + 1) rather than
    // refusing.
    _atlas->updateQuad(&quad, 0);
    quad = quadAt(2.0f);
    _atlas->updateQuad(&quad, 1);
    quad = quadAt(6.0f);
    _atlas->updateQuad(&quad, 5);
    EXPECT_EQ(_atlas->getTotalQuads(), 6);
    EXPECT_FLOAT_EQ(xOf(_atlas, 3), 0.0f) << "quads 2 to 4 keep their zero contents";

    _atlas->removeAllQuads();
    for (float x : { 1.0f, 2.0f, 3.0f }) {
        quad = quadAt(x);
        // Inserting at index == total appends, so x = 1, 2, 3 land in order at slots 0 to 2.
        _atlas->insertQuad(&quad, _atlas->getTotalQuads());
    }
    quad = quadAt(9.0f);
    // Inserting at 0 shifts every existing quad up one slot, giving 9, 1, 2, 3.
    _atlas->insertQuad(&quad, 0);
    ASSERT_EQ(_atlas->getTotalQuads(), 4);
    EXPECT_FLOAT_EQ(xOf(_atlas, 0), 9.0f);
    EXPECT_FLOAT_EQ(xOf(_atlas, 1), 1.0f);
    EXPECT_FLOAT_EQ(xOf(_atlas, 3), 3.0f);

    // Removing the last quad shifts nothing; removing index 0 then moves 1 and 2 down.
    _atlas->removeQuadAtIndex(3);
    EXPECT_EQ(_atlas->getTotalQuads(), 3);
    EXPECT_FLOAT_EQ(xOf(_atlas, 2), 2.0f);
    _atlas->removeQuadAtIndex(0);
    EXPECT_FLOAT_EQ(xOf(_atlas, 0), 1.0f);
}

TEST_F(TextureAtlasTest, OutOfRangeIndicesAreRefused)
{
    V3F_C4B_T2F_Quad quad = quadAt(1.0f);
    ::testing::internal::CaptureStdout();
    // Index 8 equals the capacity, one past the last slot.
    _atlas->updateQuad(&quad, 8);
    // On an empty atlas only index 0 is a valid insert position, so 1 is refused, as is removing
    // from it.
    _atlas->insertQuad(&quad, 1);
    _atlas->removeQuadAtIndex(0);
    // Asking for 9 more quads on an 8-slot atlas leaves the total at 8, the capacity, not 9.
    _atlas->increaseTotalQuadsWith(9);
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("TextureAtlas"), std::string::npos);
    EXPECT_EQ(_atlas->getTotalQuads(), 8) << "the total stays within the capacity";

    auto* tooLarge = new TextureAtlas();
    ::testing::internal::CaptureStdout();
    // A capacity above MAX_CAPACITY fails init; stdout is captured only to keep the error message
    // out of the test output.
    EXPECT_FALSE(tooLarge->initWithTexture(_texture, TextureAtlas::MAX_CAPACITY + 1));
    ::testing::internal::GetCapturedStdout();
    tooLarge->release();
}

TEST_F(TextureAtlasTest, ResizeCutsTheTotalAndSkipsAnUnchangedCapacity)
{
    _atlas->increaseTotalQuadsWith(6);
    {
        tvtest::GLCallSpy spy;
        // Resizing to the current capacity returns true and issues no glBufferData call.
        EXPECT_TRUE(_atlas->resizeCapacity(8));
        EXPECT_EQ(spy.bufferData, 0);
    }
    // Shrinking below the quad count cuts the total from 6 to the new capacity, 4.
    EXPECT_TRUE(_atlas->resizeCapacity(4));
    EXPECT_EQ(_atlas->getCapacity(), 4);
    EXPECT_EQ(_atlas->getTotalQuads(), 4);

    EXPECT_TRUE(_atlas->resizeCapacity(16));
    EXPECT_EQ(_atlas->getTotalQuads(), 4);
    // Growing keeps the total at 4 and the new slots read as zero, and updating slot 15 lifts the
    // total to 16.
    EXPECT_FLOAT_EQ(xOf(_atlas, 15), 0.0f);
    V3F_C4B_T2F_Quad quad = quadAt(5.0f);
    _atlas->updateQuad(&quad, 15);
    EXPECT_EQ(_atlas->getTotalQuads(), 16);
}

TEST_F(TextureAtlasTest, DrawingCountsOneBatchAndUploadsOnlyWhenDirty)
{
    Renderer* renderer = Director::getInstance()->getRenderer();
    {
        tvtest::GLCallSpy spy;
        const int batches = renderer->getDrawnBatches();
        // With no quads, drawQuads returns before any buffer upload and does not count a batch.
        _atlas->drawQuads();
        EXPECT_EQ(spy.bufferSubData, 0) << "an empty atlas makes no GL call";
        EXPECT_EQ(renderer->getDrawnBatches(), batches);
    }
    V3F_C4B_T2F_Quad quad = quadAt(1.0f);
    _atlas->updateQuad(&quad, 0);
    _atlas->updateQuad(&quad, 1);
    tvtest::GLCallSpy spy;
    const int batches = renderer->getDrawnBatches();
    const int vertices = renderer->getDrawnVertices();
    // The first draw uploads the dirty quads and clears the flag, so the second draw makes no
    // further glBufferSubData call.
    _atlas->drawQuads();
    _atlas->drawQuads();
    EXPECT_EQ(spy.bufferSubData, 1);
    EXPECT_FALSE(_atlas->isDirty());
    EXPECT_EQ(renderer->getDrawnBatches(), batches + 2);
    // Each draw counts 6 vertices per quad, two triangles: 2 draws x 2 quads x 6 = 24.
    EXPECT_EQ(renderer->getDrawnVertices(), vertices + 24);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
