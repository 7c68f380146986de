/*
 * Exercises EventDispatcher with keyboard, custom and touch events. Each callback appends a name
 * to the shared calls log, and each test compares the log with the order it expects.
 * EventDispatcherTest builds a dispatcher of its own for fixed-priority listeners and frees it by
 * releasing it and clearing the current autorelease pool. SceneGraphDispatchTest resets the
 * Director, runs a scene on a stepped clock and uses the Director's dispatcher, so listeners bound
 * to nodes can be ordered. TouchDispatchTest adds a back node, a front node and one touch on top
 * of that. Many tests register, remove or dispatch from inside callbacks to show when changes made
 * during a dispatch take effect.
 */
#include "engine/events/EventDispatcher.h"

#include "engine/foundation/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchAllAtOnce.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/EventTouch.h"
#include "engine/events/Touch.h"
#include "engine/scenegraph/Node.h"
#include "engine/scenegraph/Scene.h"
#include "tests/engine/director/DirectorTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;
using Calls = std::vector<std::string>;

namespace {

// A dispatcher of its own for the fixed-priority paths; no director needed.
class EventDispatcherTest : public ::testing::Test {
protected:
    // Dispatching is switched on here; the disabled-dispatcher test depends on events being
    // dropped while it is off.
    EventDispatcherTest() { dispatcher->setEnabled(true); }
    // Drops the one reference taken by new, then empties the current autorelease pool so listeners
    // and nodes made with create() are freed before the next test.
    ~EventDispatcherTest() override
    {
        dispatcher->release();
        PoolManager::getInstance()->getCurrentPool()->clear();
    }

    // Builds an unregistered keyboard listener whose press callback logs name and then runs also.
    // Tests use that hook to register, remove or dispatch while a walk is in progress. The lambda
    // captures this, so the listener must not outlive the fixture.
    EventListenerKeyboard* keyListener(const std::string& name, std::function<void()> also = nullptr)
    {
        auto* listener = EventListenerKeyboard::create();
        listener->onKeyPressed = [this, name, also](EventKeyboard::KeyCode, Event*) {
            calls.push_back(name);
            if (also) {
                also();
            }
        };
        return listener;
    }

    // Same pattern for custom events: the listener answers only eventName and hands the event to
    // also, which lets a hook call stopPropagation on it.
    EventListenerCustom* customListener(const std::string& eventName, const std::string& name,
        std::function<void(EventCustom*)> also = nullptr)
    {
        return EventListenerCustom::create(eventName, [this, name, also](EventCustom* event) {
            calls.push_back(name);
            if (also) {
                also(event);
            }
        });
    }

    // Dispatches one space-key press synchronously; the event lives on the stack, so it is valid
    // only during the call.
    void pressKey()
    {
        EventKeyboard event(EventKeyboard::KeyCode::KEY_SPACE, true);
        dispatcher->dispatchEvent(&event);
    }

