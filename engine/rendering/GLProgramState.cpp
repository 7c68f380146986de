/*
 * Holds, per program, the values its user uniforms and vertex attributes take at draw time and
 * pushes them to GL. init builds one UniformValue per user uniform, keyed by location with a
 * name-to-location index, and one VertexAttribValue per attribute. apply runs three steps in
 * order: make the program current with its built-in uniforms, enable and point the attributes,
 * then upload the user uniforms, whose setters need the program current. Shared states come from
 * GLProgramStateCache, one per program.
 */
#include "engine/rendering/GLProgramState.h"

#include "engine/rendering/GLProgram.h"
#include "engine/rendering/GLProgramCache.h"
#include "engine/rendering/GLProgramStateCache.h"
#include "engine/rendering/GLStateCache.h"

namespace engine {

UniformValue::UniformValue(Uniform* uniform, GLProgram* glprogram)
    : _uniform(uniform)
    , _glprogram(glprogram)
{
}

void UniformValue::apply()
{
    // Callback mode ignores the stored value; an empty callback makes apply do nothing. setVec4
    // switches back to the stored value.
    if (_useCallback) {
        if (_callback && *_callback) {
            (*_callback)(_glprogram, _uniform);
        }
        return;
    }
    if (!_uniform || !_glprogram) {
        return;
    }
    // The uniform's GL type, not the setter last used, decides which union member is read; types
    // not listed below upload nothing.
    const GLint location = _uniform->location;
    switch (_uniform->type) {
    case GL_INT:
        _glprogram->setUniformLocationWith1i(location, _value.intValue);
        break;
    case GL_FLOAT:
        _glprogram->setUniformLocationWith1f(location, _value.floatValue);
        break;
    case GL_FLOAT_VEC2:
        _glprogram->setUniformLocationWith2f(location, _value.v2Value[0], _value.v2Value[1]);
        break;
    case GL_FLOAT_VEC3:
        _glprogram->setUniformLocationWith3f(
            location, _value.v3Value[0], _value.v3Value[1], _value.v3Value[2]);
        break;
    case GL_FLOAT_VEC4:
        _glprogram->setUniformLocationWith4f(
            location, _value.v4Value[0], _value.v4Value[1], _value.v4Value[2], _value.v4Value[3]);
        break;
    case GL_FLOAT_MAT4:
        _glprogram->setUniformLocationWithMatrix4fv(location, _value.matrixValue, 1);
        break;
    // A sampler uploads its texture unit number and binds the texture to that same unit, so the
    // shader samples the texture on the unit it was told.
    case GL_SAMPLER_2D:
        _glprogram->setUniformLocationWith1i(location, static_cast<GLint>(_value.tex.textureUnit));
        GL::bindTexture2DN(_value.tex.textureUnit, _value.tex.textureId);
        break;
    default:
        break;
    }
}

void UniformValue::setVec4(const Vec4& value)
{
    _value.v4Value[0] = value.x;
    _value.v4Value[1] = value.y;
    _value.v4Value[2] = value.z;
    _value.v4Value[3] = value.w;
    _useCallback = false;
}

void UniformValue::setCallback(const Callback& callback)
{
    // Replaces any earlier callback; the stored value is kept but unused until a value setter
    // clears the flag.
    _callback = std::make_unique<Callback>(callback);
    _useCallback = true;
}

VertexAttribValue::VertexAttribValue(VertexAttrib* vertexAttrib)
    : _vertexAttrib(vertexAttrib)
{
}

void VertexAttribValue::apply()
{
    // A disabled attribute, or one with no program entry, is skipped before the callback is
    // considered.
    if (!_enabled || !_vertexAttrib) {
        return;
    }
    if (_useCallback) {
        if (_callback && *_callback) {
            (*_callback)(_vertexAttrib);
        }
        return;
    }
    // Uses the pointer settings held for this attribute at the program's own attribute index.
    glVertexAttribPointer(_vertexAttrib->index, _pointer.size, _pointer.type, _pointer.normalized,
        _pointer.stride, _pointer.pointer);
}

GLProgramState* GLProgramState::getOrCreateWithGLProgram(GLProgram* glprogram)
{
    return GLProgramStateCache::getInstance()->getGLProgramState(glprogram);
}

GLProgramState* GLProgramState::getOrCreateWithGLProgramName(const std::string& glProgramName)
{
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram(glProgramName);
    // Checks the key first so an unknown name creates no state.
    return program ? getOrCreateWithGLProgram(program) : nullptr;
}

GLProgramState::~GLProgramState()
{
    if (_glprogram) {
        _glprogram->release();
    }
}

bool GLProgramState::init(GLProgram* glprogram)
{
    if (!glprogram) {
        return false;
    }
    setRetained(_glprogram, glprogram);
    // Clearing first lets init run again on a state and rebuild every value for the new program.
    _attributes.clear();
    _uniforms.clear();
    _uniformsByName.clear();
    for (auto& entry : _glprogram->getVertexAttribs()) {
        _attributes.emplace(entry.first, VertexAttribValue(_glprogram->getVertexAttrib(entry.first)));
    }
    for (auto& entry : _glprogram->getUserUniforms()) {
        Uniform* uniform = _glprogram->getUniform(entry.first);
        // Uniform values are keyed by location; _uniformsByName lets name lookups reach them.
        _uniforms.emplace(uniform->location, UniformValue(uniform, _glprogram));
        _uniformsByName[entry.first] = uniform->location;
    }
    // Makes the next applyGLProgram run refreshDirtyValues, which also computes the attribute
    // flags.
    _uniformAttributeValueDirty = true;
    return true;
}

void GLProgramState::refreshDirtyValues()
{
    // Re-fetches each Uniform pointer from the program by name, so every value points at the
    // program's current entry.
    for (auto& entry : _uniformsByName) {
        auto it = _uniforms.find(entry.second);
        if (it != _uniforms.end()) {
            it->second.setUniform(_glprogram->getUniform(entry.first));
        }
    }
    // Rebuilt from scratch, one bit per enabled attribute at its index: an enabled attribute at
    // index 2 sets bit 1<<2 = 4. Indices of 32 or more do not fit the 32-bit mask and are left
    // out.
    _vertexAttribsFlags = 0;
    for (auto& entry : _attributes) {
        VertexAttrib* attribute = _glprogram->getVertexAttrib(entry.first);
        entry.second.setVertexAttrib(attribute);
        if (entry.second.isEnabled() && attribute && attribute->index < 32) {
            _vertexAttribsFlags |= 1u << attribute->index;
        }
    }
    _uniformAttributeValueDirty = false;
}

void GLProgramState::apply(const Mat4& modelView)
{
    applyGLProgram(modelView);
    applyAttributes(true);
    applyUniforms();
}

void GLProgramState::applyGLProgram(const Mat4& modelView)
{
    if (!_glprogram) {
        return;
    }
    // Refreshing before use makes the attribute flags current before applyAttributes reads them.
    if (_uniformAttributeValueDirty) {
        refreshDirtyValues();
    }
    _glprogram->use();
    _glprogram->setUniformsForBuiltinsMV(modelView);
}

uint32_t GLProgramState::applyAttributes(bool applyAttribFlags)
{
    // With no enabled attribute, nothing is enabled or pointed and 0 is returned.
    if (_vertexAttribsFlags == 0) {
        return 0;
    }
    // False lets a caller that has already enabled the attributes skip the enable call and only
    // set the pointers.
    if (applyAttribFlags) {
        GL::enableVertexAttribs(_vertexAttribsFlags);
    }
    for (auto& entry : _attributes) {
        entry.second.apply();
    }
    return _vertexAttribsFlags;
}

void GLProgramState::applyUniforms()
{
    for (auto& entry : _uniforms) {
        entry.second.apply();
    }
}

UniformValue* GLProgramState::getUniformValue(const std::string& name)
{
    auto byName = _uniformsByName.find(name);
    if (byName == _uniformsByName.end()) {
        return nullptr;
    }
    // A name found in the index but missing from the value map also yields null.
    auto it = _uniforms.find(byName->second);
    return it == _uniforms.end() ? nullptr : &it->second;
}

void GLProgramState::setUniformVec4(const std::string& uniformName, const Vec4& value)
{
    if (UniformValue* uniformValue = getUniformValue(uniformName)) {
        uniformValue->setVec4(value);
    }
}

void GLProgramState::setUniformCallback(
    const std::string& uniformName, const UniformValue::Callback& callback)
{
    if (UniformValue* uniformValue = getUniformValue(uniformName)) {
        uniformValue->setCallback(callback);
    }
}

} // namespace engine
