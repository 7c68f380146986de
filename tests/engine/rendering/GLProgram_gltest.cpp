/*
 * Checks the shader program cache and single GLProgram objects against a live GL context. Each
 * test builds programs from built-in keys, source strings or files, links them, and then reads the
 * result back through GL queries such as the link status and glGetUniformfv. GLCallSpy counts GL
 * calls, so a test can tell whether a setter actually reached GL. Tests that replace the cache
 * singleton or load a Director projection restore what they changed before they end, because later
 * tests share the same context and singletons.
 */
#include "engine/rendering/GLProgram.h"

#include "engine/director/Director.h"
#include "engine/rendering/GLProgramCache.h"
#include "engine/rendering/GLStateCache.h"
#include "tests/engine/rendering/GLCallSpy.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace engine;

// The vertex source uses EN_MVPMatrix without declaring it, so it builds only because
// initWithByteArrays supplies that name. The fragment source just passes the varying colour
// through.
const char* const kColourVertex
    = "attribute vec4 a_position;\n"
      "uniform vec4 u_color;\n"
      "varying vec4 v_color;\n"
      "void main() { gl_Position = EN_MVPMatrix * a_position; v_color = u_color; }\n";
const char* const kColourFragment = "varying vec4 v_color;\n"
                                    "void main() { gl_FragColor = v_color; }\n";

// Asks GL for the link status rather than trusting the object, so a program that was never linked
// also reads as false.
bool isLinked(GLProgram* program)
{
    GLint status = GL_FALSE;
    glGetProgramiv(program->getProgram(), GL_LINK_STATUS, &status);
    return status == GL_TRUE;
}

TEST(GLProgramCache, EveryBuiltInProgramCompilesAndLinks)
{
    GLProgramCache* cache = GLProgramCache::getInstance();
    // Walks every enumerator below COUNT, so a new built-in program is covered without editing
    // this test.
    for (int i = 0; i < static_cast<int>(GLProgramCache::DefaultProgram::COUNT); ++i) {
        const auto type = static_cast<GLProgramCache::DefaultProgram>(i);
        const char* key = GLProgramCache::keyForDefaultProgram(type);
        SCOPED_TRACE(key);
        GLProgram* cached = cache->getGLProgram(key);
        ASSERT_NE(cached, nullptr);
        EXPECT_TRUE(isLinked(cached));

        // Loads the same built-in into a new object to check that loadDefaultGLProgram can build
        // from source by itself and does not only return the cached copy. The release balances the
        // new.
        auto* fresh = new GLProgram();
        EXPECT_TRUE(cache->loadDefaultGLProgram(fresh, type));
        fresh->release();
    }
}

TEST(GLProgramCache, KeysAndUserUniformsOfTheBuiltIns)
{
    GLProgramCache* cache = GLProgramCache::getInstance();
    // An unknown key yields nullptr rather than a fallback program.
    EXPECT_EQ(cache->getGLProgram("NoSuchProgram"), nullptr);

    // Only EN_ uniforms (EN_alpha_value included) are not user uniforms.
    EXPECT_TRUE(cache->getGLProgram("ShaderPositionTextureColor_noMVP")->getUserUniforms().empty());
    EXPECT_TRUE(cache->getGLProgram("ShaderPositionTextureColorAlphaTest")->getUserUniforms().empty());
    EXPECT_NE(cache->getGLProgram("ShaderLabelNormal")->getUniform("u_textColor"), nullptr);

    // The skinning shader declares an array, and the lookup uses the name without any index
    // suffix.
    Uniform* palette = cache->getGLProgram("Shader3DSkinPositionTexture")->getUniform("u_matrixPalette");
    ASSERT_NE(palette, nullptr) << "an array uniform is listed under its bare name";
    EXPECT_EQ(palette->size, 180);
    EXPECT_GE(palette->location, 0);

    GLProgram* uColor = cache->getGLProgram("ShaderPosition_uColor");
    EXPECT_NE(uColor->getUniform("u_color"), nullptr);
    EXPECT_NE(uColor->getUniform("u_pointSize"), nullptr);
    EXPECT_EQ(uColor->getVertexAttrib("a_position")->index, 0u);
}

TEST(GLProgramCache, DestroyInstanceRebuildsTheProgramsAndDropsAddedOnes)
{
    GLProgramCache* cache = GLProgramCache::getInstance();
    GLProgram* before = cache->getGLProgram("ShaderPositionTextureColor");
    before->retain();
    auto* own = new GLProgram();
    ASSERT_TRUE(own->initWithByteArrays(kColourVertex, kColourFragment));
    ASSERT_TRUE(own->link());
    cache->addGLProgram(own, "GameProgram");
    // One reference comes from new and one from the cache's retain in addGLProgram.
    EXPECT_EQ(own->getReferenceCount(), 2u);

    // Destroying the cache drops its references: the added program falls back to the test's own
    // reference, and the built-in lives on through the retain taken above.
    GLProgramCache::destroyInstance();
    EXPECT_EQ(own->getReferenceCount(), 1u);
    EXPECT_EQ(before->getReferenceCount(), 1u) << "a program retained elsewhere lives on";

    cache = GLProgramCache::getInstance();
    // The rebuilt cache holds a different object for the same key, and programs added by the game
    // are gone until they are added again.
    EXPECT_NE(cache->getGLProgram("ShaderPositionTextureColor"), before);
    EXPECT_EQ(cache->getGLProgram("GameProgram"), nullptr);
    own->release();
    before->release();
}

