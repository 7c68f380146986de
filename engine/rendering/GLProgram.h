#pragma once

#include "engine/foundation/math/Mat4.h"
#include "engine/foundation/Ref.h"

#include <GL/glew.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// A user uniform found in a linked program.
struct Uniform {
    GLint location = -1;
    GLint size = 0; // array length
    GLenum type = 0;
    std::string name;
};

// An active vertex attribute found in a linked program.
struct VertexAttrib {
    GLuint index = 0;
    GLint size = 0;
    GLenum type = 0;
    std::string name;
};

// One linked GLSL program. Every source gets the built-in uniform header put in
// front; the engine's attribute names are bound to fixed indices before each
// link; uniform uploads are skipped when the location already holds the same
// bytes. Use: construct, initWithByteArrays or initWithFilenames, optional
// bindAttribLocation calls, link, updateUniforms. Reference counted; the GL
// program is deleted with the object. Main (GL context) thread only.
class GLProgram : public Ref {
public:
    enum {
        VERTEX_ATTRIB_POSITION = 0,
        VERTEX_ATTRIB_COLOR = 1,
        VERTEX_ATTRIB_TEX_COORD = 2,
        VERTEX_ATTRIB_NORMAL = 3,
    };

    // Indices into builtInUniforms.
    enum {
        UNIFORM_P_MATRIX,
        UNIFORM_MV_MATRIX,
        UNIFORM_MVP_MATRIX,
        UNIFORM_TIME,
        UNIFORM_SIN_TIME,
        UNIFORM_COS_TIME,
        UNIFORM_RANDOM01,
        UNIFORM_SAMPLER0,
        UNIFORM_SAMPLER1,
        UNIFORM_SAMPLER2,
        UNIFORM_SAMPLER3,
        UNIFORM_MAX,
    };

    // Keys of the 18 built-in programs of GLProgramCache.
    static constexpr const char* SHADER_NAME_POSITION_TEXTURE_COLOR = "ShaderPositionTextureColor";
    static constexpr const char* SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP
        = "ShaderPositionTextureColor_noMVP";
    static constexpr const char* SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST
        = "ShaderPositionTextureColorAlphaTest";
    static constexpr const char* SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST_NO_MV
        = "ShaderPositionTextureColorAlphaTest_NoMV";
    static constexpr const char* SHADER_NAME_POSITION_COLOR = "ShaderPositionColor";
    static constexpr const char* SHADER_NAME_POSITION_COLOR_NO_MVP = "ShaderPositionColor_noMVP";
    static constexpr const char* SHADER_NAME_POSITION_TEXTURE = "ShaderPositionTexture";
    static constexpr const char* SHADER_NAME_POSITION_TEXTURE_U_COLOR = "ShaderPositionTexture_uColor";
    static constexpr const char* SHADER_NAME_POSITION_TEXTURE_A8_COLOR = "ShaderPositionTextureA8Color";
    static constexpr const char* SHADER_NAME_POSITION_U_COLOR = "ShaderPosition_uColor";
    static constexpr const char* SHADER_NAME_POSITION_LENGTH_TEXTURE_COLOR
        = "ShaderPositionLengthTextureColor";
    static constexpr const char* SHADER_NAME_LABEL_DISTANCEFIELD_NORMAL = "ShaderLabelDFNormal";
    static constexpr const char* SHADER_NAME_LABEL_DISTANCEFIELD_GLOW = "ShaderLabelDFGlow";
    static constexpr const char* SHADER_NAME_LABEL_NORMAL = "ShaderLabelNormal";
    static constexpr const char* SHADER_NAME_LABEL_OUTLINE = "ShaderLabelOutline";
    static constexpr const char* SHADER_3D_POSITION = "Shader3DPosition";
    static constexpr const char* SHADER_3D_POSITION_TEXTURE = "Shader3DPositionTexture";
    static constexpr const char* SHADER_3D_SKINPOSITION_TEXTURE = "Shader3DSkinPositionTexture";

    // Built-in uniform names (declared by the header) and the alpha-test value.
    static constexpr const char* UNIFORM_NAME_P_MATRIX = "EN_PMatrix";
    static constexpr const char* UNIFORM_NAME_MV_MATRIX = "EN_MVMatrix";
    static constexpr const char* UNIFORM_NAME_MVP_MATRIX = "EN_MVPMatrix";
    static constexpr const char* UNIFORM_NAME_TIME = "EN_Time";
    static constexpr const char* UNIFORM_NAME_SIN_TIME = "EN_SinTime";
    static constexpr const char* UNIFORM_NAME_COS_TIME = "EN_CosTime";
    static constexpr const char* UNIFORM_NAME_RANDOM01 = "EN_Random01";
    static constexpr const char* UNIFORM_NAME_SAMPLER0 = "EN_Texture0";
    static constexpr const char* UNIFORM_NAME_SAMPLER1 = "EN_Texture1";
    static constexpr const char* UNIFORM_NAME_SAMPLER2 = "EN_Texture2";
    static constexpr const char* UNIFORM_NAME_SAMPLER3 = "EN_Texture3";
    static constexpr const char* UNIFORM_NAME_ALPHA_TEST_VALUE = "EN_alpha_value";

