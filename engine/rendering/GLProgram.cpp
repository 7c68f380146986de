/*
 * Wraps one GL program. initWithByteArrays or initWithFilenames compiles the stages, each prefixed
 * with the EN_ built-in declarations. link binds fixed attribute slots, links, records the active
 * attributes and user uniforms, and drops the shaders; updateUniforms then finds the built-in
 * uniforms and sets each sampler to its texture unit. Callers make the program current with use
 * and set the built-ins for each draw through setUniformsForBuiltinsMV. Every uniform setter goes
 * through a per-location byte cache, so writing the same value as last time skips the GL call;
 * initWithByteArrays empties that cache.
 */
#include "engine/rendering/GLProgram.h"

#include "engine/director/Director.h"
#include "engine/foundation/io/FileUtils.h"
#include "engine/foundation/io/ResourceText.h"
#include "engine/foundation/Log.h"
#include "engine/rendering/GLStateCache.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {

// Sent as the first of two source strings for every stage, so each shader sees these declarations
// ahead of its own code and must not declare the same names again.
const char* const GLProgram::BUILTIN_UNIFORM_HEADER = "uniform mat4 EN_PMatrix;\n"
                                                      "uniform mat4 EN_MVMatrix;\n"
                                                      "uniform mat4 EN_MVPMatrix;\n"
                                                      "uniform vec4 EN_Time;\n"
                                                      "uniform vec4 EN_SinTime;\n"
                                                      "uniform vec4 EN_CosTime;\n"
                                                      "uniform vec4 EN_Random01;\n"
                                                      "uniform sampler2D EN_Texture0;\n"
                                                      "uniform sampler2D EN_Texture1;\n"
                                                      "uniform sampler2D EN_Texture2;\n"
                                                      "uniform sampler2D EN_Texture3;\n"
                                                      "//EN INCLUDES END\n\n";

namespace {

const char* shaderTypeName(GLenum type)
{
    // Any type other than GL_VERTEX_SHADER is reported as fragment.
    return type == GL_VERTEX_SHADER ? "vertex" : "fragment";
}

// Drivers end their logs with a line break; the log line adds its own.
std::string trimmed(std::string text)
{
    // Strips trailing line breaks, spaces and nulls; a log of only those becomes empty.
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ' || text.back() == '\0')) {
        text.pop_back();
    }
    return text;
}

// The info log of a shader or program, read through the matching pair of GL calls.
template <typename GetParameter, typename GetLog>
std::string infoLog(GLuint object, GetParameter getParameter, GetLog getLog)
{
    GLint length = 0;
    getParameter(object, GL_INFO_LOG_LENGTH, &length);
    // A length below 1 means there is no log.
    if (length < 1) {
        return {};
    }
    // The reported length counts the terminating null; the buffer is sized for it, then cut to the
    // characters actually written.
    std::string log(static_cast<size_t>(length), '\0');
    GLsizei written = 0;
    getLog(object, length, &written, log.data());
    log.resize(static_cast<size_t>(written));
    return trimmed(log);
}

std::string shaderInfoLog(GLuint shader)
{
    return infoLog(shader, glGetShaderiv, glGetShaderInfoLog);
}

std::string programInfoLog(GLuint program)
{
    return infoLog(program, glGetProgramiv, glGetProgramInfoLog);
}

} // namespace

GLProgram::GLProgram()
{
    // -1 is GL's value for an absent uniform, so until updateUniforms runs, every built-in
    // location reads as absent.
    for (GLint& location : _builtInUniforms) {
        location = -1;
    }
}

GLProgram::~GLProgram()
{
    // Shaders still held, after a failed compile or before link, are deleted first, then the
    // program.
    deleteShaders();
    if (_program != 0) {
        GL::deleteProgram(_program);
    }
}

