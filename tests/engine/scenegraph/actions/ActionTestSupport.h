#pragma once

#include "engine/foundation/AutoreleasePool.h"
#include "engine/scenegraph/Action.h"
#include "engine/scenegraph/Node.h"
#include "engine/scenegraph/actions/ActionInterval.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace tvtest {

// An interval action that records its starts, updates (with t to three
// decimals) and stops in a shared log.
class RecordingAction : public engine::ActionInterval {
public:
    static RecordingAction* create(std::vector<std::string>* log, std::string name, float duration)
    {
        auto* action = new RecordingAction(log, std::move(name));
        action->initWithDuration(duration);
        action->autorelease();
        return action;
    }

    RecordingAction* clone() const override { return create(_log, _name, _duration); }
    RecordingAction* reverse() const override { return create(_log, _name + "'", _duration); }
    void startWithTarget(engine::Node* target) override
    {
        _log->push_back(_name + ".start");
        ActionInterval::startWithTarget(target);
    }
    void update(float t) override
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.3f", static_cast<double>(t));
        _log->push_back(_name + ".update " + text);
    }
    void stop() override
    {
        _log->push_back(_name + ".stop");
        ActionInterval::stop();
    }

private:
    RecordingAction(std::vector<std::string>* log, std::string name)
        : _log(log)
        , _name(std::move(name))
    {
    }

    std::vector<std::string>* _log;
    std::string _name;
};

// Nodes for actions driven by hand: start, then step with a fixed frame time.
// The nodes and the autoreleased actions live until the test ends.
class ActionTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (engine::Node* node : _nodes) {
            node->release();
        }
        _nodes.clear();
        engine::PoolManager::getInstance()->getCurrentPool()->clear();
    }

    engine::Node* makeNode(const engine::Vec2& position = engine::Vec2())
    {
        engine::Node* node = engine::Node::create();
        node->retain();
        node->setPosition(position);
        _nodes.push_back(node);
        return node;
    }

    // Starts the action on the target and steps it with dt until it is done,
    // at most maxSteps times; returns what read() gives after each step.
    static std::vector<float> trace(engine::Action* action, engine::Node* target, float dt,
        const std::function<float()>& read, int maxSteps = 100)
    {
        std::vector<float> values;
        action->startWithTarget(target);
        for (int i = 0; i < maxSteps && !action->isDone(); ++i) {
            action->step(dt);
            values.push_back(read());
        }
        EXPECT_TRUE(action->isDone()) << "not done after " << maxSteps << " steps";
        return values;
    }

private:
    std::vector<engine::Node*> _nodes;
};

} // namespace tvtest
