/*
 * Provides a probe action and a probe node that append named entries to a shared log. Every probe
 * given the same log writes to one vector, so the entries show the order of calls across actions
 * and nodes. The log is held by shared pointer, so it stays alive for the destructor's entry even
 * when the test no longer holds the probe.
 */
#pragma once

#include "engine/scenegraph/Action.h"
#include "engine/scenegraph/Node.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tvtest {

using CallLog = std::shared_ptr<std::vector<std::string>>;

inline CallLog makeLog()
{
    return std::make_shared<std::vector<std::string>>();
}

// An action that records its steps, stop and destruction in a log, runs
// optional hooks in each step and after its stop, and reports done after a set number of steps
// (never when negative).
class ProbeAction : public engine::FiniteTimeAction {
public:
    static ProbeAction* create(CallLog log, std::string name, int stepsUntilDone = -1)
    {
        auto* action = new ProbeAction(std::move(log), std::move(name), stepsUntilDone);
        // Returned autoreleased, so a caller that keeps the action must retain it.
        action->autorelease();
        return action;
    }

    // Records destruction, which lets a test see when the reference count reached zero.
    ~ProbeAction() override { _log->push_back(_name + ".released"); }

    // The clone shares the log, name and step limit, but its step count and elapsed time start
    // from zero and its hooks are empty.
    ProbeAction* clone() const override { return create(_log, _name, _stepsUntilDone); }
    ProbeAction* reverse() const override { return clone(); }

    // A limit of -1 is never done, and a limit of 0 is done before any step.
    bool isDone() const override { return _stepsUntilDone >= 0 && steps >= _stepsUntilDone; }
    void step(float dt) override
    {
        // The count and the log entry are updated before onStep runs, so the hook sees the current
        // step.
        ++steps;
        elapsed += dt;
        _log->push_back(_name + ".step");
        if (onStep) {
            onStep();
        }
    }
    void stop() override
    {
        _log->push_back(_name + ".stop");
        // The log entry and the base stop both come before onStop, so the hook runs on an already
        // stopped action.
        FiniteTimeAction::stop();
        if (onStop) {
            onStop();
        }
    }

    std::function<void()> onStep;
    std::function<void()> onStop;
    int steps = 0;
    float elapsed = 0.0f;

private:
    ProbeAction(CallLog log, std::string name, int stepsUntilDone)
        : _log(std::move(log))
        , _name(std::move(name))
        , _stepsUntilDone(stepsUntilDone)
    {
    }

    CallLog _log;
    std::string _name;
    int _stepsUntilDone;
};

// A node that records its draws and lifecycle notifications by name.
class ProbeNode : public engine::Node {
public:
    static ProbeNode* create(CallLog log, std::string name)
    {
        auto* node = new ProbeNode(std::move(log));
        // Log entries are built from getName() at call time, so renaming the node changes its
        // later entries.
        node->setName(name);
        node->autorelease();
        return node;
    }

    void draw(engine::Renderer*, const engine::Mat4& transform, uint32_t flags) override
    {
        // Records the flags and transform for later checks and draws nothing.
        _log->push_back(getName() + ".draw");
        lastDrawFlags = flags;
        lastDrawTransform = transform;
    }
    void onEnter() override
    {
        _log->push_back(getName() + ".onEnter");
        // Each lifecycle override logs before calling the base, so the node's entry precedes
        // anything that the base call logs.
        Node::onEnter();
    }
    void onEnterTransitionDidFinish() override
    {
        _log->push_back(getName() + ".onEnterTransitionDidFinish");
        Node::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override
    {
        _log->push_back(getName() + ".onExitTransitionDidStart");
        Node::onExitTransitionDidStart();
    }
    void onExit() override
    {
        _log->push_back(getName() + ".onExit");
        Node::onExit();
    }
    void cleanup() override
    {
        _log->push_back(getName() + ".cleanup");
        Node::cleanup();
    }
    void update(float dt) override
    {
        _log->push_back(getName() + ".update");
        Node::update(dt);
    }
    // Not an override, and it takes no part in stepping; a test must schedule it.
    void tick(float) { _log->push_back(getName() + ".tick"); }

    // All bits set marks that draw has not run yet.
    uint32_t lastDrawFlags = 0xFFFFFFFFu;
    engine::Mat4 lastDrawTransform;

private:
    explicit ProbeNode(CallLog log)
        : _log(std::move(log))
    {
    }

    CallLog _log;
};

} // namespace tvtest
