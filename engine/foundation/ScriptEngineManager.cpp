#include "engine/foundation/ScriptEngineManager.h"

#include "engine/foundation/Ref.h"

#include <atomic>
#include <mutex>

namespace engine {

namespace {
// Every Ref's destructor asks for the instance, also on the texture cache's
// loader thread, so it is made once under a lock and published whole.
std::atomic<ScriptEngineManager*> g_scriptEngineManager { nullptr };
std::mutex g_creationMutex;
}

ScriptEngineManager* ScriptEngineManager::getInstance()
{
    ScriptEngineManager* instance = g_scriptEngineManager.load(std::memory_order_acquire);
    if (!instance) {
        std::lock_guard<std::mutex> lock(g_creationMutex);
        instance = g_scriptEngineManager.load(std::memory_order_acquire);
        if (!instance) {
            instance = new ScriptEngineManager();
            g_scriptEngineManager.store(instance, std::memory_order_release);
        }
    }
    return instance;
}

void ScriptEngineManager::destroyInstance()
{
    // Taken out before it is deleted: a Ref the engine drops meanwhile meets
    // no half-destroyed manager.
    delete g_scriptEngineManager.exchange(nullptr, std::memory_order_acq_rel);
}

ScriptEngineManager::~ScriptEngineManager()
{
    removeScriptEngine();
}

void ScriptEngineManager::setScriptEngine(ScriptEngineProtocol* engine)
{
    if (engine != _scriptEngine) {
        removeScriptEngine();
        _scriptEngine = engine;
    }
}

void ScriptEngineManager::removeScriptEngine()
{
    delete _scriptEngine;
    _scriptEngine = nullptr;
}

void ScriptEngineManager::onRefDestroyed(Ref* object)
{
    if (!_scriptEngine) {
        return;
    }
    if (object->_luaID != 0 || _scriptEngine->getScriptType() == 2) {
        _scriptEngine->removeScriptObjectByObject(object);
    }
}

void ScriptEngineManager::sendNodeEvent(Node* node, int action)
{
    if (auto* engine = getInstance()->_scriptEngine) {
        engine->sendNodeEvent(node, action);
    }
}

void ScriptEngineManager::sendNodeEventExtended(Node* node, int action)
{
    sendNodeEvent(node, action);
}

void ScriptEngineManager::sendNodeEventUnlessFromScript(Node* node, int action)
{
    sendNodeEvent(node, action);
}

} // namespace engine