bool GLProgram::initWithByteArrays(const char* vShaderByteArray, const char* fShaderByteArray)
{
    // A new program object is created on each call; the shader members are zeroed so compileShader
    // writes fresh names into them.
    _program = glCreateProgram();
    _vertShader = 0;
    _fragShader = 0;
    // A null source skips its stage. On a compile failure the function returns with the failed
    // shader still stored in the member, where deleteShaders or the destructor deletes it.
    if (vShaderByteArray && !compileShader(&_vertShader, GL_VERTEX_SHADER, vShaderByteArray)) {
        return false;
    }
    if (fShaderByteArray && !compileShader(&_fragShader, GL_FRAGMENT_SHADER, fShaderByteArray)) {
        return false;
    }
    // Only the stages that compiled are attached; linking is a separate step in link().
    if (_vertShader != 0) {
        glAttachShader(_program, _vertShader);
    }
    if (_fragShader != 0) {
        glAttachShader(_program, _fragShader);
    }
    // Cached values belonged to an earlier program object and must not suppress writes to this
    // one.
    _hashForUniforms.clear();
    return true;
}

bool GLProgram::initWithFilenames(const std::string& vShaderFilename, const std::string& fShaderFilename)
{
    FileUtils* fileUtils = FileUtils::getInstance();
    // Both names are resolved to full paths through FileUtils before reading.
    const std::string vertexSource
        = readResourceText(fileUtils->fullPathForFilename(vShaderFilename));
    const std::string fragmentSource
        = readResourceText(fileUtils->fullPathForFilename(fShaderFilename));
    // An empty stage would compile and only fail at link time.
    if (vertexSource.empty() || fragmentSource.empty()) {
        logMessage("GLProgram: shader '%s' is missing or empty",
            vertexSource.empty() ? vShaderFilename.c_str() : fShaderFilename.c_str());
        return false;
    }
    // compileShader has already logged the compiler output; this message adds the file names.
    if (!initWithByteArrays(vertexSource.c_str(), fragmentSource.c_str())) {
        logMessage("GLProgram: cannot build the program from '%s' and '%s'", vShaderFilename.c_str(),
            fShaderFilename.c_str());
        return false;
    }
    return true;
}

bool GLProgram::compileShader(GLuint* shader, GLenum type, const GLchar* source)
{
    if (!source) {
        return false;
    }
    // Header first, then the caller's code, joined by GL; the null lengths array means both
    // strings are null-terminated. The new shader name is written through the pointer at once, so
    // the member owns it even if compilation fails.
    const GLchar* sources[] = { BUILTIN_UNIFORM_HEADER, source };
    *shader = glCreateShader(type);
    glShaderSource(*shader, 2, sources, nullptr);
    glCompileShader(*shader);
    GLint status = GL_FALSE;
    glGetShaderiv(*shader, GL_COMPILE_STATUS, &status);
    if (status != GL_TRUE) {
        logMessage("GLProgram: the %s shader does not compile: %s", shaderTypeName(type),
            shaderInfoLog(*shader).c_str());
        return false;
    }
    return true;
}

// Takes effect only at the next glLinkProgram, which is why link binds before linking.
void GLProgram::bindAttribLocation(const std::string& attributeName, GLuint index)
{
    glBindAttribLocation(_program, index, attributeName.c_str());
}

void GLProgram::bindPredefinedVertexAttribs()
{
    // Fixes the engine's attribute names to constant slots, so vertex pointers set by index, as in
    // DrawPrimitives, reach the same inputs in every program.
    bindAttribLocation(ATTRIBUTE_NAME_POSITION, VERTEX_ATTRIB_POSITION);
    bindAttribLocation(ATTRIBUTE_NAME_COLOR, VERTEX_ATTRIB_COLOR);
    bindAttribLocation(ATTRIBUTE_NAME_TEX_COORD, VERTEX_ATTRIB_TEX_COORD);
    bindAttribLocation(ATTRIBUTE_NAME_NORMAL, VERTEX_ATTRIB_NORMAL);
}

bool GLProgram::link()
{
    if (_program == 0) {
        logMessage("GLProgram: link without a program object");
        return false;
    }
    // Must come before glLinkProgram for the bindings to apply.
    bindPredefinedVertexAttribs();
    glLinkProgram(_program);
    GLint status = GL_FALSE;
    glGetProgramiv(_program, GL_LINK_STATUS, &status);
    const bool linked = status == GL_TRUE;
    if (!linked) {
        logMessage("GLProgram: program %u does not link: %s", _program, programInfoLog(_program).c_str());
    } else {
        // The attribute and uniform maps are rebuilt only on success; after a failed link they
        // keep whatever they held.
        parseVertexAttribs();
        parseUniforms();
    }
    // Runs after success and failure alike. Built-in uniform locations are not looked up here, so
    // updateUniforms must be called after a successful link.
    deleteShaders();
    return linked;
}

