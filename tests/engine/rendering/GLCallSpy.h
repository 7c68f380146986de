/*
 * Intercepts nine GLEW entry points by overwriting their global function pointers with static spy
 * functions while a GLCallSpy is alive. Each spy bumps a counter on the live instance, which it
 * finds through s_current, then forwards to the pointer saved at construction, so GL still does
 * the work. The constructor must run after GLEW has loaded its pointers. The destructor writes the
 * saved pointers back and clears s_current.
 */
#pragma once

#include <GL/glew.h>

namespace tvtest {

// Counts calls made through a few GLEW entry points while it is alive (one spy
// at a time). Calls still reach GL.
class GLCallSpy {
public:
    GLCallSpy();
    ~GLCallSpy();
    // Copying is deleted because a copy would restore the pointers and clear s_current a second
    // time.
    GLCallSpy(const GLCallSpy&) = delete;
    GLCallSpy& operator=(const GLCallSpy&) = delete;

    // Public counters a test reads after the code under test has run. Each starts at 0 and counts
    // only calls made while this spy is installed.
    int useProgram = 0;
    int activeTexture = 0;
    int enableVertexAttribArray = 0;
    int disableVertexAttribArray = 0;
    int uniform1i = 0;
    int uniform4f = 0;
    int uniformMatrix4fv = 0;
    int bufferData = 0;
    int bufferSubData = 0;
    // The index passed to the most recent glEnableVertexAttribArray. It stays 0 when there was
    // none, so check the counter first.
    GLuint lastEnabledAttrib = 0;
    GLuint lastDisabledAttrib = 0;

private:
    // The installed spy. The static spies have no other way to reach it, which limits the program
    // to one live spy at a time.
    static GLCallSpy* s_current;
    static void GLAPIENTRY spyUseProgram(GLuint program);
    static void GLAPIENTRY spyActiveTexture(GLenum unit);
    static void GLAPIENTRY spyEnableVertexAttribArray(GLuint index);
    static void GLAPIENTRY spyDisableVertexAttribArray(GLuint index);
    static void GLAPIENTRY spyUniform1i(GLint location, GLint v0);
    static void GLAPIENTRY spyUniform4f(GLint location, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3);
    static void GLAPIENTRY spyUniformMatrix4fv(
        GLint location, GLsizei count, GLboolean transpose, const GLfloat* value);
    static void GLAPIENTRY spyBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage);
    static void GLAPIENTRY spyBufferSubData(
        GLenum target, GLintptr offset, GLsizeiptr size, const void* data);

    // The original pointers, captured in the initialiser list before the constructor body
    // overwrites the globals.
    PFNGLUSEPROGRAMPROC _useProgram;
    PFNGLACTIVETEXTUREPROC _activeTexture;
    PFNGLENABLEVERTEXATTRIBARRAYPROC _enableVertexAttribArray;
    PFNGLDISABLEVERTEXATTRIBARRAYPROC _disableVertexAttribArray;
    PFNGLUNIFORM1IPROC _uniform1i;
    PFNGLUNIFORM4FPROC _uniform4f;
    PFNGLUNIFORMMATRIX4FVPROC _uniformMatrix4fv;
    PFNGLBUFFERDATAPROC _bufferData;
    PFNGLBUFFERSUBDATAPROC _bufferSubData;
};

// An inline variable, so every test source that includes this header shares one s_current.
inline GLCallSpy* GLCallSpy::s_current = nullptr;

inline GLCallSpy::GLCallSpy()
    : _useProgram(__glewUseProgram)
    , _activeTexture(__glewActiveTexture)
    , _enableVertexAttribArray(__glewEnableVertexAttribArray)
    , _disableVertexAttribArray(__glewDisableVertexAttribArray)
    , _uniform1i(__glewUniform1i)
    , _uniform4f(__glewUniform4f)
    , _uniformMatrix4fv(__glewUniformMatrix4fv)
    , _bufferData(__glewBufferData)
    , _bufferSubData(__glewBufferSubData)
{
    // s_current is set before the pointers are swapped, so any spy that runs finds an instance.
    s_current = this;
    __glewUseProgram = spyUseProgram;
    __glewActiveTexture = spyActiveTexture;
    __glewEnableVertexAttribArray = spyEnableVertexAttribArray;
    __glewDisableVertexAttribArray = spyDisableVertexAttribArray;
    __glewUniform1i = spyUniform1i;
    __glewUniform4f = spyUniform4f;
    __glewUniformMatrix4fv = spyUniformMatrix4fv;
    __glewBufferData = spyBufferData;
    __glewBufferSubData = spyBufferSubData;
}

inline GLCallSpy::~GLCallSpy()
{
    __glewUseProgram = _useProgram;
    __glewActiveTexture = _activeTexture;
    __glewEnableVertexAttribArray = _enableVertexAttribArray;
    __glewDisableVertexAttribArray = _disableVertexAttribArray;
    __glewUniform1i = _uniform1i;
    __glewUniform4f = _uniform4f;
    __glewUniformMatrix4fv = _uniformMatrix4fv;
    __glewBufferData = _bufferData;
    __glewBufferSubData = _bufferSubData;
    // Cleared only after the originals are back in place, so no spy can run against a null
    // instance.
    s_current = nullptr;
}

inline void GLAPIENTRY GLCallSpy::spyUseProgram(GLuint program)
{
    ++s_current->useProgram;
    // Forwards through the saved pointer rather than __glewUseProgram, which now points back at
    // this spy and would recurse.
    s_current->_useProgram(program);
}

inline void GLAPIENTRY GLCallSpy::spyActiveTexture(GLenum unit)
{
    ++s_current->activeTexture;
    s_current->_activeTexture(unit);
}

inline void GLAPIENTRY GLCallSpy::spyEnableVertexAttribArray(GLuint index)
{
    ++s_current->enableVertexAttribArray;
    // Only the latest index is kept; earlier ones are overwritten.
    s_current->lastEnabledAttrib = index;
    s_current->_enableVertexAttribArray(index);
}

inline void GLAPIENTRY GLCallSpy::spyDisableVertexAttribArray(GLuint index)
{
    ++s_current->disableVertexAttribArray;
    s_current->lastDisabledAttrib = index;
    s_current->_disableVertexAttribArray(index);
}

inline void GLAPIENTRY GLCallSpy::spyUniform1i(GLint location, GLint v0)
{
    ++s_current->uniform1i;
    s_current->_uniform1i(location, v0);
}

inline void GLAPIENTRY GLCallSpy::spyUniform4f(GLint location, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3)
{
    ++s_current->uniform4f;
    s_current->_uniform4f(location, v0, v1, v2, v3);
}

inline void GLAPIENTRY GLCallSpy::spyUniformMatrix4fv(
    GLint location, GLsizei count, GLboolean transpose, const GLfloat* value)
{
    ++s_current->uniformMatrix4fv;
    s_current->_uniformMatrix4fv(location, count, transpose, value);
}

inline void GLAPIENTRY GLCallSpy::spyBufferData(
    GLenum target, GLsizeiptr size, const void* data, GLenum usage)
{
    ++s_current->bufferData;
    s_current->_bufferData(target, size, data, usage);
}

inline void GLAPIENTRY GLCallSpy::spyBufferSubData(
    GLenum target, GLintptr offset, GLsizeiptr size, const void* data)
{
    ++s_current->bufferSubData;
    s_current->_bufferSubData(target, offset, size, data);
}

} // namespace tvtest
