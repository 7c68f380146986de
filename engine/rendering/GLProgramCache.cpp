/*
 * Keeps a process-wide map from key to GLProgram and builds the built-in programs from a fixed
 * source table. getInstance creates the single cache lazily and fills it through
 * loadDefaultGLPrograms. That walks DefaultProgram in order and, for each kind, has
 * loadDefaultGLProgram compile the table's vertex and fragment sources, link and set up uniforms
 * before the result is stored under the table's key. addGLProgram, its removal path and the
 * destructor keep the rule that each map entry carries one retain from the cache.
 */
#include "engine/rendering/GLProgramCache.h"

#include "engine/foundation/Log.h"
#include "engine/rendering/GLProgram.h"
#include "engine/rendering/Shaders.h"

namespace engine {

namespace {

// Null until the first getInstance, and null again after destroyInstance, so the next getInstance
// rebuilds every built-in program.
GLProgramCache* g_sharedCache = nullptr;

// One table row: the cache key and the vertex and fragment sources compiled for one built-in kind;
// several rows share the same vertex or fragment source.
struct DefaultProgramSources {
    const char* key;
    const char* vertex;
    const char* fragment;
};

// Indexed by GLProgramCache::DefaultProgram.
const DefaultProgramSources kDefaultPrograms[] = {
    { GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR, shaders::positionTextureColorVert,
        shaders::positionTextureColorFrag },
    { GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP, shaders::positionTextureColorNoMVPVert,
        shaders::positionTextureColorFrag },
    { GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST, shaders::positionTextureColorVert,
        shaders::positionTextureColorAlphaTestFrag },
    { GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST_NO_MV, shaders::positionTextureColorNoMVPVert,
        shaders::positionTextureColorAlphaTestFrag },
    { GLProgram::SHADER_NAME_POSITION_COLOR, shaders::positionColorVert, shaders::positionColorFrag },
    { GLProgram::SHADER_NAME_POSITION_COLOR_NO_MVP, shaders::positionTextureColorNoMVPVert,
        shaders::positionColorFrag },
    { GLProgram::SHADER_NAME_POSITION_TEXTURE, shaders::positionTextureVert, shaders::positionTextureFrag },
    { GLProgram::SHADER_NAME_POSITION_TEXTURE_U_COLOR, shaders::positionTextureVert,
        shaders::positionTextureUColorFrag },
    { GLProgram::SHADER_NAME_POSITION_TEXTURE_A8_COLOR, shaders::positionTextureColorVert,
        shaders::positionTextureA8ColorFrag },
    { GLProgram::SHADER_NAME_POSITION_U_COLOR, shaders::positionUColorVert, shaders::positionColorFrag },
    { GLProgram::SHADER_NAME_POSITION_LENGTH_TEXTURE_COLOR, shaders::positionLengthTextureColorVert,
        shaders::positionLengthTextureColorFrag },
    // Label letters reach the renderer as quad batches already in world space.
    { GLProgram::SHADER_NAME_LABEL_DISTANCEFIELD_NORMAL, shaders::positionTextureColorNoMVPVert,
        shaders::labelDistanceFieldNormalFrag },
    { GLProgram::SHADER_NAME_LABEL_DISTANCEFIELD_GLOW, shaders::positionTextureColorNoMVPVert,
        shaders::labelDistanceFieldGlowFrag },
    { GLProgram::SHADER_NAME_LABEL_NORMAL, shaders::positionTextureColorNoMVPVert, shaders::labelNormalFrag },
    { GLProgram::SHADER_NAME_LABEL_OUTLINE, shaders::positionTextureColorNoMVPVert, shaders::labelOutlineFrag },
    { GLProgram::SHADER_3D_POSITION, shaders::position3DVert, shaders::colorFrag3D },
    { GLProgram::SHADER_3D_POSITION_TEXTURE, shaders::position3DVert, shaders::textureFrag3D },
    { GLProgram::SHADER_3D_SKINPOSITION_TEXTURE, shaders::skinPosition3DVert, shaders::textureFrag3D },
};

// Keeps the table and the enum the same length, so a DefaultProgram kind without a row, or a row
// without a kind, fails to compile instead of indexing past the table.
static_assert(sizeof(kDefaultPrograms) / sizeof(kDefaultPrograms[0])
    == static_cast<size_t>(GLProgramCache::DefaultProgram::COUNT));

// Guards table indexing against values outside the enum's range; COUNT itself, index 18, is
// rejected like any negative value.
bool isKnown(GLProgramCache::DefaultProgram type)
{
    const int index = static_cast<int>(type);
    return index >= 0 && index < static_cast<int>(GLProgramCache::DefaultProgram::COUNT);
}

} // namespace

GLProgramCache* GLProgramCache::getInstance()
{
    if (!g_sharedCache) {
        g_sharedCache = new GLProgramCache();
        g_sharedCache->loadDefaultGLPrograms();
    }
    return g_sharedCache;
}

void GLProgramCache::destroyInstance()
{
    if (g_sharedCache) {
        g_sharedCache->release();
        g_sharedCache = nullptr;
    }
}

GLProgramCache::~GLProgramCache()
{
    // Drops the one retain each entry took in addGLProgram; programs retained elsewhere outlive
    // the cache.
    for (auto& entry : _programs) {
        entry.second->release();
    }
}

void GLProgramCache::addGLProgram(GLProgram* program, const std::string& key)
{
    // Retaining before the old entry is released matters when the same program is added again
    // under its own key: its count goes up then down and never reaches the release first.
    if (program) {
        program->retain();
    }
    auto it = _programs.find(key);
    if (it != _programs.end()) {
        GLProgram* old = it->second;
        if (program) {
            it->second = program;
        } else {
            _programs.erase(it);
        }
        old->release();
    } else if (program) {
        _programs.emplace(key, program);
    }
}

GLProgram* GLProgramCache::getGLProgram(const std::string& key) const
{
    auto it = _programs.find(key);
    return it == _programs.end() ? nullptr : it->second;
}

void GLProgramCache::loadDefaultGLPrograms()
{
    // A kind that fails is logged and skipped, so getGLProgram later returns null for its key.
    for (int i = 0; i < static_cast<int>(DefaultProgram::COUNT); ++i) {
        const auto type = static_cast<DefaultProgram>(i);
        auto* program = new GLProgram();
        if (loadDefaultGLProgram(program, type)) {
            addGLProgram(program, keyForDefaultProgram(type));
        } else {
            logMessage(
                "GLProgramCache: the built-in program '%s' is not available", keyForDefaultProgram(type));
        }
        // Drops the loop's own reference: a stored program lives on through the cache's retain,
        // and a failed one is not held by the cache.
        program->release();
    }
}

bool GLProgramCache::loadDefaultGLProgram(GLProgram* program, DefaultProgram type)
{
    if (!program || !isKnown(type)) {
        return false;
    }
    const DefaultProgramSources& sources = kDefaultPrograms[static_cast<int>(type)];
    if (!program->initWithByteArrays(sources.vertex, sources.fragment)) {
        return false;
    }
    // Must come before link, because attribute bindings take effect only at the next link; for
    // this kind the name aVertex is also mapped to the position index.
    if (type == DefaultProgram::POSITION_U_COLOR) {
        program->bindAttribLocation("aVertex", GLProgram::VERTEX_ATTRIB_POSITION);
    }
    if (!program->link()) {
        return false;
    }
    // Runs only after a successful link, since the built-in uniform locations can be looked up
    // only in a linked program.
    program->updateUniforms();
    return true;
}

const char* GLProgramCache::keyForDefaultProgram(DefaultProgram type)
{
    // An unknown type yields an empty key instead of reading past the table.
    return isKnown(type) ? kDefaultPrograms[static_cast<int>(type)].key : "";
}

} // namespace engine
