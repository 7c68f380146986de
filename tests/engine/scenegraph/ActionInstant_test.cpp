/*
 * Tests the instant actions that call a function: CallFunc takes a plain callback and CallFuncN
 * takes one that receives the action's target node. The tests check that such an action runs once,
 * from the action manager's next update, and is then removed. They also check that update and step
 * each call the function again, that reverse and clone give separate objects calling the same
 * callback, and how the member-function form holds its selector target. Objects come from
 * autoreleasing create calls, so each test ends by draining the current pool.
 */
#include "engine/scenegraph/ActionInstant.h"

#include "engine/foundation/AutoreleasePool.h"
#include "engine/scenegraph/ActionManager.h"
#include "engine/scenegraph/Node.h"

#include <gtest/gtest.h>

using engine::ActionManager;
using engine::CallFunc;
using engine::CallFuncN;
using engine::Node;

namespace {

// Clears the current autorelease pool, dropping the references that earlier create calls left
// pending there.
void endFrame()
{
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
}

// Reference-counted callback target: bump takes no argument and bumpWith also records its node, so
// a test can tell which form was called and with what.
class Counter : public engine::Ref {
public:
    void bump() { ++calls; }
    void bumpWith(Node* node)
    {
        ++calls;
        lastNode = node;
    }
    int calls = 0;
    Node* lastNode = nullptr;
};

TEST(ActionInstantTest, CallFuncNRunsOnceWithItsNode)
{
    auto* manager = new ActionManager();
    Node* node = Node::create();
    node->setActionManager(manager);
    node->onEnter();
    std::vector<Node*> seen;
    node->runAction(CallFuncN::create([&](Node* target) { seen.push_back(target); }));
    EXPECT_TRUE(seen.empty()) << "nothing runs before the next update";

    // The first update runs the callback and removes the finished action; the second shows that it
    // does not run again, so seen holds the node exactly once.
    manager->update(0.016f);
    manager->update(0.016f);
    EXPECT_EQ(seen, std::vector<Node*> { node });
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);

    node->onExit();
    endFrame();
    manager->release();
}

TEST(ActionInstantTest, EveryUpdateCallsTheFunctionAgain)
{
    int calls = 0;
    CallFunc* action = CallFunc::create([&] { ++calls; });
    // Zero duration and already done, yet update and step each still call the function, giving the
    // count of 2.
    EXPECT_TRUE(action->isDone());
    EXPECT_EQ(action->getDuration(), 0.0f);
    action->update(0.0f);
    action->step(5.0f);
    EXPECT_EQ(calls, 2);
    endFrame();
}

TEST(ActionInstantTest, ReverseAndCloneAreIndependentCopiesCallingTheSameFunction)
{
    int calls = 0;
    CallFunc* action = CallFunc::create([&] { ++calls; });
    CallFunc* reversed = action->reverse();
    ASSERT_NE(reversed, action);
    reversed->execute();
    action->clone()->execute();
    EXPECT_EQ(calls, 2);

    std::vector<Node*> seen;
    Node* node = Node::create();
    CallFuncN* withNode = CallFuncN::create([&](Node* target) { seen.push_back(target); });
    // Held through the CallFunc base, the clone still passes its started target to the node
    // callback.
    CallFunc* copy = withNode->clone();
    copy->startWithTarget(node);
    copy->execute();
    EXPECT_EQ(seen, std::vector<Node*> { node }) << "the clone of a CallFuncN passes the node";
    endFrame();
}

TEST(ActionInstantTest, MemberFormIsCopiedByClones)
{
    auto* counter = new Counter();
    auto* action = CallFunc::create(nullptr);
    action->execute();
    EXPECT_EQ(counter->calls, 0) << "an empty function does nothing";

    action->initWithTarget(counter);
    // initWithTarget retains the selector target, so the count goes from 1 to 2.
    EXPECT_EQ(counter->getReferenceCount(), 2u);
    action->execute();
    EXPECT_EQ(counter->calls, 0) << "a target without member callback calls nothing";

    Node* node = Node::create();
    auto* withNode = CallFuncN::create(nullptr);
    // The clone copies both the target and the member selector, so executing the copy bumps
    // counter and records node.
    withNode->initWithTarget(counter, static_cast<engine::SEL_CallFuncN>(&Counter::bumpWith));
    CallFuncN* copy = withNode->clone();
    copy->startWithTarget(node);
    copy->execute();
    EXPECT_EQ(counter->calls, 1);
    EXPECT_EQ(counter->lastNode, node);

    endFrame();
    // Draining the pool frees the actions and the clone, and their retains on counter go with
    // them.
    EXPECT_EQ(counter->getReferenceCount(), 1u) << "the actions released their selector target";
    counter->release();
}

TEST(ActionInstantTest, Description)
{
    CallFunc* action = CallFunc::create(nullptr);
    action->setTag(3);
    EXPECT_EQ(action->getDescription(), "<Action | Tag = 3");
    endFrame();
}

} // namespace
