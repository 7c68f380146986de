/*
 * Tests the action manager's bookkeeping: per-target entries that retain their target, and the
 * order in which update steps, stops and releases actions. It covers actions that add or remove
 * actions, or remove their own node, during their own step. A fixture owns a manager and two
 * retained nodes, a and b. ProbeAction objects write "name.step", "name.stop" and "name.released"
 * into a shared log, which takeLog drains. Most tests drain the autorelease pool right after
 * adding, so the manager holds the last reference and a "released" line marks the exact moment it
 * lets go. The last test checks, through the director's scheduler, that actions advance before a
 * node's own update.
 */
#include "engine/scenegraph/ActionManager.h"

#include "engine/foundation/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/foundation/Scheduler.h"
#include "engine/scenegraph/ActionInstant.h"
#include "engine/scenegraph/Node.h"
#include "tests/engine/scenegraph/SceneGraphProbes.h"

#include <gtest/gtest.h>

using engine::ActionManager;
using engine::CallFunc;
using engine::Node;
using tvtest::ProbeAction;

namespace {

class ActionManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        manager = new ActionManager();
        a = retained(Node::create());
        b = retained(Node::create());
        // After the drain, a and b are held only by the fixture, giving the reference count of 1
        // that the tests compare against.
        endFrame();
    }

    void TearDown() override
    {
        manager->release();
        a->release();
        b->release();
        endFrame();
    }

    static Node* retained(Node* node)
    {
        node->retain();
        return node;
    }

    static void endFrame() { engine::PoolManager::getInstance()->getCurrentPool()->clear(); }

    // A positive stepsUntilDone makes the probe report done after that many steps; the default of
    // -1 is used for probes that are meant to keep running.
    ProbeAction* probe(const std::string& name, int stepsUntilDone = -1)
    {
        return ProbeAction::create(log, name, stepsUntilDone);
    }

    // Returns everything logged so far and empties the log, so each check sees only the events
    // since the previous take.
    std::vector<std::string> takeLog()
    {
        std::vector<std::string> taken = *log;
        log->clear();
        return taken;
    }

    ActionManager* manager = nullptr;
    Node* a = nullptr;
    Node* b = nullptr;
    tvtest::CallLog log = tvtest::makeLog();
};

using Log = std::vector<std::string>;

TEST_F(ActionManagerTest, InstantActionRunsOnceInNextUpdateAndIsRemoved)
{
    int calls = 0;
    auto* action = CallFunc::create([&] { ++calls; });
    // addAction starts the action on its target at once but calls nothing until the next update.
    manager->addAction(action, a, false);
    EXPECT_EQ(action->getTarget(), a) << "started at once";
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(a->getReferenceCount(), 2u) << "the entry retains its target";

    manager->update(0.016f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(action->getTarget(), nullptr) << "stopped once done";
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(a), 0);
    EXPECT_EQ(a->getReferenceCount(), 1u) << "the empty entry let its target go";

    manager->update(0.016f);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionManagerTest, FinishedActionIsStoppedAndReleasedInItsLastStep)
{
    // With the pool drained, the manager holds the only reference, so "p.released" follows
    // "p.stop" within the second update.
    manager->addAction(probe("p", 2), a, false);
    endFrame();
    manager->update(0.1f);
    manager->update(0.1f);
    EXPECT_EQ(takeLog(), (Log { "p.step", "p.step", "p.stop", "p.released" }));
}

TEST_F(ActionManagerTest, ActionsAddedDuringUpdateRunInTheSameUpdate)
{
    auto* first = probe("a1", 1);
    // Actions added during a step, to the same target or to another one, are stepped in that same
    // update. a2 and b1 log no release because the pool still holds them until the next drain.
    first->onStep = [&] {
        manager->addAction(probe("a2", 1), a, false);
        manager->addAction(probe("b1", 1), b, false);
    };
    manager->addAction(first, a, false);
    endFrame();

    manager->update(0.1f);
    EXPECT_EQ(
        takeLog(), (Log { "a1.step", "a1.stop", "a1.released", "a2.step", "a2.stop", "b1.step", "b1.stop" }));
    endFrame();
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(a), 0);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(b), 0);
}

