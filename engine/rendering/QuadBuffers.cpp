/*
 * Fills and uploads the vertex and index buffers that quad batches draw from, and points the
 * vertex attributes at the interleaved vertices. fillIndices writes index data once for a quad
 * count, uploadQuadsAndIndices sends the quads and indices into a buffer pair, and
 * setVertexAttribPointers describes the vertex layout for whichever array buffer is bound when it
 * runs.
 */
#include "engine/rendering/QuadBuffers.h"

#include "engine/rendering/GLProgram.h"
#include "engine/rendering/GLStateCache.h"

namespace engine::quadbuffers {

void fillIndices(GLushort* indices, int quadCount)
{
    // For quad 2 the vertex base is 8, giving indices 8, 9, 10, 11, 10, 9.
    for (int i = 0; i < quadCount; ++i) {
        const auto first = static_cast<GLushort>(i * 4);
        // The offset is computed in size_t, not int.
        GLushort* quadIndices = indices + static_cast<size_t>(i) * INDICES_PER_QUAD;
        quadIndices[0] = first;
        quadIndices[1] = static_cast<GLushort>(first + 1);
        quadIndices[2] = static_cast<GLushort>(first + 2);
        quadIndices[3] = static_cast<GLushort>(first + 3);
        quadIndices[4] = static_cast<GLushort>(first + 2);
        quadIndices[5] = static_cast<GLushort>(first + 1);
    }
}

void uploadQuadsAndIndices(
    const GLuint buffers[2], const V3F_C4B_T2F_Quad* quads, const GLushort* indices, size_t quadCount)
{
    // The element array binding is part of VAO state, so unbinding the VAO keeps this upload from
    // changing some VAO's index buffer.
    GL::bindVAO(0);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(V3F_C4B_T2F_Quad) * quadCount), quads,
        GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(
        GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes(quadCount)), indices, GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void setVertexAttribPointers()
{
    GL::enableVertexAttribs(GL::VertexAttribFlag::POS_COLOR_TEX);
    // The stride of one whole vertex interleaves the three attributes; each pointer starts at its
    // field's offset.
    constexpr auto stride = static_cast<GLsizei>(sizeof(V3F_C4B_T2F));
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, stride,
        bufferOffset(offsetof(V3F_C4B_T2F, vertices)));
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
        bufferOffset(offsetof(V3F_C4B_T2F, colors)));
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride,
        bufferOffset(offsetof(V3F_C4B_T2F, texCoords)));
}

} // namespace engine::quadbuffers
