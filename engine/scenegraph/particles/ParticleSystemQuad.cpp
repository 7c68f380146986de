/*
 * Turns each particle the base class moves into a coloured, textured quad and draws all of them
 * with one quad command. There is one quad per pool slot. Texture coordinates are written into
 * every quad whenever the texture, its rect or the pool changes. Each update fills quads from slot
 * 0 through updateQuadWithParticle. draw then submits the first getParticleIndex() of them.
 */
#include "engine/scenegraph/particles/ParticleSystemQuad.h"

#include "engine/director/Director.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/String.h"
#include "engine/rendering/GLProgram.h"
#include "engine/rendering/GLProgramState.h"
#include "engine/rendering/Renderer.h"
#include "engine/rendering/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace engine {

namespace {

constexpr float kDegreesToRadians = 0.017453292f;

// A channel in 0..1 as a byte; clamping first keeps 1.01 from wrapping to 2
// and -0.01 to 254.
uint8_t channelByte(float value)
{
    // Truncates rather than rounds, so 0.5 gives 127 (127.5 cut down).
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f);
}

} // namespace

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plistFile)
{
    auto* system = new (std::nothrow) ParticleSystemQuad();
    if (system && system->initWithFile(plistFile)) {
        system->autorelease();
        return system;
    }
    // Also reached when allocation failed; deleting a null pointer does nothing.
    delete system;
    return nullptr;
}

ParticleSystemQuad::~ParticleSystemQuad() = default;

std::string ParticleSystemQuad::getDescription() const
{
    return StringUtils::format("<ParticleSystemQuad | Tag = %d, Total Particles = %d>", _tag, _totalParticles);
}

bool ParticleSystemQuad::initWithTotalParticles(int numberOfParticles)
{
    if (!ParticleSystem::initWithTotalParticles(numberOfParticles)) {
        return false;
    }
    // One quad per slot. assign zeroes them, so the texture coordinates are written again straight
    // after.
    _quads.assign(static_cast<std::size_t>(_totalParticles), V3F_C4B_T2F_Quad {});
    updateTexCoords();
    // The renderer moves quads to world space itself before drawing them.
    setGLProgramState(GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP));
    return true;
}

void ParticleSystemQuad::setTotalParticles(int totalParticles)
{
    // Requests are cut to 0..MAX_PARTICLES, so 20000 becomes 16384.
    const int total = clampPoolSize(totalParticles);
    // Only growth past the allocated size reallocates. For example, with 150 allocated, a request
    // for 100 just sets the count in use and keeps the existing quads and their texture
    // coordinates.
    if (total > _allocatedParticles) {
        resizePool(total);
        _quads.assign(static_cast<std::size_t>(total), V3F_C4B_T2F_Quad {});
        updateTexCoords();
    } else {
        _totalParticles = total;
    }
    // Runs in both branches, so live particles die at the next update even when nothing was
    // reallocated.
    resetSystem();
}

void ParticleSystemQuad::setTextureWithRect(Texture2D* texture, const Rect& rect)
{
    // When the new texture has the same GL name, only the coordinates change and the base-class
    // texture swap is skipped. A null texture always goes through.
    if (!_texture || !texture || texture->getName() != _texture->getName()) {
        ParticleSystem::setTexture(texture);
    }
    initTexCoordsWithRect(rect);
}

void ParticleSystemQuad::setTexture(Texture2D* texture)
{
    const Size size = texture ? texture->getContentSize() : Size::ZERO;
    setTextureWithRect(texture, Rect(0.0f, 0.0f, size.width, size.height));
}

void ParticleSystemQuad::updateTexCoords()
{
    if (_texture) {
        const Size size = _texture->getContentSize();
        initTexCoordsWithRect(Rect(0.0f, 0.0f, size.width, size.height));
    }
}