TEST_F(ActionManagerTest, ActionStoppingAllOfItsNodeSurvivesItsStepAndIsNotStopped)
{
    auto* killer = probe("killer");
    // killer empties its own entry in mid-step. The actions not currently stepping are released at
    // once, and "after" is never stepped. killer is released only after its step returns, and it
    // gets no stop.
    killer->onStep = [&] {
        manager->removeAllActionsFromTarget(a);
        EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(a), 0);
        log->push_back("killer.returns");
    };
    manager->addAction(probe("before"), a, false);
    manager->addAction(killer, a, false);
    manager->addAction(probe("after"), a, false);
    endFrame();

    manager->update(0.1f);
    EXPECT_EQ(takeLog(),
        (Log { "before.step", "killer.step", "after.released", "before.released", "killer.returns",
            "killer.released" }));
    EXPECT_EQ(a->getReferenceCount(), 1u) << "the emptied entry is gone after its turn";
}

TEST_F(ActionManagerTest, RemovingAnEarlierActionDoesNotSkipTheNextOne)
{
    auto* first = probe("first");
    auto* second = probe("second");
    // second removes "first", which has already stepped, while the manager iterates; third must
    // still step, leaving second and third counted.
    second->onStep = [&] { manager->removeAction(first); };
    manager->addAction(first, a, false);
    manager->addAction(second, a, false);
    manager->addAction(probe("third"), a, false);
    endFrame();

    manager->update(0.1f);
    EXPECT_EQ(takeLog(), (Log { "first.step", "second.step", "first.released", "third.step" }));
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(a), 2);
}

TEST_F(ActionManagerTest, ActionRemovingItselfIsReleasedAfterItsStep)
{
    auto* self = probe("self");
    self->onStep = [&] {
        // Self-removal is deferred: "self.returns" comes before "self.released", and "next" still
        // gets its step.
        manager->removeAction(self);
        log->push_back("self.returns");
    };
    manager->addAction(self, a, false);
    manager->addAction(probe("next"), a, false);
    endFrame();

    manager->update(0.1f);
    EXPECT_EQ(takeLog(), (Log { "self.step", "self.returns", "self.released", "next.step" }));
}

TEST_F(ActionManagerTest, FinishedActionRemovedByItsOwnStopIsReleased)
{
    using Remover = std::function<void(ProbeAction*)>;
    // One loop checks both ways of removing a finished action from inside its own stop; each must
    // end in a single release and free the entry's hold on a.
    const std::pair<const char*, Remover> removers[] = {
        {"removeAction", [&](ProbeAction* self) { manager->removeAction(self); }},
        {"removeAllActionsFromTarget", [&](ProbeAction*) { manager->removeAllActionsFromTarget(a); }},
    };
    for (const auto& entry : removers) {
        const char* name = entry.first;
        const Remover& remove = entry.second;
        auto* self = probe("self", 1);
        // remove refers to an element of removers, which lives through the loop; self is captured
        // by value.
        self->onStop = [&remove, self] { remove(self); };
        manager->addAction(self, a, false);
        endFrame();

        manager->update(0.1f);
        EXPECT_EQ(takeLog(), (Log { "self.step", "self.stop", "self.released" })) << name;
        EXPECT_EQ(a->getReferenceCount(), 1u) << name;
    }
}

TEST_F(ActionManagerTest, EntryEmptiedInItsTurnButRefilledStays)
{
    auto* refill = probe("refill");
    // The entry is emptied and refilled within one step, so it must survive its turn with fresh as
    // its single action.
    refill->onStep = [&] {
        manager->removeAllActionsFromTarget(a);
        manager->addAction(probe("fresh"), a, false);
    };
    manager->addAction(refill, a, false);
    endFrame();

    manager->update(0.1f);
    endFrame();
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(a), 1);
    // Discard the first update's log so the check below sees only the second update.
    takeLog();
    manager->update(0.1f);
    EXPECT_EQ(takeLog(), (Log { "fresh.step" }));
}

