#pragma once

#include "engine/foundation/Ref.h"

#include <string>
#include <unordered_map>

namespace engine {

class GLProgram;

// The process-wide registry of programs by key. The first getInstance builds
// the 18 built-in programs; the game adds its own. Every stored program is
// retained once by the cache. Main (GL context) thread only.
class GLProgramCache : public Ref {
public:
    // The built-in program kinds, in the order they are built.
    enum class DefaultProgram {
        POSITION_TEXTURE_COLOR,
        POSITION_TEXTURE_COLOR_NO_MVP,
        POSITION_TEXTURE_COLOR_ALPHA_TEST,
        POSITION_TEXTURE_COLOR_ALPHA_TEST_NO_MV,
        POSITION_COLOR,
        POSITION_COLOR_NO_MVP,
        POSITION_TEXTURE,
        POSITION_TEXTURE_U_COLOR,
        POSITION_TEXTURE_A8_COLOR,
        POSITION_U_COLOR,
        POSITION_LENGTH_TEXTURE_COLOR,
        LABEL_DISTANCEFIELD_NORMAL,
        LABEL_DISTANCEFIELD_GLOW,
        LABEL_NORMAL,
        LABEL_OUTLINE,
        POSITION_3D,
        POSITION_TEXTURE_3D,
        SKIN_POSITION_TEXTURE_3D,
        COUNT,
    };

    // Creates the cache with its built-in programs on first use. Needs a
    // current GL context.
    static GLProgramCache* getInstance();
    // Releases the cache and every program it holds (programs retained
    // elsewhere live on); the next getInstance builds fresh programs.
    static void destroyInstance();

    ~GLProgramCache() override;

    // Retains the program (when not null) under the key, releasing a program
    // already stored there.
    void addGLProgram(GLProgram* program, const std::string& key);
    // Null for a key that was never added.
    GLProgram* getGLProgram(const std::string& key) const;

    // Builds every built-in program; one that does not compile or link is
    // logged and left out of the cache.
    void loadDefaultGLPrograms();
    // Compiles, links and sets up one built-in program. False when a stage does
    // not compile or the program does not link, or for an unknown type.
    bool loadDefaultGLProgram(GLProgram* program, DefaultProgram type);

    // The key of a built-in program kind.
    static const char* keyForDefaultProgram(DefaultProgram type);

private:
    GLProgramCache() = default;

    std::unordered_map<std::string, GLProgram*> _programs;
};

} // namespace engine
