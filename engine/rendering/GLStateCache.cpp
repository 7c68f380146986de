/*
 * Keeps, for the one GL context, the last program, per-unit 2D texture bindings, active texture
 * unit, blend pair, enabled attribute set and vertex array sent to GL, so that each setter can
 * skip a GL call that would change nothing. UNKNOWN marks an entry whose GL value is not known, so
 * the next request for it reaches GL. The delete functions and invalidateStateCache write UNKNOWN
 * wherever GL's real state may have moved away from the cache. bindTexture2DN goes through
 * activeTexture, and enableVertexAttribs asks bindVAO for array 0 before it touches any attribute.
 */
#include "engine/rendering/GLStateCache.h"

#include "engine/foundation/Configuration.h"
#include "engine/director/Director.h"
#include "engine/foundation/Log.h"

#include <algorithm>
#include <iterator>

namespace engine {
namespace GL {

namespace {

// A value no GL name or enum takes, so the next request always reaches GL.
constexpr GLuint UNKNOWN = 0xFFFFFFFFu;
constexpr int MAX_ATTRIBS = 16;

struct StateCache {
    // An array member cannot be given a default member initializer of UNKNOWN for every element,
    // so the constructor fills it. Assigning StateCache {} in invalidateStateCache runs this
    // again.
    StateCache() { std::fill(std::begin(boundTextures), std::end(boundTextures), UNKNOWN); }

    GLuint currentProgram = UNKNOWN;
    GLuint boundTextures[MAX_TEXTURE_UNITS];
    GLenum activeTextureUnit = UNKNOWN;
    GLenum blendSource = UNKNOWN;
    GLenum blendDestination = UNKNOWN;
    // Bit n set means attribute index n was last sent as enabled. It starts at 0, which matches
    // GL's default of every attribute disabled.
    uint32_t enabledAttribs = 0;
    // Starts at 0, not UNKNOWN, so a first bindVAO(0) sends nothing to GL.
    GLuint boundVAO = 0;
    GLuint projectionMarker = UNKNOWN;
};

// A function-local static, built on first use.
StateCache& cache()
{
    static StateCache state;
    return state;
}

} // namespace

void useProgram(GLuint program)
{
    if (program != cache().currentProgram) {
        cache().currentProgram = program;
        glUseProgram(program);
    }
}

void deleteProgram(GLuint program)
{
    // GL can hand out a deleted program's name again, so the cache must not keep matching it.
    // Otherwise a later useProgram with the reused name would be skipped.
    if (program == cache().currentProgram) {
        cache().currentProgram = UNKNOWN;
    }
    glDeleteProgram(program);
}

void activeTexture(GLenum unit)
{
    if (unit != cache().activeTextureUnit) {
        cache().activeTextureUnit = unit;
        glActiveTexture(unit);
    }
}

void bindTexture2DN(GLuint unit, GLuint name)
{
    if (unit >= static_cast<GLuint>(MAX_TEXTURE_UNITS)) {
        logMessage("GL::bindTexture2DN: texture unit %u is outside 0..%d", unit, MAX_TEXTURE_UNITS - 1);
        return;
    }
    // The unit is activated only when the binding changes. After a skipped bind, the active unit
    // may still be a different one.
    if (cache().boundTextures[unit] != name) {
        cache().boundTextures[unit] = name;
        activeTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, name);
    }
}

void bindTexture2D(GLuint name)
{
    bindTexture2DN(0, name);
}

void deleteTexture(GLuint name)
{
    // A texture can be bound on several units, so every matching unit is cleared, not only the
    // first.
    for (GLuint& bound : cache().boundTextures) {
        if (bound == name) {
            bound = UNKNOWN;
        }
    }
    glDeleteTextures(1, &name);
}

void blendFunc(GLenum source, GLenum destination)
{
    if (source != cache().blendSource || destination != cache().blendDestination) {
        cache().blendSource = source;
        cache().blendDestination = destination;
        setBlending(source, destination);
    }
}

void setBlending(GLenum source, GLenum destination)
{
    if (source == GL_ONE && destination == GL_ZERO) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(source, destination);
    }
}

void enableVertexAttribs(uint32_t flags)
{
    bindVAO(0);
    // Only indices whose bit differs are sent. For example, cached 0b011 and flags 0b110 give
    // changed 0b101: index 0 is disabled, index 2 is enabled, and index 1 is left alone.
    const uint32_t changed = flags ^ cache().enabledAttribs;
    for (int index = 0; index < MAX_ATTRIBS; ++index) {
        const uint32_t bit = 1u << index;
        if ((changed & bit) == 0) {
            continue;
        }
        if ((flags & bit) != 0) {
            glEnableVertexAttribArray(static_cast<GLuint>(index));
        } else {
            glDisableVertexAttribArray(static_cast<GLuint>(index));
        }
    }
    cache().enabledAttribs = flags;
}

void bindVAO(GLuint vaoName)
{
    if (!Configuration::getInstance()->supportsShareableVAO()) {
        return;
    }
    if (vaoName != cache().boundVAO) {
        cache().boundVAO = vaoName;
        glBindVertexArray(vaoName);
    }
}

void setProjectionMatrixDirty()
{
    cache().projectionMarker = UNKNOWN;
}

void invalidateStateCache()
{
    Director::getInstance()->resetMatrixStack();
    StateCache& state = cache();
    // The active unit survives the reset. Assigning a fresh StateCache puts every other entry back
    // to its initial value, and the saved unit is then restored.
    const GLenum keptUnit = state.activeTextureUnit;
    state = StateCache {};
    state.activeTextureUnit = keptUnit;
}

} // namespace GL
} // namespace engine
