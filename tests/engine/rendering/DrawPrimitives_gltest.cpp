/*
 * Renders through DrawPrimitives on the GL context of the DrawingTest fixture and reads pixels
 * back. The tests cover filling the whole viewport, looking up the colour program again after
 * DrawPrimitives::free and a rebuilt program cache, and the director's purge releasing that
 * program.
 */
#include "engine/rendering/DrawPrimitives.h"

#include "engine/rendering/GLProgram.h"
#include "engine/rendering/GLProgramCache.h"
#include "engine/rendering/GLStateCache.h"
#include "tests/engine/scenegraph/DrawingTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;
using tvtest::near;
using tvtest::pixelAt;
using tvtest::Rgba;

class DrawPrimitivesTest : public tvtest::DrawingTest {
protected:
    // Fills (-1, -1)..(1, 1) with both matrix stacks at identity.
    void fillViewport(const Color4F& color)
    {
        // Each push is matched by a pop in reverse order, so the matrices set up by other code are
        // restored after the draw.
        _director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
        _director->loadIdentityMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
        _director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
        _director->loadIdentityMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
        DrawPrimitives::drawSolidRect(Vec2(-1.0f, -1.0f), Vec2(1.0f, 1.0f), color);
        _director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
        _director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    }
};

TEST_F(DrawPrimitivesTest, UnitRectangleWithIdentityMatricesCoversTheViewport)
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // The source colour replaces the destination, so each pixel read back equals the drawn colour
    // whatever was cleared before.
    GL::blendFunc(GL_ONE, GL_ZERO);
    const int batches = _renderer->getDrawnBatches();
    fillViewport(Color4F(0.0f, 1.0f, 0.0f, 1.0f));
    // Three corners and the centre of the 960 x 640 read-back.
    for (const auto& [x, y] : { std::pair { 0, 0 }, std::pair { 959, 639 }, std::pair { 0, 639 }, std::pair { 480, 320 } }) {
        EXPECT_TRUE(near(pixelAt(x, y), Rgba { 0, 255, 0, 255 })) << x << "," << y;
    }
    // The whole rectangle is drawn in exactly one batch.
    EXPECT_EQ(_renderer->getDrawnBatches(), batches + 1);
}

TEST_F(DrawPrimitivesTest, AfterFreeTheProgramIsLookedUpAgain)
{
    GL::blendFunc(GL_ONE, GL_ZERO);
    fillViewport(Color4F::WHITE);
    // The cache is rebuilt: the program held before is gone from it.
    DrawPrimitives::free();
    GLProgramCache::destroyInstance();
    // The state cache still remembers the old program id; invalidating it makes the next draw bind
    // the program again.
    GL::invalidateStateCache();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    fillViewport(Color4F(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_TRUE(near(pixelAt(480, 320), Rgba { 0, 0, 255, 255 }));
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    GLProgram* fresh = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_U_COLOR);
    ASSERT_NE(fresh, nullptr);
    // The bound program must be the one from the new cache, not the stale id.
    EXPECT_EQ(static_cast<GLuint>(current), fresh->getProgram());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(DrawPrimitivesTest, TheDirectorsPurgeLetsGoOfTheProgram)
{
    fillViewport(Color4F::WHITE);
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_U_COLOR);
    ASSERT_NE(program, nullptr);
    // The extra retain keeps the program alive across the purge so its reference count can still
    // be read.
    program->retain();
    tvtest::purgeDirector();
    EXPECT_EQ(program->getReferenceCount(), 1u) << "only this test still holds the program";
    // Drops the test's own reference.
    program->release();
}

} // namespace
