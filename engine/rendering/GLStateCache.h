#pragma once

#include <GL/glew.h>

#include <cstdint>

namespace engine {

// Process-wide cache of a few GL states for the one GL context. Each setter
// remembers the last value it sent and skips the GL call when asked for the same
// value again. Code that changes these states with GL directly must call
// GL::invalidateStateCache afterwards. Main (GL context) thread only.
namespace GL {

// Bits of GL::enableVertexAttribs, one per attribute index.
namespace VertexAttribFlag {
constexpr uint32_t NONE = 0;
constexpr uint32_t POSITION = 1u << 0;
constexpr uint32_t COLOR = 1u << 1;
constexpr uint32_t TEX_COORD = 1u << 2;
constexpr uint32_t POS_COLOR_TEX = POSITION | COLOR | TEX_COORD;
} // namespace VertexAttribFlag

// Texture units whose bindings are cached.
constexpr int MAX_TEXTURE_UNITS = 16;

void useProgram(GLuint program);
// Forgets the cached program when it is this one, then deletes it.
void deleteProgram(GLuint program);

// unit is GL_TEXTURE0 + n.
void activeTexture(GLenum unit);
// Binds name to GL_TEXTURE_2D of unit 0 to 15, activating that unit first.
// Nothing happens when the unit already holds the name; a unit outside 0..15
// is logged and ignored.
void bindTexture2DN(GLuint unit, GLuint name);
void bindTexture2D(GLuint name);
// Every unit that holds the name forgets it, then the texture is deleted.
void deleteTexture(GLuint name);

// {GL_ONE, GL_ZERO} turns blending off; any other pair turns it on.
void blendFunc(GLenum source, GLenum destination);
// Sends the pair to GL without consulting the cache.
void setBlending(GLenum source, GLenum destination);

// Enables exactly the attribute indices whose bit is set (indices 0 to 15),
// changing only those that differ from the cached set.
void enableVertexAttribs(uint32_t flags);
// Binds the vertex array when it differs from the cached one, and only when the
// configuration reports shareable vertex-array objects (never on this platform,
// so here it does nothing).
void bindVAO(GLuint vaoName);

void setProjectionMatrixDirty();
// Resets the director's matrix stacks and forgets the cached program, textures,
// blend factors, enabled attributes and vertex array; the active unit is kept.
void invalidateStateCache();

} // namespace GL
} // namespace engine