void GLProgram::parseVertexAttribs()
{
    // Rebuilt from scratch on each successful link.
    _vertexAttribs.clear();
    GLint activeAttributes = 0;
    glGetProgramiv(_program, GL_ACTIVE_ATTRIBUTES, &activeAttributes);
    if (activeAttributes < 1) {
        return;
    }
    GLint maxLength = 0;
    glGetProgramiv(_program, GL_ACTIVE_ATTRIBUTE_MAX_LENGTH, &maxLength);
    if (maxLength < 1) {
        return;
    }
    // GL's maximum length includes the terminating null; one more byte is kept spare.
    std::vector<GLchar> buffer(static_cast<size_t>(maxLength) + 1, '\0');
    for (GLint i = 0; i < activeAttributes; ++i) {
        VertexAttrib attribute;
        GLsizei length = 0;
        glGetActiveAttrib(_program, static_cast<GLuint>(i), maxLength, &length, &attribute.size,
            &attribute.type, buffer.data());
        // Uses the written length, which excludes the null.
        attribute.name.assign(buffer.data(), static_cast<size_t>(length));
        // For the four predefined names this is the slot bound in bindPredefinedVertexAttribs.
        attribute.index = static_cast<GLuint>(glGetAttribLocation(_program, attribute.name.c_str()));
        // A repeated name overwrites the earlier entry.
        _vertexAttribs[attribute.name] = attribute;
    }
}

void GLProgram::parseUniforms()
{
    _userUniforms.clear();
    GLint activeUniforms = 0;
    glGetProgramiv(_program, GL_ACTIVE_UNIFORMS, &activeUniforms);
    if (activeUniforms < 1) {
        return;
    }
    GLint maxLength = 0;
    glGetProgramiv(_program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &maxLength);
    if (maxLength < 1) {
        return;
    }
    std::vector<GLchar> buffer(static_cast<size_t>(maxLength) + 1, '\0');
    for (GLint i = 0; i < activeUniforms; ++i) {
        Uniform uniform;
        GLsizei length = 0;
        glGetActiveUniform(_program, static_cast<GLuint>(i), maxLength, &length, &uniform.size, &uniform.type,
            buffer.data());
        uniform.name.assign(buffer.data(), static_cast<size_t>(length));
        // EN_ built-ins are tracked in _builtInUniforms by updateUniforms, not in this map.
        if (uniform.name.compare(0, 3, "EN_") == 0) {
            continue;
        }
        // An array is reported with its first index appended ("u_palette[0]").
        if (uniform.size > 1 && maxLength > 3) {
            // Example: "u_palette[0]" with size 8 is stored as "u_palette", so
            // getUniform("u_palette") finds it, and its location is that of element 0.
            const size_t bracket = uniform.name.rfind('[');
            if (bracket != std::string::npos) {
                uniform.name.resize(bracket);
            }
        }
        uniform.location = glGetUniformLocation(_program, uniform.name.c_str());
        // Drains every pending GL error flag, so none raised here shows up in a later glGetError
        // check.
        while (glGetError() != GL_NO_ERROR) { }
        _userUniforms[uniform.name] = uniform;
    }
}

void GLProgram::deleteShaders()
{
    if (_vertShader != 0) {
        glDeleteShader(_vertShader);
        _vertShader = 0;
    }
    if (_fragShader != 0) {
        glDeleteShader(_fragShader);
        _fragShader = 0;
    }
}

