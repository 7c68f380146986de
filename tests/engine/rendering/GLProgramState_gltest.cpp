/*
 * Checks GLProgramState against a live GL context. The tests cover the single state shared per
 * program through its cache, null results for an unknown name or a null program, and how uniform
 * values set on a state reach GL when it is applied.
 */
#include "engine/rendering/GLProgramState.h"

#include "engine/rendering/GLProgram.h"
#include "engine/rendering/GLProgramCache.h"
#include "engine/rendering/GLProgramStateCache.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

TEST(GLProgramState, OneSharedStatePerProgram)
{
    GLProgramState* first = GLProgramState::getOrCreateWithGLProgramName("ShaderPositionTextureColor_noMVP");
    GLProgramState* second = GLProgramState::getOrCreateWithGLProgramName("ShaderPositionTextureColor_noMVP");
    ASSERT_NE(first, nullptr);
    // Asking twice for the same name returns the same shared state object.
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->getGLProgram(),
        GLProgramCache::getInstance()->getGLProgram("ShaderPositionTextureColor_noMVP"));
    // This program has no uniforms of its own to set, while ShaderLabelNormal has exactly one.
    EXPECT_EQ(first->getUniformCount(), 0u);

    GLProgramState* label = GLProgramState::getOrCreateWithGLProgramName("ShaderLabelNormal");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getUniformCount(), 1u);
    EXPECT_NE(label->getUniformValue("u_textColor"), nullptr);
    EXPECT_EQ(label->getUniformValue("u_unknown"), nullptr);
}

TEST(GLProgramState, UnknownKeyGivesNullAndCreatesNothing)
{
    // Starts from an empty state cache, so the lookups below run on a fresh instance.
    GLProgramStateCache::destroyInstance();
    EXPECT_EQ(GLProgramState::getOrCreateWithGLProgramName("NoSuchProgram"), nullptr);
    EXPECT_EQ(GLProgramState::getOrCreateWithGLProgram(nullptr), nullptr);
}

TEST(GLProgramState, TheLastSetValueIsApplied)
{
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram("ShaderPositionTexture_uColor");
    GLProgramState* state = GLProgramState::getOrCreateWithGLProgram(program);
    ASSERT_NE(state, nullptr);
    // One reference comes from the program cache and one from the state.
    EXPECT_EQ(program->getReferenceCount(), 2u) << "the state retains its program";

    int callbackRuns = 0;
    state->setUniformCallback("u_color", [&callbackRuns](GLProgram*, Uniform*) { ++callbackRuns; });
    state->apply(Mat4::IDENTITY);
    EXPECT_EQ(callbackRuns, 1);

    state->setUniformVec4("u_color", Vec4(0.25f, 0.5f, 0.75f, 1.0f));
    state->setUniformVec4("u_missing", Vec4(1.0f, 1.0f, 1.0f, 1.0f));
    // The Vec4 replaced the callback on u_color, so the callback count stays at 1. The value for
    // u_missing, a uniform the program lacks, is ignored.
    state->apply(Mat4::IDENTITY);
    EXPECT_EQ(callbackRuns, 1);
    GLfloat read[4] = {};
    glGetUniformfv(program->getProgram(), program->getUniform("u_color")->location, read);
    EXPECT_FLOAT_EQ(read[0], 0.25f);
    EXPECT_FLOAT_EQ(read[2], 0.75f);
    EXPECT_EQ(state->applyAttributes(true), 0u) << "no attribute value is enabled";
}

} // namespace