TEST(GLProgram, CompileAndLinkFailuresAreReportedWithTheLog)
{
    auto* broken = new GLProgram();
    ::testing::internal::CaptureStdout();
    // Output is captured around init only, so the assertions below see just this object's log,
    // including the compiler text that names the bad identifier.
    EXPECT_FALSE(broken->initWithByteArrays("void main() { gl_Position = undeclared; }", kColourFragment));
    std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("vertex shader does not compile"), std::string::npos) << log;
    EXPECT_NE(log.find("undeclared"), std::string::npos) << "the compiler's log is written: " << log;
    broken->release();

    // A vertex stage without main() compiles but cannot link.
    auto* unlinked = new GLProgram();
    ASSERT_TRUE(unlinked->initWithByteArrays("attribute vec4 a_position;\n", kColourFragment));
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(unlinked->link());
    log = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("does not link"), std::string::npos) << log;
    unlinked->release();

    auto* missing = new GLProgram();
    ::testing::internal::CaptureStdout();
    // Both shader files are missing. Calling link after the failed init must still report failure,
    // and the log names the first missing path.
    EXPECT_FALSE(missing->initWithFilenames("no/such.vsh", "no/such.fsh"));
    EXPECT_FALSE(missing->link());
    log = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("'no/such.vsh' is missing"), std::string::npos) << log;
    missing->release();
}

TEST(GLProgram, BuildsFromShaderFiles)
{
    tvtest::TempDir dir;
    const std::string vertex = dir.write("shaders/Colour.vsh", kColourVertex);
    const std::string fragment = dir.write("shaders/Colour.fsh", kColourFragment);
    auto* program = new GLProgram();
    EXPECT_TRUE(program->initWithFilenames(vertex, fragment));
    EXPECT_TRUE(program->link());
    // Built the same way as from byte arrays: init, link, then updateUniforms before the lookups.
    program->updateUniforms();
    EXPECT_NE(program->getUniform("u_color"), nullptr);
    EXPECT_EQ(program->getVertexAttrib("a_position")->index, 0u);
    program->release();
}

TEST(GLProgram, UniformUploadsSkipUnchangedValuesAndNegativeLocations)
{
    auto* program = new GLProgram();
    ASSERT_TRUE(program->initWithByteArrays(kColourVertex, kColourFragment));
    ASSERT_TRUE(program->link());
    program->updateUniforms();
    program->use();
    const GLint location = program->getUniformLocation("u_color");
    ASSERT_GE(location, 0);

    tvtest::GLCallSpy spy;
    // The first upload reaches GL. An identical repeat returns false and makes no call, so the spy
    // counts 1. Changing only the first component uploads again and brings the count to 2.
    EXPECT_TRUE(program->setUniformLocationWith4f(location, 1.0f, 0.5f, 0.25f, 1.0f));
    EXPECT_FALSE(program->setUniformLocationWith4f(location, 1.0f, 0.5f, 0.25f, 1.0f));
    EXPECT_EQ(spy.uniform4f, 1);
    EXPECT_TRUE(program->setUniformLocationWith4f(location, 0.0f, 0.5f, 0.25f, 1.0f));
    EXPECT_EQ(spy.uniform4f, 2);

    // A -1 location returns false even on the first request, so nothing is cached for it and the
    // count stays at 2.
    EXPECT_FALSE(program->setUniformLocationWith4f(-1, 1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_FALSE(program->setUniformLocationWith4f(-1, 1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(spy.uniform4f, 2) << "location -1 is never uploaded";

    GLfloat read[4] = {};
    // Reading the uniform back shows that the last upload that reached GL holds the values (0,
    // 0.5, ...).
    glGetUniformfv(program->getProgram(), location, read);
    EXPECT_FLOAT_EQ(read[0], 0.0f);
    EXPECT_FLOAT_EQ(read[1], 0.5f);
    program->release();
}

TEST(GLProgram, BuiltInsUseTheDirectorProjection)
{
    Director* director = Director::getInstance();
    Mat4 projection;
    // An orthographic projection for a 960 x 640 view, loaded onto the Director's stack;
    // setUniformsForBuiltinsMV is expected to use it instead of the identity.
    Mat4::createOrthographicOffCenter(0.0f, 960.0f, 0.0f, 640.0f, -1024.0f, 1024.0f, &projection);
    director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, projection);

    auto* program = new GLProgram();
    ASSERT_TRUE(program->initWithByteArrays(kColourVertex, kColourFragment));
    ASSERT_TRUE(program->link());
    program->updateUniforms();
    program->use();
    Mat4 modelView;
    Mat4::createTranslation(10.0f, 20.0f, 0.0f, &modelView);
    program->setUniformsForBuiltinsMV(modelView);

    GLfloat mvp[16] = {};
    glGetUniformfv(
        program->getProgram(), program->getBuiltInUniformLocation(GLProgram::UNIFORM_MVP_MATRIX), mvp);
    // The uploaded MVP must equal projection times model-view element by element, which checks
    // both the order of the product and the element layout.
    const Mat4 expected = projection * modelView;
    for (int i = 0; i < 16; ++i) {
        EXPECT_FLOAT_EQ(mvp[i], expected.m[i]) << "element " << i;
    }
    program->release();
    // Restores the identity projection so that later tests see the default state.
    director->loadIdentityMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
}

} // namespace
