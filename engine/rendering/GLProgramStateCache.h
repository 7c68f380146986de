#pragma once

#include <unordered_map>

namespace engine {

class GLProgram;
class GLProgramState;

// The process-wide map from program to its one shared state. Each state in it
// is retained once by the cache. Main thread only.
class GLProgramStateCache {
public:
    static GLProgramStateCache* getInstance();
    // Releases every cached state and forgets the instance.
    static void destroyInstance();

    ~GLProgramStateCache();

    // The state of the program, made and cached on first request; null for a
    // null program.
    GLProgramState* getGLProgramState(GLProgram* program);
    // Replaces (and releases) a state already stored for the program.
    void addGLProgramState(GLProgram* program, GLProgramState* state);
    void removeGLProgramState(GLProgram* program);

private:
    GLProgramStateCache() = default;

    std::unordered_map<GLProgram*, GLProgramState*> _states;
};

} // namespace engine
