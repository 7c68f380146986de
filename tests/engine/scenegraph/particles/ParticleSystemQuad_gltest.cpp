/*
 * Checks how a quad particle system turns particles into vertex data and draw work. It covers
 * corner positions and rotation, the conversion of colours to bytes, texture coordinates taken
 * from a texture rectangle, and resizing the pool. It also covers drawing with no texture, with
 * many particles, and from property lists with embedded or unusable images. QuadProbe exposes the
 * protected quad builder, so a test can write one particle into quad 0 and read it back. Systems
 * made through the fixture are kept in a list and released at tear-down, including those that
 * failed to initialise.
 */
#include "engine/scenegraph/particles/ParticleSystemQuad.h"

#include "engine/rendering/Texture2D.h"
#include "tests/engine/scenegraph/DrawingTestSupport.h"
#include "tests/engine/scenegraph/particles/ParticleSystemTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Color4B;
using engine::Color4F;
using engine::Particle;
using engine::ParticleSystemQuad;
using engine::Rect;
using engine::V3F_C4B_T2F_Quad;
using engine::ValueMap;
using engine::Vec2;
using tvtest::particleDefinition;

namespace {

// A quad system whose quad builder can be called directly.
class QuadProbe : public ParticleSystemQuad {
public:
    QuadProbe() = default;
    using ParticleSystemQuad::updateQuadWithParticle;
};

class ParticleSystemQuadTest : public tvtest::DrawingTest {
protected:
    void TearDown() override
    {
        for (QuadProbe* system : _systems) {
            system->release();
        }
        _systems.clear();
        DrawingTest::TearDown();
    }

    // Null when initialisation fails.
    QuadProbe* make(const ValueMap& definition)
    {
        auto* system = new QuadProbe();
        // The system joins the list before initialisation, so a system that fails to initialise is
        // still released at tear-down.
        _systems.push_back(system);
        return system->initWithDictionary(definition) ? system : nullptr;
    }

