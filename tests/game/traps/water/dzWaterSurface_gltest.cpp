/*
 * Checks the water surface node with a real GL context. Built from queued draws, the node carries
 * the simulation and one bubble emitter. When its shader program is registered, it draws the water
 * in one batch from one streamed vertex buffer. The second test leaves the program unregistered
 * and checks that the water still updates but draws nothing.
 */
#include "game/traps/water/dzWaterSurface.h"

#include "engine/rendering/GLProgramCache.h"
#include "engine/scenegraph/particles/ParticleSystemQuad.h"
#include "game/app/registry/dzAssetRegistration.h"
#include "tests/game/traps/TrapTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

class WaterSurfaceTest : public tvtest::TrapTest {
protected:
    void TearDown() override
    {
        // Destroying the program cache after each test keeps a program registered by one test from
        // reaching the next, which the second test depends on.
        engine::GLProgramCache::destroyInstance();
        TrapTest::TearDown();
    }

    // The surface alone through the renderer, on a cleared window.
    void drawAlone(dzWaterSurface* surface)
    {
        // Drawing with the identity transform puts the surface in window coordinates.
        surface->draw(_renderer, engine::Mat4::IDENTITY, 0);
        render();
    }
};

TEST_F(WaterSurfaceTest, OneDrawCallPaintsTheWaterBelowTheLevelFromOneStreamedBuffer)
{
    registerShaderPrograms();
    // 30 draws for the wave sources, then the kick.
    draws.assign(30, 0);
    // Draw 959 kicks column 31, the last one inside the arena.
    draws.push_back(959);
    dzWaterSurface* surface = dzWaterSurface::create();
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->water.columns[31].speed, -40.0f);
    const auto bubbles = tvtest::childrenOf<engine::ParticleSystemQuad>(surface);
    ASSERT_EQ(bubbles.size(), 1u);
    EXPECT_EQ(bubbles[0]->getPositionX(), 480.0f);
    EXPECT_EQ(bubbles[0]->getScale(), 2.0f);

    // 100 updates take the level to its full 300.
    for (int i = 0; i < 100; ++i) {
        surface->update(tvtest::kArenaStep);
    }
    EXPECT_EQ(surface->water.level, 300.0f);
    render();
    // The pixel is read before the surface is drawn, to compare against.
    const tvtest::Rgba cleared = tvtest::pixelAt(480, 100);
    drawAlone(surface);
    EXPECT_EQ(_renderer->getDrawnBatches(), 1);
    // The 384 vertices are the 192 of the body and the 192 of the surface line.
    EXPECT_EQ(_renderer->getDrawnVertices(), 384);

    const tvtest::Rgba water = tvtest::pixelAt(480, 100);
    EXPECT_FALSE(tvtest::near(water, cleared, 20));
    EXPECT_GT(water[2], 80) << "blue";
    EXPECT_GT(water[2], water[0]);
    EXPECT_GT(water[2], water[1]);
    // y 500 lies above the level of 300.
    EXPECT_TRUE(tvtest::near(tvtest::pixelAt(480, 500), cleared, 1)) << "dry above the level";

    GLint size = 0;
    GLint usage = 0;
    glBindBuffer(GL_ARRAY_BUFFER, surface->buffer);
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_USAGE, &usage);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // 7680 bytes hold 384 vertices of 20 bytes each: two floats for position, four bytes for
    // colour and two floats for texture coordinates, as the attributes below confirm.
    EXPECT_EQ(size, 7680);
    EXPECT_EQ(usage, GL_STREAM_DRAW);
    struct Attribute {
        GLuint index;
        GLint components;
        GLint type;
        GLint normalised;
    };
    for (const Attribute& a : { Attribute { 0, 2, GL_FLOAT, GL_FALSE },
             Attribute { 1, 4, GL_UNSIGNED_BYTE, GL_TRUE }, Attribute { 2, 2, GL_FLOAT, GL_FALSE } }) {
        SCOPED_TRACE(a.index);
        GLint value = 0;
        glGetVertexAttribiv(a.index, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &value);
        // All three attributes read interleaved from the same buffer with a 20-byte stride.
        EXPECT_EQ(value, 20);
        glGetVertexAttribiv(a.index, GL_VERTEX_ATTRIB_ARRAY_SIZE, &value);
        EXPECT_EQ(value, a.components);
        glGetVertexAttribiv(a.index, GL_VERTEX_ATTRIB_ARRAY_TYPE, &value);
        EXPECT_EQ(value, a.type);
        glGetVertexAttribiv(a.index, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &value);
        EXPECT_EQ(value, a.normalised);
        glGetVertexAttribiv(a.index, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &value);
        EXPECT_EQ(static_cast<GLuint>(value), surface->buffer);
    }
}

TEST_F(WaterSurfaceTest, WithoutItsProgramTheWaterStillRisesButIsNotDrawn)
{
    tvtest::LogCapture log;
    dzWaterSurface* surface = dzWaterSurface::create();
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(log.count("no program 'dzWaterShaderLowDetail'"), 1);
    surface->update(tvtest::kArenaStep);
    // A single update still raises the level by 3.
    EXPECT_EQ(surface->water.level, 3.0f);
    render();
    // Row 1 lies under even the first level of 3, so any drawing would show there.
    const tvtest::Rgba cleared = tvtest::pixelAt(480, 1);
    drawAlone(surface);
    EXPECT_EQ(_renderer->getDrawnBatches(), 0);
    EXPECT_TRUE(tvtest::near(tvtest::pixelAt(480, 1), cleared, 1));
}

} // namespace