void ParticleSystemQuad::initTexCoordsWithRect(const Rect& pointRect)
{
    // The rect is in points; texture coordinates are pixel offsets divided by the texture's pixel
    // size. For example, with scale 2, a rect 32 points wide on a 128-pixel texture spans 64/128 =
    // 0.5.
    const float scale = Director::getInstance()->getContentScaleFactor();
    const Rect rect(pointRect.origin.x * scale, pointRect.origin.y * scale, pointRect.size.width * scale,
        pointRect.size.height * scale);
    float wide = pointRect.size.width;
    float high = pointRect.size.height;
    if (_texture) {
        wide = static_cast<float>(_texture->getPixelsWide());
        high = static_cast<float>(_texture->getPixelsHigh());
    }
    const float left = rect.origin.x / wide;
    const float right = left + rect.size.width / wide;
    // Texture rows run downwards: the rect's top edge has the smaller v.
    const float top = rect.origin.y / high;
    const float bottom = top + rect.size.height / high;

    for (V3F_C4B_T2F_Quad& quad : _quads) {
        quad.bl.texCoords = { left, bottom };
        quad.br.texCoords = { right, bottom };
        quad.tl.texCoords = { left, top };
        quad.tr.texCoords = { right, top };
    }
}

void ParticleSystemQuad::updateQuadWithParticle(Particle& particle, const Vec2& newPosition)
{
    // _particleIndex must be below the quad count, which matches the pool size in use.
    V3F_C4B_T2F_Quad& quad = _quads[static_cast<std::size_t>(_particleIndex)];

    const Color4F& c = particle.color;
    const float alpha = std::clamp(c.a, 0.0f, 1.0f);
    // With opacity-modify-RGB the colour is premultiplied by alpha: r = 1 and a = 0.5 give r byte
    // 127.
    const float rgbScale = _opacityModifyRGB ? alpha : 1.0f;
    const Color4B color(channelByte(c.r * rgbScale), channelByte(c.g * rgbScale), channelByte(c.b * rgbScale),
        channelByte(alpha));
    quad.bl.colors = quad.br.colors = quad.tl.colors = quad.tr.colors = color;

    const float s = particle.size * 0.5f;
    const float x = newPosition.x;
    const float y = newPosition.y;
    // An unrotated particle skips the trigonometry and gets an axis-aligned square of side size
    // around its position.
    if (particle.rotation == 0.0f) {
        quad.bl.vertices.x = x - s;
        quad.bl.vertices.y = y - s;
        quad.br.vertices.x = x + s;
        quad.br.vertices.y = y - s;
        quad.tl.vertices.x = x - s;
        quad.tl.vertices.y = y + s;
        quad.tr.vertices.x = x + s;
        quad.tr.vertices.y = y + s;
        return;
    }
    // Positive degrees turn clockwise on screen.
    const float r = -(particle.rotation * kDegreesToRadians);
    const float cr = std::cos(r);
    const float sr = std::sin(r);
    // Each corner (±s, ±s) is rotated by r and then offset by the particle's position.
    quad.bl.vertices.x = -s * cr + s * sr + x;
    quad.bl.vertices.y = -s * sr - s * cr + y;
    quad.br.vertices.x = s * cr + s * sr + x;
    quad.br.vertices.y = s * sr - s * cr + y;
    quad.tr.vertices.x = s * cr - s * sr + x;
    quad.tr.vertices.y = s * sr + s * cr + y;
    quad.tl.vertices.x = -s * cr - s * sr + x;
    quad.tl.vertices.y = -s * sr + s * cr + y;
}

void ParticleSystemQuad::draw(Renderer* renderer, const Mat4& transform, uint32_t)
{
    // Nothing was filled in the last update, so no command is queued.
    if (_particleIndex <= 0) {
        return;
    }
    if (!_texture) {
        // The flag makes the message appear once per system, not every frame.
        if (!_missingTextureLogged) {
            _missingTextureLogged = true;
            logMessage("ParticleSystemQuad: '%s' (tag %d) has no texture; its particles are not drawn",
                getPlistFile().c_str(), _tag);
        }
        return;
    }
    // Queues the first _particleIndex quads under the node's transform, in a command reused every
    // frame.
    _quadCommand.init(_globalZOrder, _texture->getName(), getGLProgramState(), _blendFunc, _quads.data(),
        _particleIndex, transform);
    renderer->addCommand(&_quadCommand);
}

} // namespace engine
