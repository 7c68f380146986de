/*
 * Filled shapes drawn immediately. lazyInit fetches and retains one shared colour program and its
 * u_color location. Each draw call binds that program, streams the vertices straight from client
 * memory and adds to the renderer's batch and vertex counters. free drops the program, so a later
 * call fetches it again.
 */
#include "engine/rendering/DrawPrimitives.h"

#include "engine/director/Director.h"
#include "engine/foundation/Log.h"
#include "engine/rendering/GLProgram.h"
#include "engine/rendering/GLProgramCache.h"
#include "engine/rendering/GLStateCache.h"
#include "engine/rendering/Renderer.h"

#include <GL/glew.h>

namespace engine {
namespace DrawPrimitives {

namespace {

GLProgram* s_shader = nullptr;
GLint s_colorLocation = -1;
// Set only after a successful lookup, so a missing program is searched for, and logged, on every
// drawing call.
bool s_initialized = false;

// The shared program, looked up once; null (logged) when the cache lacks it.
GLProgram* lazyInit()
{
    if (!s_initialized) {
        s_shader = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_U_COLOR);
        if (!s_shader) {
            logMessage("DrawPrimitives: program '%s' is not in the program cache; nothing is drawn",
                GLProgram::SHADER_NAME_POSITION_U_COLOR);
            return nullptr;
        }
        // Retained because the pointer is kept across frames; free releases it.
        s_shader->retain();
        s_colorLocation = s_shader->getUniformLocation("u_color");
        s_initialized = true;
    }
    return s_shader;
}

} // namespace

void drawSolidPoly(const Vec2* points, unsigned int numberOfPoints, const Color4F& color)
{
    GLProgram* shader = lazyInit();
    if (!shader || !points || numberOfPoints == 0) {
        return;
    }
    shader->use();
    shader->setUniformsForBuiltins();
    shader->setUniformLocationWith4fv(s_colorLocation, &color.r, 1);

    GL::enableVertexAttribs(GL::VertexAttribFlag::POSITION);
    // With no array buffer bound, glVertexAttribPointer reads its last argument as a client memory
    // pointer instead of an offset into a buffer.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, 0, points);
    // The fan starts at the first point: n points give n - 2 triangles, so a rectangle's 4 give 2.
    glDrawArrays(GL_TRIANGLE_FAN, 0, static_cast<GLsizei>(numberOfPoints));

    Renderer* renderer = Director::getInstance()->getRenderer();
    renderer->addDrawnBatches(1);
    renderer->addDrawnVertices(static_cast<int>(numberOfPoints));
}

void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color)
{
    // The corners go in order around the rectangle, so the fan from origin covers it with two
    // triangles.
    const Vec2 vertices[] = {
        origin,
        Vec2(destination.x, origin.y),
        destination,
        Vec2(origin.x, destination.y),
    };
    drawSolidPoly(vertices, 4, color);
}

void free()
{
    if (s_shader) {
        s_shader->release();
        s_shader = nullptr;
    }
    // Reset so the next drawing call does the full lookup again.
    s_colorLocation = -1;
    s_initialized = false;
}

} // namespace DrawPrimitives
} // namespace engine