    // Owned by the fixture: new gives it one reference, and the destructor releases it.
    EventDispatcher* dispatcher = new EventDispatcher();
    // Callback names in call order.
    Calls calls;
};

TEST_F(EventDispatcherTest, FixedPrioritiesRunLowestFirstAndTiesInAdditionOrder)
{
    // Priorities 5, 1, -3, 1 and -1 are added in that order. Sorted ascending with ties kept in
    // addition order, the walk is m3, m1, p1 first, p1 second, p5.
    dispatcher->addEventListenerWithFixedPriority(keyListener("p5"), 5);
    dispatcher->addEventListenerWithFixedPriority(keyListener("p1 first"), 1);
    dispatcher->addEventListenerWithFixedPriority(keyListener("m3"), -3);
    dispatcher->addEventListenerWithFixedPriority(keyListener("p1 second"), 1);
    dispatcher->addEventListenerWithFixedPriority(keyListener("m1"), -1);
    pressKey();
    EXPECT_EQ(calls, (Calls { "m3", "m1", "p1 first", "p1 second", "p5" }));
}

TEST_F(EventDispatcherTest, RefusesUnavailableZeroPriorityAndDuplicateListeners)
{
    // A custom listener with a null callback and a keyboard listener with no callbacks both fail
    // checkAvailable, so neither is expected to register or be called.
    dispatcher->addEventListenerWithFixedPriority(EventListenerCustom::create("e", nullptr), 1);
    dispatcher->addEventListenerWithFixedPriority(EventListenerKeyboard::create(), 1);
    auto* zero = keyListener("zero");
    // Zero is refused as a fixed priority, so the listener stays unregistered.
    dispatcher->addEventListenerWithFixedPriority(zero, 0);
    EXPECT_FALSE(zero->isRegistered());
    auto* twice = keyListener("twice");
    dispatcher->addEventListenerWithFixedPriority(twice, 1);
    // This second add of a registered listener is ignored: twice keeps priority 1 and is called
    // once per event.
    dispatcher->addEventListenerWithFixedPriority(twice, 2);
    // A scene-graph add needs a node; with nullptr the listener never hears the press.
    dispatcher->addEventListenerWithSceneGraphPriority(keyListener("no node"), nullptr);

    pressKey();
    dispatcher->dispatchCustomEvent("e");
    EXPECT_EQ(calls, (Calls { "twice" }));
    EXPECT_EQ(twice->getFixedPriority(), 1);
}

TEST_F(EventDispatcherTest, ListenerAddedDuringDispatchWaitsForTheNextEvent)
{
    EventListenerKeyboard* late = keyListener("late");
    // On the first press, adder registers late at priority 2 and dispatches another press from
    // inside the callback. The nested walk calls adder again, which now sees late as registered
    // and does nothing. Neither walk calls late, which gives adder twice.
    dispatcher->addEventListenerWithFixedPriority(keyListener("adder",
                                                      [&] {
                                                          if (!late->isRegistered()) {
                                                              dispatcher->addEventListenerWithFixedPriority(
                                                                  late, 2);
                                                              // Nor does it see an event dispatched in here.
                                                              pressKey();
                                                          }
                                                      }),
        1);
    pressKey();
    EXPECT_EQ(calls, (Calls { "adder", "adder" }));
    calls.clear();
    // The queued add has now taken effect, so late runs after adder by priority.
    pressKey();
    EXPECT_EQ(calls, (Calls { "adder", "late" }));
}

TEST_F(EventDispatcherTest, ListenerRemovedDuringDispatchIsNotCalledLater)
{
    EventListenerKeyboard* victim = keyListener("victim");
    victim->retain();
    // remover at priority 1 runs first and removes victim before the walk reaches priority 2.
    dispatcher->addEventListenerWithFixedPriority(
        keyListener("remover", [&] { dispatcher->removeEventListener(victim); }), 1);
    dispatcher->addEventListenerWithFixedPriority(victim, 2);
    // The count of 3 comes from create(), the test's retain and the dispatcher's hold.
    EXPECT_EQ(victim->getReferenceCount(), 3u);

    pressKey();
    EXPECT_EQ(calls, (Calls { "remover" }));
    // isRegistered turns false as soon as removeEventListener returns, even in the middle of a
    // walk.
    EXPECT_FALSE(victim->isRegistered());
    // Released by the sweep after the walk.
    EXPECT_EQ(victim->getReferenceCount(), 2u);
    // Drops the test's own reference; the fixture's pool clear takes the rest.
    victim->release();
}

TEST_F(EventDispatcherTest, ListenerRemovedAndReaddedDuringDispatchIsHeldOnce)
{
    EventListenerKeyboard* moved = keyListener("moved");
    moved->retain();
    bool done = false;
    // On the first press, mover removes moved and re-adds it at -1 in the middle of the walk. The
    // done flag stops later presses from repeating this, so the second press runs moved at -1
    // before mover at 1.
    dispatcher->addEventListenerWithFixedPriority(keyListener("mover",
                                                      [&] {
                                                          if (!done) {
                                                              done = true;
                                                              dispatcher->removeEventListener(moved);
                                                              dispatcher->addEventListenerWithFixedPriority(
                                                                  moved, -1);
                                                          }
                                                      }),
        1);
    dispatcher->addEventListenerWithFixedPriority(moved, 2);

    pressKey();
    calls.clear();
    pressKey();
    EXPECT_EQ(calls, (Calls { "moved", "mover" }));
    // The expected 3 is create(), the test's retain and a single dispatcher hold: removing and
    // re-adding during one walk leaves one entry and one reference.
    EXPECT_EQ(moved->getReferenceCount(), 3u);
    moved->release();
}

TEST_F(EventDispatcherTest, NestedCustomEventCompletesBeforeTheNextKeyListener)
{
    dispatcher->addEventListenerWithFixedPriority(customListener("control", "control A"), 1);
    dispatcher->addEventListenerWithFixedPriority(customListener("control", "control B"), -99);
    // The custom dispatch started by input runs to completion, control B at -99 and then control A
    // at 1. Only after that does the key walk go on to after input at priority 2.
    dispatcher->addEventListenerWithFixedPriority(
        keyListener("input", [&] { dispatcher->dispatchCustomEvent("control"); }), 1);
    dispatcher->addEventListenerWithFixedPriority(keyListener("after input"), 2);
    pressKey();
    EXPECT_EQ(calls, (Calls { "input", "control B", "control A", "after input" }));
}

TEST_F(EventDispatcherTest, InnerDispatchOfTheSameIdDoesNotDisturbTheOuterWalk)
{
    // depth counts runs of a; only the first run dispatches e again, so the nesting stops after
    // one level.
    int depth = 0;
    EventListenerCustom* b = nullptr;
    dispatcher->addEventListenerWithFixedPriority(customListener("e", "a",
                                                      [&](EventCustom*) {
                                                          if (depth++ == 0) {
                                                              dispatcher->dispatchCustomEvent("e");
                                                          }
                                                      }),
        1);
    // b removes itself whenever it runs; the captured pointer is set before any dispatch can call
    // the lambda.
    b = customListener("e", "b", [&](EventCustom*) { dispatcher->removeEventListener(b); });
    dispatcher->addEventListenerWithFixedPriority(b, 1);
    dispatcher->addEventListenerWithFixedPriority(customListener("e", "c"), 1);

    dispatcher->dispatchCustomEvent("e");
    // Outer walk: a, then b (removed by the inner walk) is skipped and c still runs.
    EXPECT_EQ(calls, (Calls { "a", "a", "b", "c", "c" }));
    calls.clear();
    // Setting depth to 1 stops a from nesting, so this dispatch shows that b stayed removed.
    depth = 1;
    dispatcher->dispatchCustomEvent("e");
    EXPECT_EQ(calls, (Calls { "a", "c" }));
}

TEST_F(EventDispatcherTest, StopPropagationEndsTheWalk)
{
    // stopper at -1 runs before after at 1 and stops the event, so nothing later in the walk is
    // called.
    dispatcher->addEventListenerWithFixedPriority(
        customListener("e", "stopper", [](EventCustom* event) { event->stopPropagation(); }), -1);
    dispatcher->addEventListenerWithFixedPriority(customListener("e", "after"), 1);
    dispatcher->dispatchCustomEvent("e");
    EXPECT_EQ(calls, (Calls { "stopper" }));
}

TEST_F(EventDispatcherTest, DisabledDispatcherLosesEventsAndDisabledListenersAreSkipped)
{
    auto* listener = keyListener("key");
    dispatcher->addEventListenerWithFixedPriority(listener, 1);
    // Events sent while the dispatcher is off are dropped, not queued; re-enabling it replays
    // nothing.
    dispatcher->setEnabled(false);
    pressKey();
    dispatcher->setEnabled(true);
    EXPECT_TRUE(calls.empty());

    // A disabled listener stays registered but is skipped; re-enabling it lets the next press
    // reach it.
    listener->setEnabled(false);
    pressKey();
    EXPECT_TRUE(calls.empty());
    listener->setEnabled(true);
    pressKey();
    EXPECT_EQ(calls, (Calls { "key" }));
}

TEST_F(EventDispatcherTest, RemoveByIdKeepsOtherIdsAndDropsQueuedListeners)
{
    dispatcher->addEventListenerWithFixedPriority(customListener("e", "e1"), 1);
    dispatcher->addEventListenerWithFixedPriority(customListener("f", "f1"), 1);
    // Inside the key callback a new e listener is added, which queues because a walk is running,
    // and then every e listener is removed. The queued one goes with them, so the later e dispatch
    // calls nobody, while f1 is untouched.
    dispatcher->addEventListenerWithFixedPriority(keyListener("key",
                                                      [&] {
                                                          dispatcher->addEventListenerWithFixedPriority(
                                                              customListener("e", "queued"), 1);
                                                          dispatcher->removeEventListenersForListenerID("e");
                                                      }),
        1);
    pressKey();
    dispatcher->dispatchCustomEvent("e");
    dispatcher->dispatchCustomEvent("f");
    EXPECT_EQ(calls, (Calls { "key", "f1" }));
}

// Scene-graph listeners need a running scene.
class SceneGraphDispatchTest : public EventDispatcherTest {
protected:
    // Starts from a fresh Director driven by the stepped clock, takes its dispatcher and runs an
    // empty scene. It then runs the main loop twice so the scene is in place before tests add
    // nodes.
    void SetUp() override
    {
        tvtest::purgeDirector();
        Director* director = Director::getInstance();
        director->setFrameClock(&clock);
        sceneDispatcher = director->getEventDispatcher();
        sceneDispatcher->setEnabled(true);
        scene = Scene::create();
        director->runWithScene(scene);
        director->mainLoop();
        frame();
    }
    // Purges again so the next test also starts from a fresh Director.
    void TearDown() override { tvtest::purgeDirector(); }

