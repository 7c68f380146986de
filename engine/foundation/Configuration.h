#pragma once

#include "engine/foundation/Ref.h"
#include "engine/foundation/Value.h"

#include <string>

namespace engine {

// Process-wide record of build settings and of what the GL driver can do.
// The build keys ("engine.version", "engine.compiled_with_profiler",
// "engine.compiled_with_gl_state_cache", "engine.build_type") are set at
// creation; the "gl.*" keys and the capability fields by gatherGPUInfo(),
// until which every flag is false and every number 0.
class Configuration : public Ref {
public:
    // Created on the first call.
    static Configuration* getInstance();
    // Releases the instance; the next getInstance() makes a fresh one.
    static void destroyInstance();

    // Reads vendor, renderer, version, extensions and limits from GL. Needs a
    // current GL context; a driver that returns no text counts as empty text.
    // Calling it again overwrites everything.
    void gatherGPUInfo();

    // A copy of the stored value, or defaultValue when the key is missing.
    Value getValue(const std::string& key, const Value& defaultValue = Value()) const;
    void setValue(const std::string& key, const Value& value);

    // Plain substring test on the extension text; false before gatherGPUInfo().
    bool checkForGLExtension(const std::string& searchName) const;

    int getMaxTextureSize() const { return _maxTextureSize; }
    int getMaxTextureUnits() const { return _maxTextureUnits; }
    bool supportsPVRTC() const { return _supportsPVRTC; }
    // ETC1 is always decoded in software.
    bool supportsETC() const { return false; }
    bool supportsS3TC() const { return _supportsS3TC; }
    bool supportsATITC() const { return _supportsATITC; }
    bool supportsNPOT() const { return _supportsNPOT; }
    bool supportsBGRA8888() const { return _supportsBGRA8888; }
    bool supportsDiscardFramebuffer() const { return _supportsDiscardFramebuffer; }
    // Vertex array objects are never used.
    bool supportsShareableVAO() const { return false; }

    // A description of the whole value dictionary.
    std::string getInfo() const;

private:
    Configuration();

    bool setFlag(const char* key, const char* extension);

    int _maxTextureSize = 0;
    bool _supportsPVRTC = false;
    bool _supportsETC1 = false;
    bool _supportsS3TC = false;
    bool _supportsATITC = false;
    bool _supportsNPOT = false;
    bool _supportsBGRA8888 = false;
    bool _supportsDiscardFramebuffer = false;
    bool _supportsShareableVAO = false;
    int _maxTextureUnits = 0;
    // A copy of the driver's text: the driver's own pointer may not outlive
    // its context.
    std::string _glExtensions;
    bool _glExtensionsGathered = false;
    ValueMap _valueDict;
};

} // namespace engine