void GLProgram::updateUniforms()
{
    if (_program == 0) {
        return;
    }
    // Ordered to match the UNIFORM_ index constants, since _builtInUniforms[i] receives the
    // location of names[i].
    static const char* const names[UNIFORM_MAX] = {
        UNIFORM_NAME_P_MATRIX,
        UNIFORM_NAME_MV_MATRIX,
        UNIFORM_NAME_MVP_MATRIX,
        UNIFORM_NAME_TIME,
        UNIFORM_NAME_SIN_TIME,
        UNIFORM_NAME_COS_TIME,
        UNIFORM_NAME_RANDOM01,
        UNIFORM_NAME_SAMPLER0,
        UNIFORM_NAME_SAMPLER1,
        UNIFORM_NAME_SAMPLER2,
        UNIFORM_NAME_SAMPLER3,
    };
    for (int i = 0; i < UNIFORM_MAX; ++i) {
        _builtInUniforms[i] = glGetUniformLocation(_program, names[i]);
    }
    // A flag is set only when the linked program keeps that uniform active;
    // setUniformsForBuiltinsMV skips the others.
    _flags.usesP = _builtInUniforms[UNIFORM_P_MATRIX] != -1;
    _flags.usesMV = _builtInUniforms[UNIFORM_MV_MATRIX] != -1;
    _flags.usesMVP = _builtInUniforms[UNIFORM_MVP_MATRIX] != -1;
    _flags.usesTime = _builtInUniforms[UNIFORM_TIME] != -1 || _builtInUniforms[UNIFORM_SIN_TIME] != -1
        || _builtInUniforms[UNIFORM_COS_TIME] != -1;
    _flags.usesRandom = _builtInUniforms[UNIFORM_RANDOM01] != -1;

    // glUniform writes to the current program, so this one must be in use before the samplers are
    // set.
    use();
    for (int unit = 0; unit < 4; ++unit) {
        const GLint location = _builtInUniforms[UNIFORM_SAMPLER0 + unit];
        if (location != -1) {
            // EN_Texture<n> reads texture unit n; for example, EN_Texture2 is set to unit 2.
            setUniformLocationWith1i(location, unit);
        }
    }
}

void GLProgram::use()
{
    GL::useProgram(_program);
}

void GLProgram::setUniformsForBuiltins()
{
    // Uses the Director's current model-view matrix.
    setUniformsForBuiltinsMV(Director::getInstance()->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW));
}

void GLProgram::setUniformsForBuiltinsMV(const Mat4& modelView)
{
    // Does not make the program current, so callers call use first, as BatchCommand and
    // DrawPrimitives do.
    Director* director = Director::getInstance();
    const Mat4 projection = director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    if (_flags.usesP) {
        setUniformLocationWithMatrix4fv(_builtInUniforms[UNIFORM_P_MATRIX], projection.m, 1);
    }
    if (_flags.usesMV) {
        setUniformLocationWithMatrix4fv(_builtInUniforms[UNIFORM_MV_MATRIX], modelView.m, 1);
    }
    if (_flags.usesMVP) {
        const Mat4 modelViewProjection = projection * modelView;
        setUniformLocationWithMatrix4fv(_builtInUniforms[UNIFORM_MVP_MATRIX], modelViewProjection.m, 1);
    }
    if (_flags.usesTime) {
        // Elapsed time is frames times the interval. For example, 120 frames at 1/60 s give 2.0,
        // so EN_Time becomes (0.2, 2, 4, 8) and EN_SinTime becomes (0.25, 0.5, 1, sin 2).
        const float time = static_cast<float>(director->getTotalFrames() * director->getAnimationInterval());
        setUniformLocationWith4f(
            _builtInUniforms[UNIFORM_TIME], time / 10.0f, time, time * 2.0f, time * 4.0f);
        setUniformLocationWith4f(
            _builtInUniforms[UNIFORM_SIN_TIME], time / 8.0f, time / 4.0f, time / 2.0f, std::sin(time));
        setUniformLocationWith4f(
            _builtInUniforms[UNIFORM_COS_TIME], time / 8.0f, time / 4.0f, time / 2.0f, std::cos(time));
    }
    if (_flags.usesRandom) {
        // Four separate std::rand draws per call, one for each component.
        setUniformLocationWith4f(_builtInUniforms[UNIFORM_RANDOM01], std::rand() / 32767.0f,
            std::rand() / 32767.0f, std::rand() / 32767.0f, std::rand() / 32767.0f);
    }
}

GLint GLProgram::getUniformLocation(const std::string& name) const
{
    // Asks GL on every call without using a cache; a missing or inactive name gives -1.
    return glGetUniformLocation(_program, name.c_str());
}

Uniform* GLProgram::getUniform(const std::string& name)
{
    // Holds only user uniforms filled by parseUniforms, so EN_ built-ins are never found here. The
    // pointer stays valid until the next successful link clears the map.
    auto it = _userUniforms.find(name);
    return it == _userUniforms.end() ? nullptr : &it->second;
}

