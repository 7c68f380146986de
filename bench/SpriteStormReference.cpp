/*
 * Draws the sprite storm with raw GL calls, batching quads the way the engine's renderer does, as
 * a baseline for the engine runs. runPlainGLReference builds the shader program, then sets the
 * quads' colours and a static index buffer once. Each frame it steps the workload, rewrites every
 * quad on the CPU, and uploads and draws the quads in batches of at most BATCH_QUADS. The
 * FrameMeter brackets each frame: own work ends before the first upload, submission ends before
 * the swap, and the frame ends after glFinish.
 */
#include "bench/SpriteStormReference.h"

#include "bench/SpriteStormWorkload.h"
#include "engine/rendering/GLProgram.h"
#include "engine/rendering/Renderer.h"
#include "engine/rendering/Shaders.h"
#include "engine/rendering/VertexTypes.h"

#include <GLFW/glfw3.h>

#include <cstddef>
#include <cstdio>
#include <memory>
#include <vector>

namespace storm {

namespace {

using engine::V3F_C4B_T2F;
using engine::V3F_C4B_T2F_Quad;

// Indices are GLushort, so the 4 * BATCH_QUADS vertices of one batch must stay within 65536.
constexpr int BATCH_QUADS = engine::Renderer::VBO_SIZE;

GLuint compile(GLenum type, const char* source)
{
    // The header is the first source string, ahead of the shader text; null lengths make GL read
    // each string up to its terminating zero.
    const GLchar* sources[] = { engine::GLProgram::BUILTIN_UNIFORM_HEADER, source };
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 2, sources, nullptr);
    glCompileShader(shader);
    GLint status = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    // A failed shader is deleted and 0 returned, which makeProgram treats as failure.
    if (status != GL_TRUE) {
        std::fprintf(stderr, "reference: the shader does not compile\n");
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// The engine's position-texture-colour program for world-space vertices.
GLuint makeProgram()
{
    const GLuint vertex = compile(GL_VERTEX_SHADER, engine::shaders::positionTextureColorNoMVPVert);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, engine::shaders::positionTextureColorFrag);
    if (vertex == 0 || fragment == 0) {
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Attribute locations take effect only if bound before glLinkProgram; they are the indices
    // setVertexLayout points at.
    glBindAttribLocation(program, engine::GLProgram::VERTEX_ATTRIB_POSITION, "a_position");
    glBindAttribLocation(program, engine::GLProgram::VERTEX_ATTRIB_COLOR, "a_color");
    glBindAttribLocation(program, engine::GLProgram::VERTEX_ATTRIB_TEX_COORD, "a_texCoord");
    glLinkProgram(program);
    // Attached shaders are only flagged for deletion here and go with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint status = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &status);
    if (status != GL_TRUE) {
        std::fprintf(stderr, "reference: the program does not link\n");
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// The quad of a sprite whose top-left corner is (x, y) from the window's
// top-left, y down, in the y-up points the projection takes.
void writeQuad(V3F_C4B_T2F_Quad& quad, float x, float y)
{
    // Example: 16 / 64 = 0.25, so each sprite shows the texture's top-left quarter, with t = 0 at
    // its first row.
    constexpr float texEdge = SPRITE_SIZE / TEXTURE_SIZE;
    // Example: y = 0 gives top = 640 and bottom = 624, the window's top 16 points.
    const float top = HEIGHT - y;
    const float bottom = top - SPRITE_SIZE;
    const float right = x + SPRITE_SIZE;
    quad.tl.vertices = { x, top, 0.0f };
    quad.bl.vertices = { x, bottom, 0.0f };
    quad.tr.vertices = { right, top, 0.0f };
    quad.br.vertices = { right, bottom, 0.0f };
    quad.tl.texCoords = { 0.0f, 0.0f };
    quad.bl.texCoords = { 0.0f, texEdge };
    quad.tr.texCoords = { texEdge, 0.0f };
    quad.br.texCoords = { texEdge, texEdge };
}

void setVertexLayout()
{
    // All three attributes are interleaved in the buffer bound to GL_ARRAY_BUFFER, so this runs
    // after that buffer is bound, and their offsets are relative to it.
    constexpr auto stride = static_cast<GLsizei>(sizeof(V3F_C4B_T2F));
    for (GLuint attribute : { 0u, 1u, 2u }) {
        glEnableVertexAttribArray(attribute);
    }
    glVertexAttribPointer(engine::GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, stride,
        reinterpret_cast<const GLvoid*>(offsetof(V3F_C4B_T2F, vertices)));
    glVertexAttribPointer(engine::GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
        reinterpret_cast<const GLvoid*>(offsetof(V3F_C4B_T2F, colors)));
    glVertexAttribPointer(engine::GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride,
        reinterpret_cast<const GLvoid*>(offsetof(V3F_C4B_T2F, texCoords)));
}

} // namespace

bool runPlainGLReference(const ReferenceRun& run)
{
    const GLuint program = makeProgram();
    if (program == 0) {
        return false;
    }
    Workload workload(run.n);
    const auto n = static_cast<std::size_t>(run.n);
    // Colours are set once to opaque white; writeQuad rewrites only positions and texture
    // coordinates.
    std::vector<V3F_C4B_T2F_Quad> quads(n);
    for (V3F_C4B_T2F_Quad& quad : quads) {
        for (V3F_C4B_T2F* vertex : { &quad.tl, &quad.bl, &quad.tr, &quad.br }) {
            vertex->colors = { 255, 255, 255, 255 };
        }
    }
    // Example: quad 1 gets 4, 5, 6, 7, 6, 5, that is triangles tl-bl-tr and br-tr-bl. Each batch
    // uploads from offset 0, so this one index buffer serves every batch.
    std::vector<GLushort> indices(static_cast<std::size_t>(BATCH_QUADS) * 6);
    for (std::size_t i = 0; i < static_cast<std::size_t>(BATCH_QUADS); ++i) {
        const auto first = static_cast<GLushort>(i * 4);
        const GLushort quadIndices[6] = { first, static_cast<GLushort>(first + 1),
            static_cast<GLushort>(first + 2), static_cast<GLushort>(first + 3), static_cast<GLushort>(first + 2),
            static_cast<GLushort>(first + 1) };
        std::copy(quadIndices, quadIndices + 6, &indices[i * 6]);
    }
    std::vector<unsigned char> readBack(static_cast<std::size_t>(WIDTH * HEIGHT * 4));

    GLuint buffers[2] = { 0, 0 };
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    // Room for one batch, with no data yet; each batch overwrites it from the start.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(V3F_C4B_T2F_Quad) * BATCH_QUADS), nullptr,
        GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
        indices.data(), GL_STATIC_DRAW);

    glUseProgram(program);
    // The projection is column-major, so it is passed untransposed.
    glUniformMatrix4fv(glGetUniformLocation(program, "EN_PMatrix"), 1, GL_FALSE, run.projection);
    glUniform1i(glGetUniformLocation(program, "EN_Texture0"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, run.texture);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    setVertexLayout();
    glClearColor(CLEAR_RGB[0] / 255.0f, CLEAR_RGB[1] / 255.0f, CLEAR_RGB[2] / 255.0f, 1.0f);

    FrameMeter meter(run.measuredFrames);
    unsigned long long allocations = 0;
    int drawCalls = 0;
    const int frames = run.warmUpFrames + run.measuredFrames;
    // Frames count from 1, so with the defaults CHECKED_FRAME (330) is the last of 30 warm-up and
    // 300 measured frames.
    for (int frame = 1; frame <= frames; ++frame) {
        const bool measured = frame > run.warmUpFrames;
        const unsigned long long allocationsBefore = run.allocations();
        meter.beginFrame(measured);
        // This glClear is the program's wrapper, which reports the driver's time to the active
        // meter so it is left out of the own work.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (std::size_t i = 0; i < n; ++i) {
            workload.step(i);
            writeQuad(quads[i], workload.x[i], workload.y[i]);
        }
        // The reference ends its own work here itself, just before the first upload.
        meter.markOwnWorkEnd();
        drawCalls = 0;
        // A partial last batch uploads and draws only its count quads; n = 0 draws nothing and
        // leaves drawCalls at 0.
        for (std::size_t start = 0; start < n; start += BATCH_QUADS) {
            const std::size_t count = std::min(n - start, static_cast<std::size_t>(BATCH_QUADS));
            glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(sizeof(V3F_C4B_T2F_Quad) * count),
                &quads[start]);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_SHORT, nullptr);
            ++drawCalls;
        }
        // Read before the swap, so the frame just drawn is the one checked.
        if (frame == CHECKED_FRAME) {
            printFrameCheck("gl reference", readBack);
        }
        meter.markSubmitEnd();
        glfwSwapBuffers(run.window);
        // Waiting for the GPU puts the driver's drawing inside the frame's total time.
        glFinish();
        meter.endFrame();
        if (measured) {
            allocations += run.allocations() - allocationsBefore;
        }
    }
    // drawCalls is the last frame's count; max(1, ...) keeps zero measured frames from dividing by
    // zero.
    meter.print("reference gl", run.n, drawCalls,
        static_cast<double>(allocations) / std::max(1, run.measuredFrames));

    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glDeleteBuffers(2, buffers);
    glUseProgram(0);
    glDeleteProgram(program);
    return true;
}

} // namespace storm