    // Quad 0 after building it for the particle.
    const V3F_C4B_T2F_Quad& build(QuadProbe* system, Particle particle, const Vec2& at)
    {
        system->updateQuadWithParticle(particle, at);
        // The returned reference points into the system's quad storage, so the next build
        // overwrites what it refers to.
        return system->getQuads()[0];
    }

private:
    std::vector<QuadProbe*> _systems;
};

void expectCorner(const engine::V3F_C4B_T2F& vertex, float x, float y, const char* name)
{
    EXPECT_NEAR(vertex.vertices.x, x, 1e-4f) << name;
    EXPECT_NEAR(vertex.vertices.y, y, 1e-4f) << name;
}

TEST_F(ParticleSystemQuadTest, CornersSurroundTheParticleAndTurnClockwise)
{
    QuadProbe* system = make(particleDefinition());
    Particle particle;
    particle.size = 10.0f;

    // Size 10 puts each corner 5 from (100, 50). These checks must run before the next build,
    // which rewrites the same quad 0.
    const V3F_C4B_T2F_Quad& straight = build(system, particle, Vec2(100.0f, 50.0f));
    expectCorner(straight.bl, 95.0f, 45.0f, "bl");
    expectCorner(straight.br, 105.0f, 45.0f, "br");
    expectCorner(straight.tl, 95.0f, 55.0f, "tl");
    expectCorner(straight.tr, 105.0f, 55.0f, "tr");

    // A quarter turn clockwise: each corner moves to its clockwise neighbour's place.
    particle.rotation = 90.0f;
    const V3F_C4B_T2F_Quad& turned = build(system, particle, Vec2(100.0f, 50.0f));
    // Bottom-left lands where top-left was, at (95, 55), and the other corners move the same way
    // round the quad.
    expectCorner(turned.bl, 95.0f, 55.0f, "bl");
    expectCorner(turned.br, 95.0f, 45.0f, "br");
    expectCorner(turned.tl, 105.0f, 55.0f, "tl");
    expectCorner(turned.tr, 105.0f, 45.0f, "tr");
}

TEST_F(ParticleSystemQuadTest, ColoursAreClampedBeforeTheyBecomeBytes)
{
    struct Case {
        Color4F color;
        bool opacityModifiesRGB;
        Color4B expected;
    };
    // With opacity scaling on, RGB is multiplied by alpha first: 0.5 × 255 = 127.5 becomes 127,
    // and 0.25 × 255 = 63.75 becomes 63.
    const Case cases[] = {
        { Color4F(1.0f, 0.5f, 0.0f, 0.5f), true, Color4B(127, 63, 0, 127) },
        { Color4F(1.0f, 0.5f, 0.0f, 0.5f), false, Color4B(255, 127, 0, 127) },
        // Past the ends a channel saturates instead of wrapping to 50 or 231.
        { Color4F(1.2f, -0.1f, 0.5f, 1.01f), false, Color4B(255, 0, 127, 255) },
        { Color4F(1.2f, 0.5f, -0.1f, 1.3f), true, Color4B(255, 127, 0, 255) },
    };
    // The last case shows that alpha is clamped to 1 before it scales RGB; otherwise green would
    // be 0.5 × 1.3 × 255 ≈ 165.
    QuadProbe* system = make(particleDefinition());
    for (const Case& c : cases) {
        system->setOpacityModifyRGB(c.opacityModifiesRGB);
        Particle particle;
        particle.color = c.color;
        const Color4B got = build(system, particle, Vec2::ZERO).tr.colors;
        EXPECT_EQ(got.r, c.expected.r);
        EXPECT_EQ(got.g, c.expected.g);
        EXPECT_EQ(got.b, c.expected.b);
        EXPECT_EQ(got.a, c.expected.a);
    }
}

TEST_F(ParticleSystemQuadTest, TextureRectBecomesCoordinatesOfEveryQuad)
{
    QuadProbe* system = make(particleDefinition(3));
    engine::Texture2D* texture = tvtest::makeQuadrantTexture(64, 64);
    // The rect (16, 0, 16, 32) on a 64 × 64 texture gives u from 16/64 = 0.25 to 32/64 = 0.5. The
    // rect's top edge at y = 0 becomes v 0, and its bottom edge at y = 32 becomes v 0.5.
    system->setTextureWithRect(texture, Rect(16.0f, 0.0f, 16.0f, 32.0f));
    // All three quads in the pool get the same coordinates.
    for (int i = 0; i < 3; ++i) {
        const V3F_C4B_T2F_Quad& quad = system->getQuads()[i];
        EXPECT_FLOAT_EQ(quad.bl.texCoords.u, 0.25f);
        EXPECT_FLOAT_EQ(quad.br.texCoords.u, 0.5f);
        EXPECT_FLOAT_EQ(quad.bl.texCoords.v, 0.5f);
        EXPECT_FLOAT_EQ(quad.br.texCoords.v, 0.5f);
        EXPECT_FLOAT_EQ(quad.tl.texCoords.v, 0.0f);
        EXPECT_FLOAT_EQ(quad.tr.texCoords.v, 0.0f);
        EXPECT_FLOAT_EQ(quad.tr.texCoords.u, 0.5f);
    }
    EXPECT_EQ(system->getTexture(), texture);
    texture->release();
}

TEST_F(ParticleSystemQuadTest, SetTotalParticlesRestartsAndGrowsOnlyWhenNeeded)
{
    // 10 particles over 1 s of life gives an emission rate of 10 per second.
    QuadProbe* system = make(particleDefinition(10, 1.0f));
    engine::Texture2D* texture = tvtest::makeQuadrantTexture(8, 8);
    system->setTexture(texture);
    for (int i = 0; i < 5; ++i) {
        system->update(0.1f);
    }
    ASSERT_GT(system->getParticleCount(), 0u);

    // Shrinking keeps the existing allocation of 10 and only lowers the limit.
    system->setTotalParticles(4);
    EXPECT_EQ(system->getTotalParticles(), 4);
    EXPECT_EQ(system->getAllocatedParticles(), 10);
    // The restart takes effect at the next update, which clears the live particles.
    system->update(0.0f);
    EXPECT_EQ(system->getParticleCount(), 0u) << "a smaller pool restarts the system";

    system->setTotalParticles(40);
    EXPECT_EQ(system->getAllocatedParticles(), 40);
    EXPECT_FLOAT_EQ(system->getQuads()[39].tr.texCoords.u, 1.0f) << "new quads get the texture's coordinates";
    // The rate is not recomputed as 40 / 1 s.
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 10.0f) << "the emission rate stays";
    texture->release();
}