    // Advances the stepped clock by one step and runs one main-loop pass.
    void frame()
    {
        clock.advance();
        Director::getInstance()->mainLoop();
    }

    // Puts a new node under parent at the given local z and binds a logging keyboard listener to
    // it, so the log shows scene-graph order.
    Node* addNode(Node* parent, int localZ, const std::string& name)
    {
        Node* node = Node::create();
        parent->addChild(node, localZ);
        sceneDispatcher->addEventListenerWithSceneGraphPriority(keyListener(name), node);
        return node;
    }

    // Like pressKey, but uses key A and goes through the Director's dispatcher.
    void pressSceneKey()
    {
        EventKeyboard event(EventKeyboard::KeyCode::KEY_A, true);
        sceneDispatcher->dispatchEvent(&event);
    }

    // Set as the Director's frame clock in SetUp. sceneDispatcher and scene are borrowed from the
    // Director and are not released here.
    tvtest::SteppedClock clock;
    EventDispatcher* sceneDispatcher = nullptr;
    Scene* scene = nullptr;
};

TEST_F(SceneGraphDispatchTest, FrontMostNodeFirstBetweenNegativeAndPositiveFixed)
{
    // Scene-graph listeners sit between the negative and the positive fixed priorities. Among
    // them, higher local z counts as further front and runs first: front (1), middle (0), back
    // (-1).
    addNode(scene, 0, "middle");
    addNode(scene, 1, "front");
    addNode(scene, -1, "back");
    sceneDispatcher->addEventListenerWithFixedPriority(keyListener("fixed -1"), -1);
    sceneDispatcher->addEventListenerWithFixedPriority(keyListener("fixed 1"), 1);
    frame();

    pressSceneKey();
    EXPECT_EQ(calls, (Calls { "fixed -1", "front", "middle", "back", "fixed 1" }));
}

TEST_F(SceneGraphDispatchTest, GlobalZOrderAndChildrenDecideTheFront)
{
    // parent and raised are siblings at z 0, with raised added later; under parent sit under
    // parent at -1 and child at 0.
    Node* parent = addNode(scene, 0, "parent");
    addNode(parent, -1, "under parent");
    addNode(parent, 0, "child");
    Node* raised = addNode(scene, 0, "raised");
    frame();
    // With equal z, the later sibling raised comes first. Inside parent, a child at z 0 runs
    // before its parent and a child at negative z runs after it.
    pressSceneKey();
    EXPECT_EQ(calls, (Calls { "raised", "child", "parent", "under parent" }));

    calls.clear();
    // A global z of 5 lifts parent alone to the front; its children stay behind raised. No frame()
    // is run before the press.
    parent->setGlobalZOrder(5);
    pressSceneKey();
    EXPECT_EQ(calls, (Calls { "parent", "raised", "child", "under parent" }));
    (void)raised;
}

TEST_F(SceneGraphDispatchTest, NodeOutsideTheRunningSceneHearsNothingUntilItEnters)
{
    Node* outside = Node::create();
    outside->retain();
    // The test retains the node because it has no parent yet. Its listener registers but hears
    // nothing while the node is outside the running scene.
    sceneDispatcher->addEventListenerWithSceneGraphPriority(keyListener("outside"), outside);
    pressSceneKey();
    EXPECT_TRUE(calls.empty());

    // Once the node joins the running scene, the next dispatch reaches it, with no frame() in
    // between.
    scene->addChild(outside);
    pressSceneKey();
    EXPECT_EQ(calls, (Calls { "outside" }));

    calls.clear();
    // Pausing the node silences its listener until resume.
    outside->pause();
    pressSceneKey();
    EXPECT_TRUE(calls.empty());
    outside->resume();
    outside->removeFromParentAndCleanup(true);
    // After removal with cleanup and release of the test's reference, the listener no longer
    // fires.
    outside->release();
    pressSceneKey();
    EXPECT_TRUE(calls.empty());
}

TEST_F(SceneGraphDispatchTest, ReusedListenerWaitsForItsNewNodeToRun)
{
    auto* listener = keyListener("reused");
    sceneDispatcher->addEventListenerWithFixedPriority(listener, 1);
    pressSceneKey();
    // The test holds the listener across removeEventListener so it survives to be added again; the
    // release below leaves the dispatcher as its holder.
    listener->retain();
    sceneDispatcher->removeEventListener(listener);

    Node* outside = Node::create();
    // Re-added with scene-graph priority on a node outside the scene, the listener stays silent,
    // so this press adds nothing. Only after the node joins the scene does it hear the next press.
    sceneDispatcher->addEventListenerWithSceneGraphPriority(listener, outside);
    listener->release();
    pressSceneKey();
    EXPECT_EQ(calls, (Calls { "reused" }));

    scene->addChild(outside);
    pressSceneKey();
    EXPECT_EQ(calls, (Calls { "reused", "reused" }));
}

TEST_F(SceneGraphDispatchTest, NodeDestroyedDuringDispatchIsNotCalled)
{
    addNode(scene, 1, "first");
    Node* second = addNode(scene, 0, "second");
    // Only the parent holds the nodes now.
    frame();
    // remover at -1 runs before the scene-graph listeners and destroys second. The test expects
    // second's listener to be skipped in the same walk, while first, already ahead of it, still
    // runs.
    sceneDispatcher->addEventListenerWithFixedPriority(
        keyListener("remover", [&] { second->removeFromParentAndCleanup(true); }), -1);
    pressSceneKey();
    EXPECT_EQ(calls, (Calls { "remover", "first" }));
}

TEST_F(SceneGraphDispatchTest, SweepAfterANestedDispatchKeepsTheNegativeCount)
{
    Node* node = Node::create();
    scene->addChild(node);
    // One custom listener per band: negative fixed, scene-graph on node, positive fixed.
    sceneDispatcher->addEventListenerWithSceneGraphPriority(customListener("e", "node"), node);
    auto* negative = customListener("e", "negative");
    sceneDispatcher->addEventListenerWithFixedPriority(negative, -1);
    sceneDispatcher->addEventListenerWithFixedPriority(customListener("e", "positive"), 1);
    sceneDispatcher->dispatchCustomEvent("e");
    EXPECT_EQ(calls, (Calls { "negative", "node", "positive" }));

    // Removed inside a key dispatch, then "e" is dispatched (and swept) inside it.
    sceneDispatcher->addEventListenerWithFixedPriority(keyListener("key",
                                                           [&] {
                                                               sceneDispatcher->removeEventListener(negative);
                                                               sceneDispatcher->dispatchCustomEvent("e");
                                                           }),
        1);
    pressSceneKey();
    calls.clear();
    // negative was removed during the key walk and swept inside the nested e dispatch. This
    // dispatch checks that node still runs before positive afterwards.
    sceneDispatcher->dispatchCustomEvent("e");
    EXPECT_EQ(calls, (Calls { "node", "positive" }));
}

class TouchDispatchTest : public SceneGraphDispatchTest {
protected:
    // Binds a one-by-one touch listener to node that logs each phase. claims is what onTouchBegan
    // returns, and swallows is passed to setSwallowTouches.
    EventListenerTouchOneByOne* touchListener(Node* node, const std::string& name, bool claims, bool swallows)
    {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallows);
        listener->onTouchBegan = [this, name, claims](Touch*, Event*) {
            calls.push_back(name + " began");
            return claims;
        };
        listener->onTouchMoved = [this, name](Touch*, Event*) { calls.push_back(name + " moved"); };
        listener->onTouchEnded = [this, name](Touch*, Event*) { calls.push_back(name + " ended"); };
        sceneDispatcher->addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }

    // Dispatches one touch event of the given phase that carries only the fixture's touch.
    void touch(EventTouch::EventCode code)
    {
        EventTouch event;
        event.setEventCode(code);
        event.setTouches({ point });
        sceneDispatcher->dispatchEvent(&event);
    }

    // back sits at z 0 and front at z 1, so front's listener comes first.
    void SetUp() override
    {
        SceneGraphDispatchTest::SetUp();
        back = Node::create();
        scene->addChild(back, 0);
        front = Node::create();
        scene->addChild(front, 1);
        // Created with new, so TearDown releases it before the Director is purged.
        point = new Touch();
        point->setTouchInfo(0, 5, 5);
    }
    void TearDown() override
    {
        point->release();
        SceneGraphDispatchTest::TearDown();
    }

    Node* back = nullptr;
    Node* front = nullptr;
    Touch* point = nullptr;
};

TEST_F(TouchDispatchTest, SwallowedTouchReachesOnlyTheFrontListener)
{
    touchListener(back, "back", true, false);
    touchListener(front, "front", true, true);
    auto* all = EventListenerTouchAllAtOnce::create();
    all->onTouchesBegan = [this](const std::vector<Touch*>& touches, Event*) {
        calls.push_back("all " + std::to_string(touches.size()));
    };
    // This all-at-once listener would run after the scene-graph ones. Because front claims and
    // swallows the touch, neither back nor this listener is called.
    sceneDispatcher->addEventListenerWithFixedPriority(all, 1);

    touch(EventTouch::EventCode::BEGAN);
    EXPECT_EQ(calls, (Calls { "front began" }));
}

TEST_F(TouchDispatchTest, WithoutSwallowingBothReceiveTheTouch)
{
    touchListener(back, "back", true, false);
    touchListener(front, "front", true, false);
    touch(EventTouch::EventCode::BEGAN);
    touch(EventTouch::EventCode::ENDED);
    // Neither listener swallows, so each phase goes front then back, and both get the end because
    // both claimed the touch.
    EXPECT_EQ(calls, (Calls { "front began", "back began", "front ended", "back ended" }));
}

TEST_F(TouchDispatchTest, MovesAndEndsGoOnlyToListenersThatClaimed)
{
    auto* backListener = touchListener(back, "back", true, false);
    auto* frontListener = touchListener(front, "front", false, false);
    touch(EventTouch::EventCode::BEGAN);
    touch(EventTouch::EventCode::MOVED);
    touch(EventTouch::EventCode::ENDED);
    // front declined in began, so only back, which claimed the touch, sees the move and the end.
    // After ENDED neither listener keeps the touch as claimed.
    EXPECT_EQ(calls, (Calls { "front began", "back began", "back moved", "back ended" }));
    EXPECT_TRUE(backListener->getClaimedTouches().empty());
    EXPECT_TRUE(frontListener->getClaimedTouches().empty());
}

} // namespace
