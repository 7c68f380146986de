#pragma once

#include "engine/rendering/VertexTypes.h"

#include <GL/glew.h>

#include <cstddef>

// GL buffer work shared by the renderer's quad batch and the texture atlas: quads of
// V3F_C4B_T2F vertices in an array buffer, drawn as two triangles each through a
// 16-bit index buffer. Internal to the rendering library.
namespace engine::quadbuffers {

constexpr int INDICES_PER_QUAD = 6;

// A byte offset into the bound buffer, in the pointer form GL's calls take.
inline const GLvoid* bufferOffset(size_t bytes)
{
    return reinterpret_cast<const GLvoid*>(bytes);
}

// Bytes of the indices of `quadCount` quads.
inline size_t indexBytes(size_t quadCount)
{
    return sizeof(GLushort) * INDICES_PER_QUAD * quadCount;
}

// Writes the six indices of each of `quadCount` quads: its vertices 0-1-2 and 3-2-1.
// Vertex numbers wrap at 65536, so `quadCount` must stay at or below 16384.
void fillIndices(GLushort* indices, int quadCount);

// Uploads `quadCount` quads (dynamic) into buffers[0] and their indices (static) into
// buffers[1]; neither buffer is left bound.
void uploadQuadsAndIndices(
    const GLuint buffers[2], const V3F_C4B_T2F_Quad* quads, const GLushort* indices, size_t quadCount);

// Enables the position, colour and texture-coordinate attributes and points them at
// V3F_C4B_T2F vertices in the bound array buffer.
void setVertexAttribPointers();

} // namespace engine::quadbuffers