    static constexpr const char* ATTRIBUTE_NAME_POSITION = "a_position";
    static constexpr const char* ATTRIBUTE_NAME_COLOR = "a_color";
    static constexpr const char* ATTRIBUTE_NAME_TEX_COORD = "a_texCoord";
    static constexpr const char* ATTRIBUTE_NAME_NORMAL = "a_normal";

    // The text put in front of every vertex and fragment source.
    static const char* const BUILTIN_UNIFORM_HEADER;

    GLProgram();
    ~GLProgram() override;
    GLProgram(const GLProgram&) = delete;
    GLProgram& operator=(const GLProgram&) = delete;

    // Creates the GL program and compiles and attaches the given sources (either
    // may be null). False, with the compiler's log written, when a source does
    // not compile; the GL program object then stays.
    bool initWithByteArrays(const char* vShaderByteArray, const char* fShaderByteArray);
    // Reads both files through the file utilities (a missing file reads as an
    // empty source, which fails to compile) and calls initWithByteArrays.
    bool initWithFilenames(const std::string& vShaderFilename, const std::string& fShaderFilename);

    // Takes effect at the next link.
    void bindAttribLocation(const std::string& attributeName, GLuint index);
    // Binds the engine's attribute names, links, discovers attributes and user
    // uniforms and deletes the shader objects. False, with the linker's log
    // written, when GL reports the link failed.
    bool link();
    // Looks up the built-in uniforms, sets the flags and points the samplers
    // EN_Texture0..3 at units 0..3. Makes the program current.
    void updateUniforms();

    void use();
    // Built-ins with the director's current model-view matrix.
    void setUniformsForBuiltins();
    // Sets the projection, model-view, their product, time and random values the
    // program uses, each through the value cache.
    void setUniformsForBuiltinsMV(const Mat4& modelView);

    GLint getUniformLocation(const std::string& name) const;
    // Null when the linked program has no such user uniform / attribute.
    Uniform* getUniform(const std::string& name);
    VertexAttrib* getVertexAttrib(const std::string& name);
    const std::unordered_map<std::string, Uniform>& getUserUniforms() const { return _userUniforms; }
    const std::unordered_map<std::string, VertexAttrib>& getVertexAttribs() const { return _vertexAttribs; }

    // Each setter uploads only when the bytes differ from the last upload to
    // that location; true when GL was called. A location of -1 is ignored. The
    // program must be current.
    bool setUniformLocationWith1i(GLint location, GLint i1);
    bool setUniformLocationWith1f(GLint location, GLfloat f1);
    bool setUniformLocationWith2f(GLint location, GLfloat f1, GLfloat f2);
    bool setUniformLocationWith3f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3);
    bool setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4);
    bool setUniformLocationWith4fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays);
    bool setUniformLocationWithMatrix4fv(
        GLint location, const GLfloat* matrixArray, unsigned int numberOfMatrices);

    GLuint getProgram() const { return _program; }
    GLint getBuiltInUniformLocation(int which) const { return _builtInUniforms[which]; }

    virtual std::string getDescription() const;

private:
    struct Flags {
        bool usesP = false;
        bool usesMV = false;
        bool usesMVP = false;
        bool usesTime = false;
        bool usesRandom = false;
    };

    bool compileShader(GLuint* shader, GLenum type, const GLchar* source);
    void bindPredefinedVertexAttribs();
    void parseVertexAttribs();
    void parseUniforms();
    void deleteShaders();
    // True when the value differs from the one cached for the location (the
    // cache then holds the new value); false for a negative location.
    bool updateUniformLocation(GLint location, const void* data, size_t bytes);

    GLuint _program = 0;
    GLuint _vertShader = 0;
    GLuint _fragShader = 0;
    GLint _builtInUniforms[UNIFORM_MAX];
    std::unordered_map<GLint, std::vector<unsigned char>> _hashForUniforms;
    Flags _flags;
    std::unordered_map<std::string, Uniform> _userUniforms;
    std::unordered_map<std::string, VertexAttrib> _vertexAttribs;
};

} // namespace engine