TEST_F(ParticleSystemQuadTest, ASystemWithoutTextureDrawsNothingAndSaysSoOnce)
{
    ValueMap definition = particleDefinition(10, 1.0f);
    // A texture file that cannot be found still lets initialisation succeed, leaving the system
    // with no texture.
    definition["textureFileName"] = "particles/no_such_texture.png";
    QuadProbe* system = make(definition);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getTexture(), nullptr);
    _scene->addChild(system);

    tvtest::LogCapture log;
    for (int i = 0; i < 30; ++i) {
        frame();
    }
    EXPECT_GT(system->getParticleIndex(), 0) << "it still simulates";
    EXPECT_EQ(log.count("has no texture"), 1);
    EXPECT_EQ(submit(), 0u);
    _renderer->clean();
}

TEST_F(ParticleSystemQuadTest, OneQuadCommandPerSystemWhateverItsParticles)
{
    // 200 particles over 0.5 s of life emits 400 per second.
    QuadProbe* system = make(particleDefinition(200, 0.5f));
    engine::Texture2D* texture = tvtest::makeQuadrantTexture(8, 8);
    system->setTexture(texture);
    _scene->addChild(system);
    EXPECT_EQ(submit(), 0u) << "no live particles, no command";
    _renderer->clean();

    for (int i = 0; i < 10; ++i) {
        frame();
    }
    ASSERT_GT(system->getParticleIndex(), 20);
    // More than 20 live particles still give a single command.
    EXPECT_EQ(submit(), 1u);
    _renderer->clean();
    texture->release();
}

TEST_F(ParticleSystemQuadTest, PlistlibListWithEmbeddedImageDrawsItsParticles)
{
    ParticleSystemQuad* system
        = ParticleSystemQuad::create(tvtest::particleFixture("plistlib_gravity_embedded.plist"));
    ASSERT_NE(system, nullptr);
    ASSERT_NE(system->getTexture(), nullptr) << "the missing file falls back to textureImageData";
    EXPECT_EQ(system->getTexture()->getPixelsWide(), 4);
    EXPECT_EQ(system->getConfigName(), "plistlib_smoke");
    EXPECT_EQ(system->getTotalParticles(), 20);
    _scene->addChild(system);

    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    for (int i = 0; i < 20; ++i) {
        frame();
    }
    ASSERT_GT(system->getParticleCount(), 0u);
    // Still particles of size 32 at the emitter (480, 320), opaque red.
    EXPECT_TRUE(tvtest::near(tvtest::pixelAt(480, 320), tvtest::Rgba { 255, 0, 0, 255 }));
    // A particle of size 32 reaches 16 px on each side of the emitter, so a point 40 px to the
    // right shows only the background.
    EXPECT_TRUE(tvtest::near(tvtest::pixelAt(480 + 40, 320), tvtest::Rgba { 0, 0, 0, 255 }));
}

TEST_F(ParticleSystemQuadTest, UnusableEmbeddedImageFailsTheInitialisation)
{
    // No Base64 at all; Base64 of plain text; Base64 of a zlib stream of text.
    for (const char* data : { "@@@@", "aGVsbG8gd29ybGQ=", "eJzLyy9RSMxTyMxNTE9VSASyc3IAQ48Gsg==" }) {
        ValueMap definition = particleDefinition();
        definition["textureImageData"] = data;
        tvtest::LogCapture log;
        // Each string makes initialisation fail, and each is logged once under the key's name.
        EXPECT_EQ(make(definition), nullptr) << data;
        EXPECT_EQ(log.count("textureImageData"), 1) << data;
    }
}

TEST_F(ParticleSystemQuadTest, AnUnreadableListGivesAnEmptySystemThatDrawsNothing)
{
    tvtest::LogCapture log;
    // A list that cannot be read still yields a system, with an empty pool.
    ParticleSystemQuad* system = ParticleSystemQuad::create("particles/no_such_list.plist");
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(log.count("ParticleSystem: cannot read particle file"), 1);
    EXPECT_EQ(system->getTotalParticles(), 0);
    _scene->addChild(system);
    frame();
    // An empty pool emits nothing, even after a frame.
    EXPECT_EQ(system->getParticleIndex(), 0);
    EXPECT_EQ(submit(), 0u);
    _renderer->clean();
}

} // namespace
