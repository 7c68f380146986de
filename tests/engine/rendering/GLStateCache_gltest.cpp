/*
 * Checks that the GL state cache passes a request to GL only when it changes state, and that it
 * forgets cached state for deleted objects. The fixture resets GL directly and then invalidates
 * the cache, so every test starts with the cache and GL in agreement. GLCallSpy counts the GL
 * calls made inside each block.
 */
#include "engine/rendering/GLStateCache.h"

#include "tests/engine/rendering/GLCallSpy.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

GLint glInteger(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

class GLStateCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clears the first 16 attribute arrays so that no enabled attribute carries over from an
        // earlier test.
        for (GLuint index = 0; index < 16; ++index) {
            glDisableVertexAttribArray(index);
        }
        glDisable(GL_BLEND);
        glUseProgram(0);
        glActiveTexture(GL_TEXTURE0);
        // The direct GL calls above bypass the cache, so the cache must be invalidated or it would
        // still report the old state.
        GL::invalidateStateCache();
    }
};

TEST_F(GLStateCacheTest, UseProgramSkipsTheSameProgramUntilItIsDeleted)
{
    const GLuint first = glCreateProgram();
    const GLuint second = glCreateProgram();
    tvtest::GLCallSpy spy;
    GL::useProgram(first);
    GL::useProgram(first);
    EXPECT_EQ(spy.useProgram, 1);

    // Deleting the cached program clears the cache's record, so asking for the same name again
    // reaches GL even though the name did not change.
    GL::deleteProgram(first);
    GL::useProgram(first);
    EXPECT_EQ(spy.useProgram, 2) << "after deleting the cached program the next request must reach GL";
    GL::useProgram(second);
    EXPECT_EQ(spy.useProgram, 3);
    GL::useProgram(0);
    GL::deleteProgram(second);
}

TEST_F(GLStateCacheTest, BlendFuncTurnsBlendingOffForOneZeroAndSkipsRepeats)
{
    glEnable(GL_BLEND);
    // The pair ONE, ZERO means no blending, so the cache turns GL_BLEND off instead of setting
    // that function.
    GL::blendFunc(GL_ONE, GL_ZERO);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));

    // A repeated request must not reach GL: the direct change survives it.
    glEnable(GL_BLEND);
    GL::blendFunc(GL_ONE, GL_ZERO);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));

    GL::blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(glInteger(GL_BLEND_SRC_RGB), GL_SRC_ALPHA);
    EXPECT_EQ(glInteger(GL_BLEND_DST_RGB), GL_ONE_MINUS_SRC_ALPHA);
}

TEST_F(GLStateCacheTest, EnableVertexAttribsChangesOnlyTheDifferingIndices)
{
    // Sets up attributes 0 and 1. Moving to POS_COLOR_TEX then needs a single enable, of index 2,
    // and no disables.
    GL::enableVertexAttribs(GL::VertexAttribFlag::POSITION | GL::VertexAttribFlag::COLOR);
    {
        tvtest::GLCallSpy spy;
        GL::enableVertexAttribs(GL::VertexAttribFlag::POS_COLOR_TEX);
        EXPECT_EQ(spy.enableVertexAttribArray, 1);
        EXPECT_EQ(spy.lastEnabledAttrib, 2u);
        EXPECT_EQ(spy.disableVertexAttribArray, 0);
    }
    {
        tvtest::GLCallSpy spy;
        GL::enableVertexAttribs(GL::VertexAttribFlag::NONE);
        EXPECT_EQ(spy.enableVertexAttribArray, 0);
        // Moving from three enabled attributes to NONE disables exactly those three.
        EXPECT_EQ(spy.disableVertexAttribArray, 3);
    }
    GLint enabled = 1;
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    EXPECT_EQ(enabled, 0);
}

TEST_F(GLStateCacheTest, BindingANameAUnitAlreadyHoldsKeepsTheActiveUnit)
{
    GLuint textures[2] = {};
    glGenTextures(2, textures);
    // Binding unit 1 and then unit 0 leaves unit 0 active, which the rebinding below must
    // preserve.
    GL::bindTexture2DN(1, textures[0]);
    GL::bindTexture2DN(0, textures[1]);
    ASSERT_EQ(glInteger(GL_ACTIVE_TEXTURE), GL_TEXTURE0);

    tvtest::GLCallSpy spy;
    GL::bindTexture2DN(1, textures[0]);
    EXPECT_EQ(spy.activeTexture, 0);
    EXPECT_EQ(glInteger(GL_ACTIVE_TEXTURE), GL_TEXTURE0);

    // Unit 16 falls outside the 16 units the cache tracks, so the request is dropped without
    // selecting a unit.
    GL::bindTexture2DN(16, textures[0]);
    EXPECT_EQ(spy.activeTexture, 0) << "a unit outside 0..15 is ignored";

    GL::deleteTexture(textures[0]);
    GL::deleteTexture(textures[1]);
}

TEST_F(GLStateCacheTest, DeletedTextureNameReachesGLWhenReused)
{
    GLuint name = 0;
    glGenTextures(1, &name);
    GL::bindTexture2D(name);
    // GL may hand out a deleted name again. Because deleteTexture cleared the cached binding,
    // binding the reused name reaches GL instead of being skipped as already bound.
    GL::deleteTexture(name);
    ASSERT_EQ(glInteger(GL_TEXTURE_BINDING_2D), 0);

    GLuint reused = 0;
    glGenTextures(1, &reused);
    GL::bindTexture2D(reused);
    EXPECT_EQ(static_cast<GLuint>(glInteger(GL_TEXTURE_BINDING_2D)), reused);
    GL::deleteTexture(reused);
}

} // namespace
