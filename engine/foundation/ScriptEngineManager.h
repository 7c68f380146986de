#pragma once

namespace engine {

class Ref;
class Node;

// A script language bridge. None is ever registered in this program; the
// registry exists so nodes and objects can forward their events to one.
class ScriptEngineProtocol {
public:
    virtual ~ScriptEngineProtocol() = default;
    // 2 means the engine owns a script object for every Ref.
    virtual int getScriptType() const { return 0; }
    virtual void removeScriptObjectByObject(Ref* object) = 0;
    virtual int sendNodeEvent(Node* node, int action) = 0;
};

class ScriptEngineManager {
public:
    // Created on first use with no engine; Ref's destructor is the first user.
    static ScriptEngineManager* getInstance();
    // Deletes the registered engine, if any, and the manager.
    static void destroyInstance();

    ScriptEngineProtocol* getScriptEngine() const { return _scriptEngine; }
    // Takes ownership; replaces (and deletes) any earlier engine.
    void setScriptEngine(ScriptEngineProtocol* engine);
    void removeScriptEngine();

    // Called from Ref's destructor: lets the engine drop its script object.
    void onRefDestroyed(Ref* object);

    static void sendNodeEvent(Node* node, int action);
    static void sendNodeEventExtended(Node* node, int action);
    static void sendNodeEventUnlessFromScript(Node* node, int action);

private:
    ScriptEngineManager() = default;
    ~ScriptEngineManager();

    ScriptEngineProtocol* _scriptEngine = nullptr;
};

} // namespace engine
