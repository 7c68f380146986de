#pragma once

#include <GL/glew.h>

#include "engine/foundation/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/window/GLView.h"
#include "engine/scenegraph/Scene.h"
#include "platform/FrameClock.h"

#include <functional>
#include <string>
#include <vector>

namespace tvtest {

// A clock that moves only when told to.
class SteppedClock : public platform::FrameClock {
public:
    explicit SteppedClock(int64_t ticksPerSecond = 60)
        : _frequency(ticksPerSecond)
    {
    }
    int64_t frequency() const override { return _frequency; }
    int64_t now() const override { return _now; }
    void waitUntil(int64_t) override { }
    void advance(int64_t ticks = 1) { _now += ticks; }

private:
    int64_t _frequency;
    int64_t _now = 1000;
};

// Names of calls in the order they happened.
using CallLog = std::vector<std::string>;

// A window without a window: records what the director asks. Without
// glReady it reports no GL context, so the director makes no GL calls; with
// it, the context current on the thread (a GL test's) stands in for its own,
// and each drawn frame ends in glFinish where a real window would swap:
// otherwise the software renderer keeps queueing the frames it was given.
class FakeView : public engine::GLView {
public:
    explicit FakeView(CallLog* log, bool glReady = false)
        : _log(log)
        , _glReady(glReady)
    {
    }
    void end() override
    {
        record("view.end");
        // The director's reference goes with the window.
        release();
    }
    bool isOpenGLReady() override { return _glReady; }
    void swapBuffers() override
    {
        record("swapBuffers");
        if (_glReady) {
            glFinish();
        }
    }
    void setIMEKeyboardState(bool) override { }
    void pollInputEvents() override { record("pollInputEvents"); }
    bool windowShouldClose() override { return false; }
    void pollEvents() override { }
    void setViewPortInPoints(float x, float y, float w, float h) override
    {
        viewport[0] = x;
        viewport[1] = y;
        viewport[2] = w;
        viewport[3] = h;
        if (_glReady) {
            GLView::setViewPortInPoints(x, y, w, h);
        }
    }

    float viewport[4] = { -1, -1, -1, -1 };

private:
    void record(const char* call)
    {
        if (_log) {
            _log->push_back(call);
        }
    }
    CallLog* _log;
    bool _glReady;
};

// A scene that records its lifecycle calls under its name.
class ProbeScene : public engine::Scene {
public:
    static ProbeScene* create(const std::string& name, CallLog* log)
    {
        auto* scene = new ProbeScene(name, log);
        scene->init();
        scene->autorelease();
        return scene;
    }
    ~ProbeScene() override { record("destroyed"); }
    void onEnter() override
    {
        record("onEnter");
        Scene::onEnter();
    }
    void onEnterTransitionDidFinish() override
    {
        record("onEnterTransitionDidFinish");
        Scene::onEnterTransitionDidFinish();
        if (whenEntered) {
            whenEntered();
        }
    }
    void onExit() override
    {
        record("onExit");
        Scene::onExit();
    }
    void onExitTransitionDidStart() override
    {
        record("onExitTransitionDidStart");
        Scene::onExitTransitionDidStart();
    }
    void cleanup() override
    {
        record("cleanup");
        Scene::cleanup();
    }
    void visit(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) override
    {
        record("visit");
        Scene::visit(renderer, transform, flags);
    }

    // Called once the scene has finished entering (after the call is recorded).
    std::function<void()> whenEntered;

private:
    ProbeScene(std::string name, CallLog* log)
        : _name(std::move(name))
        , _log(log)
    {
    }
    void record(const char* call) { _log->push_back(_name + "." + call); }

    std::string _name;
    CallLog* _log;
};

// Ends the director (when one exists) with the purge pass, and empties the pool.
inline void purgeDirector()
{
    if (engine::Director* director = engine::Director::existingInstance()) {
        director->end();
        director->mainLoop();
    }
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
}

} // namespace tvtest
