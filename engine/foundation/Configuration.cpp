/*
 * Collects build settings at construction and GL driver facts in gatherGPUInfo() into one
 * key-value dictionary, and mirrors the capability answers in typed fields. getInstance() makes
 * the singleton lazily and destroyInstance() releases it. getValue, setValue and getInfo read and
 * write the same dictionary, while checkForGLExtension searches the extension text that
 * gatherGPUInfo() keeps.
 */
#include "engine/foundation/Configuration.h"

#include "engine/foundation/io/ZipUtils.h"

#include <GL/glew.h>

namespace engine {

namespace {

Configuration* s_sharedConfiguration = nullptr;

// glGetString returns null without a current context or on error; the helper turns that into empty
// text.
std::string glString(GLenum name)
{
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? std::string(text) : std::string();
}

} // namespace

Configuration* Configuration::getInstance()
{
    if (!s_sharedConfiguration) {
        s_sharedConfiguration = new Configuration();
    }
    return s_sharedConfiguration;
}

void Configuration::destroyInstance()
{
    if (s_sharedConfiguration) {
        // Released rather than deleted, because the instance is a Ref created with count 1.
        s_sharedConfiguration->release();
        s_sharedConfiguration = nullptr;
    }
}

Configuration::Configuration()
{
    _valueDict["engine.version"] = Value(engineVersion());
    _valueDict["engine.compiled_with_profiler"] = Value(false);
    _valueDict["engine.compiled_with_gl_state_cache"] = Value(true);
    _valueDict["engine.build_type"] = Value("RELEASE");
}

// Stores the extension test under the key and returns it, so one call fills both the dictionary
// entry and the field.
bool Configuration::setFlag(const char* key, const char* extension)
{
    const bool present = checkForGLExtension(extension);
    _valueDict[key] = Value(present);
    return present;
}

void Configuration::gatherGPUInfo()
{
    _valueDict["gl.vendor"] = Value(glString(GL_VENDOR));
    _valueDict["gl.renderer"] = Value(glString(GL_RENDERER));
    _valueDict["gl.version"] = Value(glString(GL_VERSION));

    _glExtensions = glString(GL_EXTENSIONS);
    _glExtensionsGathered = true;

    // Zeroed before each query so that a call which writes nothing leaves 0 rather than the
    // previous limit.
    GLint value = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &value);
    _maxTextureSize = value;
    _valueDict["gl.max_texture_size"] = Value(_maxTextureSize);

    value = 0;
    glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &value);
    _maxTextureUnits = value;
    _valueDict["gl.max_texture_units"] = Value(_maxTextureUnits);

    _supportsETC1 = setFlag("gl.supports_ETC1", "GL_OES_compressed_ETC1_RGB8_texture");
    _supportsS3TC = setFlag("gl.supports_S3TC", "GL_EXT_texture_compression_s3tc");
    _supportsATITC = setFlag("gl.supports_ATITC", "GL_AMD_compressed_ATC_texture");
    _supportsPVRTC = setFlag("gl.supports_PVRTC", "GL_IMG_texture_compression_pvrtc");
    // NPOT is recorded as supported without asking the driver.
    _supportsNPOT = true;
    _valueDict["gl.supports_NPOT"] = Value(true);
    _supportsBGRA8888 = setFlag("gl.supports_BGRA8888", "GL_IMG_texture_format_BGRA888");
    _supportsDiscardFramebuffer = setFlag("gl.supports_discard_framebuffer", "GL_EXT_discard_framebuffer");
    _supportsShareableVAO = setFlag("gl.supports_vertex_array_object", "vertex_array_object");
}

Value Configuration::getValue(const std::string& key, const Value& defaultValue) const
{
    auto it = _valueDict.find(key);
    return it == _valueDict.end() ? defaultValue : it->second;
}

void Configuration::setValue(const std::string& key, const Value& value)
{
    _valueDict[key] = value;
}

bool Configuration::checkForGLExtension(const std::string& searchName) const
{
    // Substring match, so a name that is a prefix of a longer extension name also counts as
    // present.
    return _glExtensionsGathered && _glExtensions.find(searchName) != std::string::npos;
}

std::string Configuration::getInfo() const
{
    return Value(_valueDict).getDescription();
}

} // namespace engine