TEST_F(ActionManagerTest, RemovingAnotherTargetsEntryDuringUpdateIsSafe)
{
    auto* remover = probe("remover");
    // Removing b's entry while a's entry is being stepped releases victim before its turn,
    // unstepped, and lets b go.
    remover->onStep = [&] { manager->removeAllActionsFromTarget(b); };
    manager->addAction(remover, a, false);
    manager->addAction(probe("victim"), b, false);
    endFrame();

    manager->update(0.1f);
    EXPECT_EQ(takeLog(), (Log { "remover.step", "victim.released" }));
    EXPECT_EQ(b->getReferenceCount(), 1u);
}

TEST_F(ActionManagerTest, LookupsByTag)
{
    auto* untagged = probe("untagged");
    auto* tagged = probe("tagged");
    tagged->setTag(7);
    manager->addAction(tagged, a, false);
    manager->addAction(untagged, a, false);

    // Lookup by -1 finds the probe whose tag was never set.
    EXPECT_EQ(manager->getActionByTag(-1, a), untagged);
    EXPECT_EQ(manager->getActionByTag(7, a), tagged);
    EXPECT_EQ(manager->getActionByTag(7, b), nullptr);

    // Filed under a, but last started on b: removal by tag compares the original target.
    tagged->startWithTarget(b);
    manager->removeActionByTag(7, a);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(a), 2);
    // Once the tagged probe is restarted on a, both tag and target match, so removal leaves 1.
    tagged->startWithTarget(a);
    manager->removeActionByTag(7, a);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(a), 1);
}

TEST_F(ActionManagerTest, AFinishedActionIsNoLongerFoundByTag)
{
    auto* oneStep = probe("oneStep", 1);
    oneStep->setTag(1);
    manager->addAction(oneStep, a, false);
    EXPECT_EQ(manager->getActionByTag(1, a), oneStep);

    manager->update(0.1f);
    // The one-step probe finishes in this update, so it can no longer be found by its tag.
    EXPECT_EQ(manager->getActionByTag(1, a), nullptr);
}

TEST_F(ActionManagerTest, PausedTargetKeepsItsElapsedTime)
{
    auto* action = probe("p");
    manager->addAction(action, a, false);
    // Elapsed grows only in unpaused updates: 0.25 before the pause, nothing from the two paused
    // 1.0 updates, then 0.5 after resuming gives 0.75.
    manager->update(0.25f);
    manager->pauseTarget(a);
    manager->update(1.0f);
    manager->update(1.0f);
    EXPECT_FLOAT_EQ(action->elapsed, 0.25f);
    manager->resumeTarget(a);
    manager->update(0.5f);
    EXPECT_FLOAT_EQ(action->elapsed, 0.75f);
}

TEST_F(ActionManagerTest, PausedFlagAppliesOnlyToANewEntry)
{
    auto* first = probe("first");
    auto* second = probe("second");
    // The first add creates the entry paused, and the second add's false flag does not unpause it.
    // Nothing steps until resumeTarget, after which each probe steps once, for a total of 2.
    manager->addAction(first, a, true);
    manager->addAction(second, a, false);
    EXPECT_EQ(second->getTarget(), a) << "started although paused";
    manager->update(0.1f);
    EXPECT_EQ(first->steps + second->steps, 0);
    manager->resumeTarget(a);
    manager->update(0.1f);
    EXPECT_EQ(first->steps + second->steps, 2);
}

