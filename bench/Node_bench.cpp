#include "engine/director/Director.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/math/Mat4.h"
#include "engine/scenegraph/Action.h"
#include "engine/scenegraph/ActionManager.h"
#include "engine/scenegraph/Node.h"
#include "engine/scenegraph/NodeHeap.h"

// Every allocation of the benchmark executable is counted, so a benchmark can
// show how many happen per frame.
#include "tests/support/CountingNew.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using engine::Node;

// Moves its node a little every frame, forever: every node's transform changes
// in every frame, the costliest steady state for a visit.
class Drift : public engine::Action {
public:
    static Drift* create()
    {
        auto* action = new Drift();
        action->autorelease();
        return action;
    }
    Drift* clone() const override { return create(); }
    Drift* reverse() const override { return create(); }
    bool isDone() const override { return false; }
    void step(float dt) override { _target->setPositionX(_target->getPositionX() + dt); }
};

// 5,000 nodes (50 groups of 99 children under one root), each running an
// action; one frame is an action-manager update and a visit of the tree.
void BM_VisitOf5000NodesRunningActions(benchmark::State& state)
{
    engine::Director* director = engine::Director::getInstance();
    engine::ActionManager* actions = director->getActionManager();
    Node* root = Node::create();
    root->retain();
    int nodes = 1;
    for (int group = 0; group < 50; ++group) {
        Node* parent = Node::create();
        root->addChild(parent, group % 3 - 1);
        ++nodes;
        for (int i = 0; i < 99; ++i) {
            Node* child = Node::create();
            child->setContentSize(engine::Size(16, 16));
            child->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            child->setRotation(static_cast<float>(i));
            parent->addChild(child, i % 5 - 2);
            ++nodes;
        }
    }
    root->enumerateChildren("//.*", [](Node* node) {
        node->runAction(Drift::create());
        return false;
    });
    root->runAction(Drift::create());
    root->onEnter();
    engine::PoolManager::getInstance()->getCurrentPool()->clear();

    const auto frame = [&] {
        actions->update(1.0f / 60);
        root->visit(director->getRenderer(), engine::Mat4::IDENTITY, 0);
    };
    frame();

    // Nodes come from the node heap, which global operator new does not see.
    const auto allocations = [] {
        return tvtest::newCalls.load() + static_cast<long long>(engine::nodeheap::blocksHandedOut());
    };
    const long long before = allocations();
    for (auto _ : state) {
        frame();
    }
    state.counters["allocations_per_frame"] = benchmark::Counter(
        static_cast<double>(allocations() - before) / static_cast<double>(state.iterations()));
    state.counters["nodes"] = nodes;

    root->onExit();
    root->cleanup();
    root->release();
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
}
BENCHMARK(BM_VisitOf5000NodesRunningActions)->Unit(benchmark::kMicrosecond);

// Done after one step; started again it steps once more.
class OneStep : public engine::Action {
public:
    static OneStep* create()
    {
        auto* action = new OneStep();
        action->autorelease();
        return action;
    }
    OneStep* clone() const override { return create(); }
    OneStep* reverse() const override { return create(); }
    void startWithTarget(Node* target) override
    {
        engine::Action::startWithTarget(target);
        _stepped = false;
    }
    bool isDone() const override { return _stepped; }
    void step(float) override { _stepped = true; }

private:
    bool _stepped = false;
};

// 500 nodes whose one kept action ends every frame and is started again, as a
// crowd's idle plays or a barrel's shine are: each node's action entry empties
// and is filed anew every frame. One frame is the replays and an action-manager
// update; its counter "allocations_per_frame" must stay 0.
void BM_ActionsReplayedEveryFrame(benchmark::State& state)
{
    engine::ActionManager* actions = engine::Director::getInstance()->getActionManager();
    std::vector<Node*> nodes;
    std::vector<OneStep*> plays;
    for (int i = 0; i < 500; ++i) {
        nodes.push_back(Node::create());
        nodes.back()->retain();
        plays.push_back(OneStep::create());
        plays.back()->retain();
    }
    const auto frame = [&] {
        for (size_t i = 0; i < nodes.size(); ++i) {
            if (nodes[i]->getNumberOfRunningActions() == 0) {
                nodes[i]->runAction(plays[i]);
            }
        }
        actions->update(1.0f / 60);
    };
    frame();
    engine::PoolManager::getInstance()->getCurrentPool()->clear();

    const long long before = tvtest::newCalls.load();
    for (auto _ : state) {
        frame();
    }
    state.counters["allocations_per_frame"] = benchmark::Counter(
        static_cast<double>(tvtest::newCalls.load() - before) / static_cast<double>(state.iterations()));

    for (size_t i = 0; i < nodes.size(); ++i) {
        nodes[i]->stopAllActions();
        nodes[i]->release();
        plays[i]->release();
    }
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
}
BENCHMARK(BM_ActionsReplayedEveryFrame)->Unit(benchmark::kMicrosecond);

} // namespace
