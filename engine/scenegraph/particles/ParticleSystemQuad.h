#pragma once

#include "engine/foundation/math/Rect.h"
#include "engine/rendering/QuadCommand.h"
#include "engine/rendering/VertexTypes.h"
#include "engine/scenegraph/particles/ParticleSystem.h"

#include <string>
#include <vector>

namespace engine {

// A particle system drawn as one textured, coloured quad per live particle,
// all submitted as one quad command per frame. The quads mirror the pool and
// are rebuilt in place in every update, so steady frames allocate nothing; the
// renderer copies them into its own batch, so the system keeps no GL buffers.
//
// A system without a texture simulates but draws nothing (logged once).
// Positions and sizes are in points. Main thread only.
class ParticleSystemQuad : public ParticleSystem {
public:
    // An autoreleased system from the particle property list, or null when it
    // cannot be initialised (bad "emitterType", unusable embedded image). A
    // file that cannot be read gives an empty system that draws nothing.
    static ParticleSystemQuad* create(const std::string& plistFile);

    ~ParticleSystemQuad() override;

    // "<ParticleSystemQuad | Tag = %d, Total Particles = %d>".
    std::string getDescription() const override;

    // Submits the quads of the particles built in the last update; nothing
    // without particles or without a texture.
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

    // Uses the rect (points) of the texture for every particle; the texture is
    // set when the system has none or a texture of another GL name.
    void setTextureWithRect(Texture2D* texture, const Rect& rect);
    // The whole texture.
    void setTexture(Texture2D* texture) override;
    // Texture coordinates of the rect (points) for every quad of the pool.
    void initTexCoordsWithRect(const Rect& rect);
    // The whole texture's coordinates again, when there is a texture.
    void updateTexCoords();

    // Grows the pool and quads when needed (keeping the texture coordinates),
    // then restarts the system. The emission rate stays.
    void setTotalParticles(int totalParticles) override;
    bool initWithTotalParticles(int numberOfParticles) override;

    // The quads of the pool; the first getParticleIndex() are drawn.
    const V3F_C4B_T2F_Quad* getQuads() const { return _quads.data(); }

protected:
    ParticleSystemQuad() = default;

    // Colour (clamped to 0..1, premultiplied with opacity-modify-RGB) and the
    // four corners of the particle's quad, turned by its rotation.
    void updateQuadWithParticle(Particle& particle, const Vec2& newPosition) override;

private:
    std::vector<V3F_C4B_T2F_Quad> _quads;
    QuadCommand _quadCommand;
    bool _missingTextureLogged = false;
};

} // namespace engine