// An entry emptied by a finished action is kept for the next target that gets
// one: it must come back as that target's own entry, with its paused flag, and
// leave nothing of the old target behind.
TEST_F(ActionManagerTest, AnEmptiedEntryServesTheNextTargetAfresh)
{
    auto* paused = probe("paused");
    paused->setTag(3);
    // "once" finishes in the first update after the resume, emptying a's entry and returning a to
    // a count of 1.
    manager->addAction(probe("once", 1), a, true);
    manager->resumeTarget(a);
    manager->update(0.1f);
    EXPECT_EQ(a->getReferenceCount(), 1u);

    manager->addAction(paused, b, true);
    EXPECT_EQ(manager->getActionByTag(3, b), paused);
    EXPECT_EQ(manager->getActionByTag(3, a), nullptr);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(a), 0);
    EXPECT_EQ(b->getReferenceCount(), 2u);
    manager->update(0.1f);
    EXPECT_EQ(paused->steps, 0) << "the reused entry took b's paused flag";

    // a gets an entry again (a new one: the spare went to b), running at once.
    auto* again = probe("again", 1);
    manager->addAction(again, a, false);
    manager->update(0.1f);
    EXPECT_EQ(again->steps, 1);
    manager->resumeTarget(b);
    manager->update(0.1f);
    EXPECT_EQ(paused->steps, 1);
    // Both entries emptied, then refilled from the spares in turn.
    manager->removeAllActionsFromTarget(b);
    manager->addAction(probe("a2"), a, false);
    manager->addAction(probe("b2"), b, false);
    manager->update(0.1f);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(a), 1);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(b), 1);
}

TEST_F(ActionManagerTest, RefusesNullAndActionsAlreadyRunning)
{
    auto* action = probe("p");
    // A null action or a null target is ignored.
    manager->addAction(nullptr, a, false);
    manager->addAction(action, nullptr, false);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(a), 0);

    manager->addAction(action, a, false);
    // While the action runs, adding it again, to a or to b, is refused; it stays counted once, on
    // a.
    manager->addAction(action, a, false);
    manager->addAction(action, b, false);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(a), 1);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(b), 0);
    EXPECT_EQ(action->getTarget(), a);

    // Once it has finished it may run again.
    manager->removeAction(action);
    manager->addAction(action, b, false);
    EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(b), 1);
}

TEST_F(ActionManagerTest, RemoveAllActionsEmptiesEveryEntryWithoutStopping)
{
    manager->addAction(probe("a"), a, false);
    manager->addAction(probe("b"), b, false);
    endFrame();
    // Every action is released without a stop call, and both targets are let go.
    manager->removeAllActions();
    EXPECT_EQ(takeLog(), (Log { "a.released", "b.released" }));
    EXPECT_EQ(a->getReferenceCount(), 1u);
    EXPECT_EQ(b->getReferenceCount(), 1u);
}

TEST_F(ActionManagerTest, NodeRemovedByItsOwnActionOutlivesTheStep)
{
    Node* parent = retained(Node::create());
    Node* child = Node::create();
    parent->addChild(child);
    child->setActionManager(manager);
    auto* removal = probe("removal");
    // After the drain, child is held by parent and by its manager entry (count 2). Detaching it
    // inside the step must not free it mid-step, and the update then goes on to b's entry.
    removal->onStep = [&] { child->removeFromParentAndCleanup(true); };
    manager->addAction(removal, child, false);
    manager->addAction(probe("other"), b, false);
    endFrame();
    ASSERT_EQ(child->getReferenceCount(), 2u);

    manager->update(0.1f);
    EXPECT_EQ(takeLog(), (Log { "removal.step", "removal.released", "other.step" }));
    EXPECT_EQ(parent->getChildrenCount(), 0);
    parent->release();
}

TEST(ActionManagerOrderTest, ActionsAdvanceBeforeEveryOtherUpdate)
{
    tvtest::CallLog log = tvtest::makeLog();
    tvtest::ProbeNode* node = tvtest::ProbeNode::create(log, "node");
    // Even with its update scheduled at priority -1000, the node logs after the action, so the
    // manager runs first.
    node->scheduleUpdateWithPriority(-1000);
    node->runAction(CallFunc::create([log] { log->push_back("action"); }));
    node->onEnter();
    // Drop anything logged while setting up, so only the scheduler tick is compared.
    log->clear();

    engine::Director::getInstance()->getScheduler()->update(0.016f);
    EXPECT_EQ(*log, (Log { "action", "node.update" }));

    node->cleanup();
    node->onExit();
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
}

} // namespace
