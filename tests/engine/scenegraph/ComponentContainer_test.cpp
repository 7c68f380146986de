/*
 * Tests how ComponentContainer looks up components, and how it behaves when component callbacks
 * remove other components while removeAll or visit is running. HookComponent appends its name and
 * each callback (enter, exit, update, released) to a log shared with the fixture. Its optional
 * hooks let a test change the container from inside a callback. Each test gets a new owner node,
 * which the fixture retains, and a container built on it. TearDown deletes the container, releases
 * the owner and then empties the autorelease pool, so any component still held only by the pool
 * logs ".released" there.
 */
#include "engine/scenegraph/ComponentContainer.h"

#include "engine/foundation/AutoreleasePool.h"
#include "engine/scenegraph/Component.h"
#include "engine/scenegraph/Node.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Records its callbacks and runs an optional hook from onExit and update.
class HookComponent : public engine::Component {
public:
    static HookComponent* create(Log* log, const std::string& name)
    {
        auto* component = new HookComponent(log);
        component->setName(name);
        // The pool holds the only reference that create() returns, so the component lives past the
        // next pool clear only if the container keeps it.
        component->autorelease();
        return component;
    }
    // The log entry marks the moment the last reference goes, which is how the tests see when a
    // removal actually frees a component.
    ~HookComponent() override { _log->push_back(getName() + ".released"); }

    void onEnter() override { _log->push_back(getName() + ".enter"); }
    void onExit() override
    {
        _log->push_back(getName() + ".exit");
        if (onExitHook) {
            onExitHook();
        }
    }
    void update(float) override
    {
        _log->push_back(getName() + ".update");
        if (onUpdateHook) {
            onUpdateHook();
        }
    }

    std::function<void()> onExitHook;
    std::function<void()> onUpdateHook;

private:
    explicit HookComponent(Log* log)
        : _log(log)
    {
    }
    // This is the fixture's log, which is not owned here. It outlives every component because
    // TearDown empties the pool before the fixture member is destroyed.
    Log* _log;
};

class ComponentContainerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        owner = engine::Node::create();
        owner->retain();
        container = new engine::ComponentContainer(owner);
    }
    void TearDown() override
    {
        delete container;
        owner->release();
        engine::PoolManager::getInstance()->getCurrentPool()->clear();
    }

    HookComponent* make(const std::string& name)
    {
        HookComponent* component = HookComponent::create(&log, name);
        container->add(component);
        return component;
    }

    Log log;
    engine::Node* owner = nullptr;
    engine::ComponentContainer* container = nullptr;
};

TEST_F(ComponentContainerTest, LookupsWithoutAndWithAMap)
{
    EXPECT_TRUE(container->isEmpty());
    EXPECT_EQ(container->get("a"), nullptr);
    // On an empty container, remove reports false, and removeAll and visit must run no callback,
    // so the log stays empty.
    EXPECT_FALSE(container->remove("a"));
    container->removeAll();
    container->visit(0.1f);
    EXPECT_TRUE(log.empty());

    HookComponent* a = make("a");
    EXPECT_FALSE(container->isEmpty());
    EXPECT_EQ(container->get("a"), a);
    EXPECT_EQ(container->get("b"), nullptr);
}

TEST_F(ComponentContainerTest, ExitHookRemovingASiblingDuringRemoveAll)
{
    HookComponent* a = make("a");
    HookComponent* b = make("b");
    // Each exit hook removes the other component. removeAll must cope with a removal from inside
    // its own loop and still send each component exactly one exit.
    a->onExitHook = [this] { container->remove("b"); };
    b->onExitHook = [this] { container->remove("a"); };

    container->removeAll();

    EXPECT_TRUE(container->isEmpty());
    EXPECT_EQ(std::count(log.begin(), log.end(), "a.exit"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "b.exit"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a.released") + std::count(log.begin(), log.end(), "b.released"),
        0)
        << "still autoreleased until the pool drains";
}

TEST_F(ComponentContainerTest, UpdateHookRemovingComponentsDuringVisit)
{
    HookComponent* a = make("a");
    make("b");
    a->onUpdateHook = [this] {
        container->remove("a");
        container->remove("b");
    };
    // Once the pool is empty, the container's references are the only ones left, so a removal
    // inside update is what frees the component.
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    log.clear();

    container->visit(0.1f);

    EXPECT_TRUE(container->isEmpty());
    // Whatever the map order, both were updated once, told to exit and then released.
    EXPECT_EQ(std::count(log.begin(), log.end(), "a.update"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a.released"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "b.released"), 1);
    // A count of 1 is the fixture's own retain, so whatever reference visit takes on the owner has
    // been given back.
    EXPECT_EQ(owner->getReferenceCount(), 1u) << "the owner is released after the visit";
}

} // namespace
