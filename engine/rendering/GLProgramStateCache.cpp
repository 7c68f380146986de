/*
 * Maps each GLProgram pointer to its one shared GLProgramState, created and initialised on first
 * request. Each stored state carries one retain from this cache, which is dropped when the entry
 * is replaced or removed, or when the cache is destroyed.
 */
#include "engine/rendering/GLProgramStateCache.h"

#include "engine/rendering/GLProgramState.h"

namespace engine {

namespace {
GLProgramStateCache* g_sharedStateCache = nullptr;
}

GLProgramStateCache* GLProgramStateCache::getInstance()
{
    if (!g_sharedStateCache) {
        g_sharedStateCache = new GLProgramStateCache();
    }
    return g_sharedStateCache;
}

void GLProgramStateCache::destroyInstance()
{
    delete g_sharedStateCache;
    g_sharedStateCache = nullptr;
}

GLProgramStateCache::~GLProgramStateCache()
{
    for (auto& entry : _states) {
        entry.second->release();
    }
}

GLProgramState* GLProgramStateCache::getGLProgramState(GLProgram* program)
{
    // A null program never gets a state.
    if (!program) {
        return nullptr;
    }
    auto it = _states.find(program);
    if (it != _states.end()) {
        return it->second;
    }
    auto* state = new GLProgramState();
    const bool ready = state->init(program);
    if (ready) {
        addGLProgramState(program, state);
    }
    // The cache's reference keeps a ready state alive; a failed one dies here.
    state->release();
    return ready ? state : nullptr;
}

void GLProgramStateCache::addGLProgramState(GLProgram* program, GLProgramState* state)
{
    if (!program || !state) {
        return;
    }
    // Retained before the old entry is released, so re-adding the state already stored keeps it
    // alive.
    state->retain();
    auto it = _states.find(program);
    if (it != _states.end()) {
        it->second->release();
        it->second = state;
    } else {
        _states.emplace(program, state);
    }
}

void GLProgramStateCache::removeGLProgramState(GLProgram* program)
{
    auto it = _states.find(program);
    if (it != _states.end()) {
        // Drops only the cache's retain; nodes that still hold the state keep it alive.
        it->second->release();
        _states.erase(it);
    }
}

} // namespace engine
