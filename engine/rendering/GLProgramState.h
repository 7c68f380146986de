#pragma once

#include "engine/foundation/math/Mat4.h"
#include "engine/foundation/Ref.h"
#include "engine/foundation/math/Vec4.h"

#include <GL/glew.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

class GLProgram;
struct Uniform;
struct VertexAttrib;

// The value one user uniform takes when its program state is applied. A new
// value is all zeros and applies those zeros.
class UniformValue {
public:
    using Callback = std::function<void(GLProgram*, Uniform*)>;

    UniformValue() = default;
    UniformValue(Uniform* uniform, GLProgram* glprogram);

    // Uploads the value through the program's cached setters, or calls the
    // callback when one is set.
    void apply();

    void setVec4(const Vec4& value);
    void setCallback(const Callback& callback);

    Uniform* getUniform() const { return _uniform; }
    void setUniform(Uniform* uniform) { _uniform = uniform; }
    bool usesCallback() const { return _useCallback; }

private:
    Uniform* _uniform = nullptr;
    GLProgram* _glprogram = nullptr;
    bool _useCallback = false;
    union {
        GLint intValue;
        GLfloat floatValue;
        GLfloat v2Value[2];
        GLfloat v3Value[3];
        GLfloat v4Value[4];
        GLfloat matrixValue[16];
        struct {
            GLuint textureId;
            GLuint textureUnit;
        } tex;
    } _value = {};
    std::unique_ptr<Callback> _callback;
};

// How one vertex attribute is fed when its program state is applied. A new
// value is disabled.
class VertexAttribValue {
public:
    using Callback = std::function<void(VertexAttrib*)>;

    VertexAttribValue() = default;
    explicit VertexAttribValue(VertexAttrib* vertexAttrib);

    void apply();

    VertexAttrib* getVertexAttrib() const { return _vertexAttrib; }
    void setVertexAttrib(VertexAttrib* vertexAttrib) { _vertexAttrib = vertexAttrib; }
    bool isEnabled() const { return _enabled; }

private:
    VertexAttrib* _vertexAttrib = nullptr;
    bool _useCallback = false;
    bool _enabled = false;
    struct {
        GLint size = 0;
        GLenum type = 0;
        GLboolean normalized = GL_FALSE;
        GLsizei stride = 0;
        const GLvoid* pointer = nullptr;
    } _pointer;
    std::unique_ptr<Callback> _callback;
};

// A program plus the values of its user uniforms and attributes. One shared
// state per program, kept by GLProgramStateCache; nodes retain the state they
// draw with. The state retains its program. Main thread only.
class GLProgramState : public Ref {
public:
    // The cached state of the program, made on first request. Null for a null
    // program.
    static GLProgramState* getOrCreateWithGLProgram(GLProgram* glprogram);
    // The cached state of the program stored under the key in GLProgramCache;
    // null (and nothing created) when the key is unknown.
    static GLProgramState* getOrCreateWithGLProgramName(const std::string& glProgramName);

    GLProgramState() = default;
    ~GLProgramState() override;
    GLProgramState(const GLProgramState&) = delete;
    GLProgramState& operator=(const GLProgramState&) = delete;

    // Holds the program and one value per user uniform and per attribute.
    bool init(GLProgram* glprogram);

    // Program with its built-ins for the model-view matrix, then attributes,
    // then uniforms.
    void apply(const Mat4& modelView);
    void applyGLProgram(const Mat4& modelView);
    // Returns the flags of the enabled attributes.
    uint32_t applyAttributes(bool applyAttribFlags = true);
    void applyUniforms();

    GLProgram* getGLProgram() const { return _glprogram; }
    // One per user uniform of the program; above 0 keeps quads from batching.
    size_t getUniformCount() const { return _uniforms.size(); }
    uint32_t getVertexAttribsFlags() const { return _vertexAttribsFlags; }

    // Null for a name the program does not declare.
    UniformValue* getUniformValue(const std::string& name);
    // Setters on an unknown name do nothing.
    void setUniformVec4(const std::string& uniformName, const Vec4& value);
    void setUniformCallback(const std::string& uniformName, const UniformValue::Callback& callback);

private:
    void refreshDirtyValues();

    bool _uniformAttributeValueDirty = true;
    std::unordered_map<std::string, GLint> _uniformsByName;
    std::unordered_map<GLint, UniformValue> _uniforms;
    std::unordered_map<std::string, VertexAttribValue> _attributes;
    uint32_t _vertexAttribsFlags = 0;
    GLProgram* _glprogram = nullptr;
};

} // namespace engine
