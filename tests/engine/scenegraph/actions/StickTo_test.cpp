/*
 * Tests a StickTo action driven by an ActionManager. Each update places the rider at the followed
 * node's position plus an offset. The action holds a reference to the followed node for as long as
 * the action lives, and it ends once that node has left the scene, after one last placement. The
 * fixture builds a running parent that holds both nodes.
 */
#include "engine/scenegraph/actions/StickTo.h"

#include "engine/scenegraph/ActionManager.h"
#include "tests/engine/scenegraph/actions/ActionTestSupport.h"

#include "tests/support/SameValue.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class StickToTest : public tvtest::ActionTest {
protected:
    void SetUp() override
    {
        manager = new ActionManager();
        parent = makeNode();
        followed = makeNode(Vec2(100, 50));
        rider = makeNode();
        parent->addChild(followed);
        parent->addChild(rider);
        parent->onEnter();
        // Drains the current autorelease pool, as the end of a frame would.
        endFrame();
    }

    static void endFrame() { PoolManager::getInstance()->getCurrentPool()->clear(); }

    void TearDown() override
    {
        manager->release();
        // onExit is sent only while the parent is running, to match the onEnter in SetUp.
        if (parent->isRunning()) {
            parent->onExit();
        }
        tvtest::ActionTest::TearDown();
    }

    ActionManager* manager = nullptr;
    Node* parent = nullptr;
    Node* followed = nullptr;
    Node* rider = nullptr;
};

TEST_F(StickToTest, FollowsEveryStepAndMakesOneLastMoveAfterTheFollowedNodeLeaves)
{
    StickTo* stick = StickTo::create(followed, Vec2(0, 30));
    manager->addAction(stick, rider, false);
    const int referencesWhileRunning = followed->getReferenceCount();

    manager->update(1.0f / 60.0f);
    // Followed at (100, 50) plus offset (0, 30) gives (100, 80).
    EXPECT_TRUE(tvtest::same(rider->getPosition(), Vec2(100, 80)));
    followed->setPosition(Vec2(140, 60));
    manager->update(1.0f / 60.0f);
    EXPECT_TRUE(tvtest::same(rider->getPosition(), Vec2(140, 90)));
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(rider), 1);

    // Leaves the scene and moves once more: the rider still follows it there.
    followed->retain();
    // The extra retain keeps the followed node alive after its parent drops it.
    followed->removeFromParent();
    followed->setPosition(Vec2(200, 10));
    manager->update(1.0f / 60.0f);
    // 200 + 0 and 10 + 30: the rider is placed one last time, and then the action ends in the same
    // update.
    EXPECT_TRUE(tvtest::same(rider->getPosition(), Vec2(200, 40)));
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(rider), 0);
    endFrame();
    // The action is gone, and with it its reference to the followed node.
    EXPECT_EQ(followed->getReferenceCount(), referencesWhileRunning - 1);
    followed->release();
}

TEST_F(StickToTest, KeepsTheFollowedNodeAliveAndClonesWithTheSameNodeAndOffset)
{
    StickTo* stick = StickTo::create(followed, Vec2(-4, 2));
    stick->retain();
    const int references = followed->getReferenceCount();
    StickTo* copy = stick->clone();
    EXPECT_EQ(copy->getFollowed(), followed);
    EXPECT_TRUE(tvtest::same(copy->getOffset(), Vec2(-4, 2)));
    // The clone holds its own reference to the followed node.
    EXPECT_EQ(followed->getReferenceCount(), references + 1);

    stick->startWithTarget(rider);
    stick->step(0.1f);
    // Followed at (100, 50) plus offset (-4, 2) gives (96, 52).
    EXPECT_TRUE(tvtest::same(rider->getPosition(), Vec2(96, 52)));
    stick->stop();
    EXPECT_EQ(stick->getTarget(), nullptr);
    stick->release();
    EXPECT_EQ(StickTo::create(nullptr, Vec2()), nullptr);
}

} // namespace
