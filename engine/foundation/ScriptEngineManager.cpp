#include "engine/foundation/ScriptEngineManager.h"

#include "engine/foundation/Ref.h"

namespace engine {

namespace {
ScriptEngineManager* g_scriptEngineManager = nullptr;
}

ScriptEngineManager* ScriptEngineManager::getInstance()
{
    if (!g_scriptEngineManager) {
        g_scriptEngineManager = new ScriptEngineManager();
    }
    return g_scriptEngineManager;
}

void ScriptEngineManager::destroyInstance()
{
    delete g_scriptEngineManager;
    g_scriptEngineManager = nullptr;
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