VertexAttrib* GLProgram::getVertexAttrib(const std::string& name)
{
    auto it = _vertexAttribs.find(name);
    return it == _vertexAttribs.end() ? nullptr : &it->second;
}

bool GLProgram::updateUniformLocation(GLint location, const void* data, size_t bytes)
{
    // Negative locations, such as the -1 of an absent uniform, are never cached or written.
    if (location < 0) {
        return false;
    }
    const auto* first = static_cast<const unsigned char*>(data);
    auto it = _hashForUniforms.find(location);
    // First write to this location: store the bytes and report a change.
    if (it == _hashForUniforms.end()) {
        _hashForUniforms.emplace(location, std::vector<unsigned char>(first, first + bytes));
        return true;
    }
    std::vector<unsigned char>& cached = it->second;
    // Same size and same bytes as last time, so no GL call is needed. Example:
    // setUniformLocationWith1i(3, 0) called twice issues glUniform1i only once.
    if (cached.size() == bytes && std::memcmp(cached.data(), data, bytes) == 0) {
        return false;
    }
    // The size or content differs, so the cached bytes are replaced; this also happens when a
    // different setter writes the same location.
    cached.assign(first, first + bytes);
    return true;
}

bool GLProgram::setUniformLocationWith1i(GLint location, GLint i1)
{
    // Each setter issues its glUniform call only when the cache reports a change, and returns
    // whether it did.
    if (!updateUniformLocation(location, &i1, sizeof(i1))) {
        return false;
    }
    glUniform1i(location, i1);
    return true;
}

bool GLProgram::setUniformLocationWith1f(GLint location, GLfloat f1)
{
    if (!updateUniformLocation(location, &f1, sizeof(f1))) {
        return false;
    }
    glUniform1f(location, f1);
    return true;
}

bool GLProgram::setUniformLocationWith2f(GLint location, GLfloat f1, GLfloat f2)
{
    const GLfloat floats[2] = { f1, f2 };
    if (!updateUniformLocation(location, floats, sizeof(floats))) {
        return false;
    }
    glUniform2f(location, f1, f2);
    return true;
}

bool GLProgram::setUniformLocationWith3f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3)
{
    const GLfloat floats[3] = { f1, f2, f3 };
    if (!updateUniformLocation(location, floats, sizeof(floats))) {
        return false;
    }
    glUniform3f(location, f1, f2, f3);
    return true;
}

bool GLProgram::setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4)
{
    const GLfloat floats[4] = { f1, f2, f3, f4 };
    if (!updateUniformLocation(location, floats, sizeof(floats))) {
        return false;
    }
    glUniform4f(location, f1, f2, f3, f4);
    return true;
}

bool GLProgram::setUniformLocationWith4fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays)
{
    // Four floats per array, so numberOfArrays 1 compares 16 bytes; a null pointer writes nothing.
    if (!floats || !updateUniformLocation(location, floats, sizeof(GLfloat) * 4 * numberOfArrays)) {
        return false;
    }
    glUniform4fv(location, static_cast<GLsizei>(numberOfArrays), floats);
    return true;
}

bool GLProgram::setUniformLocationWithMatrix4fv(
    GLint location, const GLfloat* matrixArray, unsigned int numberOfMatrices)
{
    // Sixteen floats (64 bytes) per matrix, uploaded without transposing; a null pointer writes
    // nothing.
    if (!matrixArray
        || !updateUniformLocation(location, matrixArray, sizeof(GLfloat) * 16 * numberOfMatrices)) {
        return false;
    }
    glUniformMatrix4fv(location, static_cast<GLsizei>(numberOfMatrices), GL_FALSE, matrixArray);
    return true;
}

std::string GLProgram::getDescription() const
{
    char text[128];
    // The object address is printed in hex after a cast through uintptr_t; text longer than 127
    // characters is cut.
    std::snprintf(text, sizeof(text),
        "<GLProgram = %08lX | Program = %i, VertexShader = %i, FragmentShader = %i>",
        static_cast<unsigned long>(reinterpret_cast<uintptr_t>(this)), static_cast<int>(_program),
        static_cast<int>(_vertShader), static_cast<int>(_fragShader));
    return text;
}

} // namespace engine
