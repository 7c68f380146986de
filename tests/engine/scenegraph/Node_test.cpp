/*
 * Exercises Node's tree edits, visit order, name search, lifecycle, scheduling, transforms,
 * conversions, visit flags, colour cascade and components. A fixture gives each test its own
 * scheduler and action manager and keeps every node it makes retained until TearDown. Probe nodes,
 * actions and the local ProbeComponent append "name.event" strings to one shared log, which tests
 * drain with takeLog and compare to an expected sequence. endFrame clears the current autorelease
 * pool, so tests call it just before checking reference counts or destruction.
 */
#include "engine/scenegraph/Node.h"

#include "engine/foundation/AutoreleasePool.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/foundation/Scheduler.h"
#include "engine/events/Touch.h"
#include "engine/scenegraph/ActionManager.h"
#include "engine/scenegraph/Component.h"
#include "tests/engine/scenegraph/SceneGraphProbes.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Color3B;
using engine::Mat4;
using engine::Node;
using engine::Size;
using engine::Vec2;
using engine::Vec3;
using tvtest::ProbeNode;
using Log = std::vector<std::string>;

namespace {

// Stands for the end of a frame: clearing the current pool drops every hold the pool has.
void endFrame()
{
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
}

// Nodes made here live until the end of the test; each test starts with a
// fresh scheduler and action manager of its own.
class NodeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Created with new; each is released exactly once in TearDown.
        scheduler = new engine::Scheduler();
        actions = new engine::ActionManager();
    }

    void TearDown() override
    {
        // Running actions keep their nodes alive.
        actions->removeAllActions();
        // Kept nodes are released and the pool cleared before the scheduler and action manager go,
        // so no node outlives the managers it was given.
        for (Node* node : kept) {
            node->release();
        }
        kept.clear();
        endFrame();
        actions->release();
        scheduler->release();
    }

    // Retains once more and attaches the fixture's managers. A node from create is then held by
    // the pool and the fixture: 2 before endFrame, 1 after.
    template <class T> T* keep(T* node)
    {
        node->retain();
        node->setScheduler(scheduler);
        node->setActionManager(actions);
        kept.push_back(node);
        return node;
    }

    Node* node() { return keep(Node::create()); }
    ProbeNode* probe(const std::string& name) { return keep(ProbeNode::create(log, name)); }

    Log takeLog()
    {
        // Copies, then empties, so each check sees only events since the previous call.
        Log taken = *log;
        log->clear();
        return taken;
    }

    void frame(float dt = 0.1f)
    {
        // Actions advance before scheduled callbacks, both by dt.
        actions->update(dt);
        scheduler->update(dt);
    }

    engine::Scheduler* scheduler = nullptr;
    engine::ActionManager* actions = nullptr;
    // One log shared by every probe the fixture makes.
    tvtest::CallLog log = tvtest::makeLog();
    // Each entry holds exactly one retain from keep.
    std::vector<Node*> kept;
};

// Tree

TEST_F(NodeTest, AddChildFormsSetNameOrTag)
{
    Node* parent = node();
    Node* named = node();
    Node* tagged = node();
    Node* plain = node();
    plain->setLocalZOrder(4);
    plain->setName("plain");

    parent->addChild(named, 3, "hero");
    parent->addChild(tagged, 2, 9);
    parent->addChild(plain);

    EXPECT_EQ(named->getName(), "hero");
    EXPECT_EQ(named->getTag(), -1);
    EXPECT_EQ(named->getLocalZOrder(), 3);
    EXPECT_EQ(tagged->getTag(), 9);
    EXPECT_EQ(tagged->getName(), "");
    EXPECT_EQ(plain->getLocalZOrder(), 4);
    EXPECT_EQ(plain->getName(), "plain");
    EXPECT_EQ(parent->getChildrenCount(), 3);
    EXPECT_EQ(named->getParent(), parent);
    EXPECT_EQ(parent->getChildByTag(9), tagged);
    // -1 is the default tag; named is added first, so it is the first child found with it.
    EXPECT_EQ(parent->getChildByTag(-1), named) << "the first child carries the default tag";
    EXPECT_EQ(parent->getChildByName("plain"), plain);
    EXPECT_EQ(parent->getChildByName("nobody"), nullptr);
    endFrame();
    // 2 = keep's retain plus the parent's; endFrame dropped the pool's hold.
    EXPECT_EQ(named->getReferenceCount(), 2u) << "the parent retains its child";
}

TEST_F(NodeTest, EmptyNameIsFoundOnlyWhenSetThroughANameForm)
{
    Node* parent = node();
    parent->addChild(node(), 0, 5);
    EXPECT_EQ(parent->getChildByName(""), nullptr) << "a child only ever tagged has name hash 0";

    Node* unnamed = node();
    parent->addChild(unnamed, 0, std::string());
    EXPECT_EQ(parent->getChildByName(""), unnamed);
}

TEST_F(NodeTest, RefusesChildrenThatWouldCorruptTheTree)
{
    Node* root = node();
    Node* parent = node();
    Node* other = node();
    Node* child = node();
    root->addChild(parent);
    parent->addChild(child);

    parent->addChild(nullptr);
    parent->addChild(nullptr, 1);
    parent->addChild(nullptr, 1, 2);
    parent->addChild(nullptr, 1, "x");
    other->addChild(child);
    parent->addChild(child);
    // A node under itself and root under its own grandchild would form cycles; both are refused.
    parent->addChild(parent);
    child->addChild(root);

    EXPECT_EQ(child->getParent(), parent);
    EXPECT_EQ(parent->getChildrenCount(), 1);
    EXPECT_EQ(other->getChildrenCount(), 0);
    EXPECT_EQ(child->getChildrenCount(), 0);
    EXPECT_EQ(root->getParent(), nullptr);
    endFrame();
    // 2 = fixture plus parent: none of the refused adds left a retain behind.
    EXPECT_EQ(child->getReferenceCount(), 2u);
}

TEST_F(NodeTest, RemovingMissingChildrenDoesNothing)
{
    Node* parent = node();
    Node* stranger = node();
    parent->removeChild(stranger);
    parent->addChild(node(), 0, 1);
    parent->removeChild(stranger);
    parent->removeChildByTag(42);
    parent->removeChildByName("nobody");
    stranger->removeFromParent();
    EXPECT_EQ(parent->getChildrenCount(), 1);

    parent->removeChildByTag(1);
    EXPECT_EQ(parent->getChildrenCount(), 0);
}

TEST_F(NodeTest, RemovedChildIsReleasedAndDetached)
{
    Node* parent = node();
    Node* child = Node::create();
    // Not kept. Pool plus this retain make 2; the parent adds one and removal takes it back to 2;
    // endFrame leaves 1 and the release frees it.
    child->retain();
    parent->addChild(child, 0, "c");
    parent->removeChildByName("c");
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->getReferenceCount(), 2u) << "only the test and the pool still hold it";
    endFrame();
    child->release();
}

TEST_F(NodeTest, Description)
{
    Node* n = node();
    n->setTag(7);
    // The exact string getDescription returns, with no closing bracket.
    EXPECT_EQ(n->getDescription(), "<Node | Tag = 7");
}

// Visit order

struct OrderCase {
    // Per case: zOrders[i] is the z of child "c<i>", and expected is the draw log.
    const char* name;
    std::vector<int> zOrders;
    Log expected;
};

// Rule under test: children with negative z draw first, then the parent, then the rest, each in
// ascending z with ties in arrival order.
TEST_F(NodeTest, VisitDrawsNegativeChildrenFirstThenSelfThenTheRest)
{
    // Example, mixed z {1, -1, 0}: c1 (-1) draws before P, then c2 (0), then c0 (1).
    const std::vector<OrderCase> cases = {
        { "equal z keeps arrival order", { 0, 0, 0 }, { "P.draw", "c0.draw", "c1.draw", "c2.draw" } },
        { "mixed z", { 1, -1, 0 }, { "c1.draw", "P.draw", "c2.draw", "c0.draw" } },
        { "all negative", { -1, -3, -2 }, { "c1.draw", "c2.draw", "c0.draw", "P.draw" } },
        { "ties among negatives", { -1, 2, -1 }, { "c0.draw", "c2.draw", "P.draw", "c1.draw" } },
    };
    for (const OrderCase& test : cases) {
        ProbeNode* parent = probe("P");
        for (std::size_t i = 0; i < test.zOrders.size(); ++i) {
            parent->addChild(probe("c" + std::to_string(i)), test.zOrders[i]);
        }
        // Empties the log so the comparison sees only the visit.
        takeLog();
        parent->visit(nullptr, Mat4::IDENTITY, 0);
        EXPECT_EQ(takeLog(), test.expected) << test.name;
    }
}

TEST_F(NodeTest, ReorderedChildGoesAfterItsEquals)
{
    ProbeNode* parent = probe("P");
    ProbeNode* first = probe("a");
    parent->addChild(first);
    parent->addChild(probe("b"));
    parent->addChild(probe("c"));

    first->setLocalZOrder(0);
    parent->visit(nullptr, Mat4::IDENTITY, 0);
    EXPECT_EQ(takeLog(), (Log { "P.draw", "a.draw", "b.draw", "c.draw" })) << "an equal z changes nothing";

    // reorderChild with an unchanged z still moves a behind b and c: a reordered child counts as
    // the latest arrival among its equals.
    parent->reorderChild(first, 0);
    parent->visit(nullptr, Mat4::IDENTITY, 0);
    EXPECT_EQ(takeLog(), (Log { "P.draw", "b.draw", "c.draw", "a.draw" }));

    // A negative z brings it before the parent.
    first->setLocalZOrder(-4);
    parent->visit(nullptr, Mat4::IDENTITY, 0);
    EXPECT_EQ(takeLog(), (Log { "a.draw", "P.draw", "b.draw", "c.draw" }));
}

TEST_F(NodeTest, InvisibleParentHidesItsSubtree)
{
    ProbeNode* root = probe("root");
    ProbeNode* parent = probe("parent");
    root->addChild(parent);
    parent->addChild(probe("child"));
    // An invisible node draws neither itself nor its subtree; root still draws.
    parent->setVisible(false);
    root->visit(nullptr, Mat4::IDENTITY, 0);
    EXPECT_EQ(takeLog(), (Log { "root.draw" }));
    parent->setVisible(true);
    root->visit(nullptr, Mat4::IDENTITY, 0);
    EXPECT_EQ(takeLog(), (Log { "root.draw", "parent.draw", "child.draw" }));
}

// Name search

TEST_F(NodeTest, EnumerateChildrenMatchesWholeNamesByPath)
{
    Node* root = node();
    auto add = [&](Node* parent, const char* name) {
        Node* child = node();
        // Uses the name form of addChild, so the tag stays the default.
        parent->addChild(child, 0, std::string(name));
        return child;
    };
    Node* enemy1 = add(root, "enemy1");
    Node* enemy2 = add(root, "enemy2");
    Node* a = add(root, "a");
    add(root, "xy");
    Node* deepEnemy = add(enemy2, "enemyX");
    Node* bUnderA = add(a, "b");
    Node* bUnderEnemy = add(enemy1, "b");
    add(a, "c");

    struct Case {
        const char* path;
        std::vector<Node*> expected;
    };
    // Patterns match whole names, so "x" finds nothing beside "xy", and a leading // searches the
    // whole subtree. The malformed "[", "//.." and the empty path all find nothing.
    const std::vector<Case> cases = {
        { "//enemy.*", { enemy1, enemy2, deepEnemy } },
        { "enemy.*", { enemy1, enemy2 } },
        { "a/b", { bUnderA } },
        { "x", {} },
        { "b/..", { bUnderEnemy, bUnderA } },
        { "[", {} },
        { "//..", {} },
        { "", {} },
    };
    for (const Case& test : cases) {
        std::vector<Node*> found;
        root->enumerateChildren(test.path, [&](Node* n) {
            found.push_back(n);
            return false;
        });
        EXPECT_EQ(found, test.expected) << test.path;
    }

    int calls = 0;
    // The callback returns true on its second call, and no third call may follow.
    root->enumerateChildren("//.*", [&](Node*) { return ++calls == 2; });
    EXPECT_EQ(calls, 2) << "returning true ends the search";
}

TEST_F(NodeTest, EnumerateChildrenSurvivesCallbacksThatRemoveChildren)
{
    Node* root = node();
    for (const char* name : { "a", "b", "c", "d" }) {
        // Not kept: after endFrame only the tree holds each child.
        Node* child = Node::create();
        child->setName(name);
        child->addChild(Node::create(), 0, std::string("inner"));
        root->addChild(child);
    }
    endFrame();

    // Each removal destroys the child: only the tree holds it.
    std::vector<std::string> seen;
    // Visiting b removes c before c is reached, so c is never seen, yet d still is. The "inner"
    // grandchildren never match the one-letter pattern.
    root->enumerateChildren("//[a-d]", [&](Node* n) {
        seen.push_back(n->getName());
        if (n->getName() == "b") {
            root->removeChildByName("c");
        }
        n->removeFromParent();
        return false;
    });
    EXPECT_EQ(seen, (std::vector<std::string> { "a", "b", "d" }));
    EXPECT_EQ(root->getChildrenCount(), 0);
}

// Lifecycle

TEST_F(NodeTest, EnterAndExitReachTheSubtreeInOrder)
{
    ProbeNode* root = probe("root");
    ProbeNode* child = probe("child");
    root->addChild(child);
    child->addChild(probe("grandchild"));
    bool parentRunningWhenChildEntered = true;
    // Records whether root already counts as running when child's onEnter runs.
    child->setOnEnterCallback([&] { parentRunningWhenChildEntered = root->isRunning(); });

    // Called by hand; each call walks the whole subtree, and the log shows parent before child.
    root->onEnter();
    root->onEnterTransitionDidFinish();
    EXPECT_FALSE(parentRunningWhenChildEntered) << "children enter before their parent runs";
    EXPECT_TRUE(root->isRunning());
    EXPECT_TRUE(child->isRunning());
    EXPECT_EQ(takeLog(),
        (Log { "root.onEnter", "child.onEnter", "grandchild.onEnter", "root.onEnterTransitionDidFinish",
            "child.onEnterTransitionDidFinish", "grandchild.onEnterTransitionDidFinish" }));

    root->onExitTransitionDidStart();
    root->onExit();
    EXPECT_FALSE(child->isRunning());
    EXPECT_EQ(takeLog(),
        (Log { "root.onExitTransitionDidStart", "child.onExitTransitionDidStart",
            "grandchild.onExitTransitionDidStart", "root.onExit", "child.onExit", "grandchild.onExit" }));
}

TEST_F(NodeTest, ChildAddedToARunningParentEntersAtOnce)
{
    ProbeNode* idle = probe("idle");
    idle->addChild(probe("a"));
    EXPECT_EQ(takeLog(), Log {});

    ProbeNode* running = probe("running");
    // Entered but transition not finished: a child added now gets only onEnter.
    running->onEnter();
    takeLog();
    running->addChild(probe("b"));
    EXPECT_EQ(takeLog(), (Log { "b.onEnter" }));

    running->onEnterTransitionDidFinish();
    takeLog();
    running->addChild(probe("c"));
    EXPECT_EQ(takeLog(), (Log { "c.onEnter", "c.onEnterTransitionDidFinish" }));
    running->onExit();
}

TEST_F(NodeTest, RemovalFromARunningParentExitsThenCleansUp)
{
    ProbeNode* parent = probe("P");
    parent->addChild(probe("a"));
    parent->addChild(probe("b"));
    parent->addChild(probe("c"));
    parent->onEnter();
    takeLog();

    // Cleanup true adds cleanup after the two exits; false leaves it out. removeAllChildren cleans
    // up.
    parent->removeChildByName("a", true);
    EXPECT_EQ(takeLog(), (Log { "a.onExitTransitionDidStart", "a.onExit", "a.cleanup" }));
    parent->removeChildByName("b", false);
    EXPECT_EQ(takeLog(), (Log { "b.onExitTransitionDidStart", "b.onExit" }));
    parent->removeAllChildren();
    EXPECT_EQ(takeLog(), (Log { "c.onExitTransitionDidStart", "c.onExit", "c.cleanup" }));
    parent->onExit();
}

TEST_F(NodeTest, RemoveAllChildrenLetsEachChildLeaveOnceWhenExitsRemoveSiblings)
{
    ProbeNode* parent = probe("P");
    ProbeNode* a = probe("a");
    ProbeNode* b = probe("b");
    ProbeNode* c = probe("c");
    ProbeNode* d = probe("d");
    for (Node* child : { a, b, c, d }) {
        parent->addChild(child);
    }
    parent->onEnter();
    // b removes a sibling that has already left and one still to come.
    b->setOnExitCallback([&] {
        parent->removeChild(a, false);
        parent->removeChild(c, false);
    });
    takeLog();

    // Each child exits once, in arrival order: removing a again logs nothing, and c's exit appears
    // once after b's, whichever removal runs it.
    parent->removeAllChildrenWithCleanup(false);
    EXPECT_EQ(takeLog(),
        (Log { "a.onExitTransitionDidStart", "a.onExit", "b.onExitTransitionDidStart", "b.onExit",
            "c.onExitTransitionDidStart", "c.onExit", "d.onExitTransitionDidStart", "d.onExit" }));
    EXPECT_EQ(parent->getChildrenCount(), 0);
    for (Node* child : { a, b, c, d }) {
        EXPECT_EQ(child->getParent(), nullptr) << child->getName();
        EXPECT_FALSE(child->isRunning()) << child->getName();
    }
    parent->onExit();
}

TEST_F(NodeTest, ActionsWaitForTheNodeToRunAndEndWithCleanup)
{
    Node* n = node();
    auto* action = tvtest::ProbeAction::create(log, "act");
    // runAction returns the action it was given.
    EXPECT_EQ(n->runAction(action), action);
    frame();
    EXPECT_EQ(action->steps, 0) << "paused while the node is not running";

    n->onEnter();
    frame();
    EXPECT_EQ(action->steps, 1);
    // -1 is the tag of an action never given one.
    EXPECT_EQ(n->getActionByTag(-1), action);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1);

    n->onExit();
    frame();
    EXPECT_EQ(action->steps, 1) << "paused again after exit";

    // Cleanup removes the action from the manager.
    n->cleanup();
    EXPECT_EQ(n->getNumberOfRunningActions(), 0);
}

TEST_F(NodeTest, StopActionByTag)
{
    Node* n = node();
    auto* first = tvtest::ProbeAction::create(log, "first");
    first->setTag(3);
    n->runAction(first);
    n->runAction(tvtest::ProbeAction::create(log, "second"));
    // Only the action tagged 3 goes; the untagged one keeps running.
    n->stopActionByTag(3);
    EXPECT_EQ(n->getActionByTag(3), nullptr);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1);
}

TEST_F(NodeTest, CallbacksWaitForTheNodeToRunAndEndWithCleanup)
{
    ProbeNode* n = probe("n");
    // Registered while the node is not running, so both start paused.
    n->schedule(schedule_selector(ProbeNode::tick));
    n->scheduleUpdate();
    EXPECT_TRUE(n->isScheduled(schedule_selector(ProbeNode::tick)));
    frame();
    frame();
    EXPECT_EQ(takeLog(), Log {}) << "registered paused";

    n->onEnter();
    takeLog();
    frame();
    frame();
    EXPECT_EQ(takeLog(), (Log { "n.update", "n.update", "n.tick" }));

    // Cleanup unschedules both the selector and the update.
    n->cleanup();
    takeLog();
    frame();
    EXPECT_EQ(takeLog(), Log {});
    EXPECT_FALSE(n->isScheduled(schedule_selector(ProbeNode::tick)));
    n->onExit();
}

TEST_F(NodeTest, DestroyedNodeLeavesNoTimerBehind)
{
    // Not kept and never retained, so only the pool holds it.
    ProbeNode* n = ProbeNode::create(log, "gone");
    n->setScheduler(scheduler);
    n->schedule(schedule_selector(ProbeNode::tick));
    n->scheduleUpdate();
    n->onEnter();
    takeLog();
    // Expected to destroy n while it is running; the following frames must log nothing.
    endFrame();
    frame();
    frame();
    EXPECT_EQ(takeLog(), Log {});
}

TEST_F(NodeTest, SceneGraphListenersRunOnlyWithTheirNode)
{
    // Created with new and released at the end.
    auto* dispatcher = new engine::EventDispatcher();
    dispatcher->setEnabled(true);
    Node* n = Node::create();
    n->setEventDispatcher(dispatcher);
    int received = 0;
    dispatcher->addEventListenerWithSceneGraphPriority(
        engine::EventListenerCustom::create("ping", [&](engine::EventCustom*) { ++received; }), n);

    dispatcher->dispatchCustomEvent("ping");
    EXPECT_EQ(received, 0) << "not before the node enters";
    n->onEnter();
    dispatcher->dispatchCustomEvent("ping");
    EXPECT_EQ(received, 1);
    n->onExit();
    dispatcher->dispatchCustomEvent("ping");
    EXPECT_EQ(received, 1) << "paused with the node";

    // Re-entered, then destroyed by endFrame while still running.
    n->onEnter();
    endFrame();
    dispatcher->dispatchCustomEvent("ping");
    EXPECT_EQ(received, 1) << "a destroyed node takes its listeners along";
    dispatcher->release();
}

// Transforms

struct MatrixCase {
    // setUp applies properties to a fresh node; expected pairs an element index with its value,
    // checked within 1e-5. Elements 12 and 13 are the x and y translation.
    const char* name;
    std::function<void(Node*)> setUp;
    std::vector<std::pair<int, float>> expected;
};

TEST_F(NodeTest, NodeToParentMatrix)
{
    const float c30 = std::cos(30.0f * 0.017453292f);
    // Examples: anchor (50, 25) at scale 2 on (10, 20) gives 10 - 100 = -90 and 20 - 50 = -30.
    // Rotation 90 puts -1 in m[1]. A translation of 5 after scale 2 lands as 2 x 5 = 10.
    const std::vector<MatrixCase> cases = {
        { "anchor at the centre lands on the position",
            [](Node* n) {
                n->setAnchorPoint(Vec2(0.5f, 0.5f));
                n->setContentSize(Size(100, 50));
                n->setScale(2);
                n->setPosition(10, 20);
            },
            { { 0, 2 }, { 5, 2 }, { 12, -90 }, { 13, -30 } } },
        { "ignored anchor puts the lower-left corner on the position",
            [](Node* n) {
                n->setAnchorPoint(Vec2(0.5f, 0.5f));
                n->setContentSize(Size(100, 50));
                n->setIgnoreAnchorPointForPosition(true);
                n->setPosition(10, 20);
            },
            { { 12, 10 }, { 13, 20 } } },
        { "ignored anchor with scale 2 adds the unscaled anchor",
            [](Node* n) {
                n->setAnchorPoint(Vec2(0.5f, 0.5f));
                n->setContentSize(Size(100, 50));
                n->setIgnoreAnchorPointForPosition(true);
                n->setScale(2);
                n->setPosition(10, 20);
            },
            { { 12, -40 }, { 13, -5 } } },
        { "rotation 90 turns clockwise", [](Node* n) { n->setRotation(90); },
            { { 0, 0 }, { 1, -1 }, { 4, 1 }, { 5, 0 } } },
        { "rotation skew X tilts only the Y axis", [](Node* n) { n->setRotationSkewX(30); },
            { { 0, 1 }, { 1, 0 }, { 4, 0.5f }, { 5, c30 } } },
        { "rotation skew Y tilts only the X axis", [](Node* n) { n->setRotationSkewY(30); },
            { { 0, c30 }, { 1, -0.5f }, { 4, 0 }, { 5, 1 } } },
        { "skew X", [](Node* n) { n->setSkewX(45); }, { { 0, 1 }, { 1, 1 }, { 4, 0 }, { 5, 1 } } },
        { "skew Y", [](Node* n) { n->setSkewY(45); }, { { 0, 1 }, { 1, 0 }, { 4, 1 }, { 5, 1 } } },
        { "skew keeps the anchor on the position",
            [](Node* n) {
                n->setAnchorPoint(Vec2(0.5f, 0.5f));
                n->setContentSize(Size(100, 50));
                n->setSkewX(45);
            },
            { { 12, -50 }, { 13, -75 } } },
        { "position Z", [](Node* n) { n->setPositionZ(5); }, { { 14, 5 } } },
        { "scale Z", [](Node* n) { n->setScaleZ(3); }, { { 10, 3 } } },
        { "additional transform comes last",
            [](Node* n) {
                n->setScale(2);
                Mat4 shift;
                Mat4::createTranslation(5, 0, 0, &shift);
                n->setAdditionalTransform(&shift);
            },
            { { 0, 2 }, { 12, 10 } } },
    };
    for (const MatrixCase& test : cases) {
        Node* n = node();
        test.setUp(n);
        const Mat4& m = n->getNodeToParentTransform();
        for (const auto& [index, value] : test.expected) {
            EXPECT_NEAR(m.m[index], value, 1e-5f) << test.name << ", m[" << index << "]";
        }
    }
}

TEST_F(NodeTest, ThreeDimensionalRotationTurnsAboutTheAnchor)
{
    Node* n = node();
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setContentSize(Size(100, 50));
    n->setPosition(10, 20);
    // A half turn about Y through the anchor: content point (50, 25) stays on (10, 20), and the
    // corner (0, 0), 50 to its left, lands at 10 + 50 = 60.
    n->setRotation3D(Vec3(0, 180, 0));
    const Vec2 anchor = n->convertToWorldSpace(Vec2(50, 25));
    EXPECT_NEAR(anchor.x, 10, 1e-4f);
    EXPECT_NEAR(anchor.y, 20, 1e-4f);
    const Vec2 corner = n->convertToWorldSpace(Vec2(0, 0));
    EXPECT_NEAR(corner.x, 60, 1e-3f) << "mirrored about the anchor";
    EXPECT_EQ(n->getRotation3D().y, 180);
}

TEST_F(NodeTest, SettersStoreTheirValues)
{
    Node* n = node();
    n->setPosition3D(Vec3(1, 2, 3));
    EXPECT_TRUE(n->getPosition().equals(Vec2(1, 2)));
    EXPECT_EQ(n->getPositionZ(), 3);
    EXPECT_EQ(n->getGlobalZOrder(), 0) << "setPosition3D stores z without the global z order";
    n->setVertexZ(5);
    EXPECT_EQ(n->getGlobalZOrder(), 5) << "a vertex z becomes the global z order";
    n->setPositionX(7);
    n->setPositionY(8);
    float x = 0;
    float y = 0;
    n->getPosition(&x, &y);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
    n->setScale(2, 3);
    EXPECT_EQ(n->getScaleX(), 2);
    EXPECT_EQ(n->getScaleY(), 3);
    EXPECT_EQ(n->getScaleZ(), 1);
    // setRotation sets both skew angles; setRotationX changes only the X one, which getRotation
    // returns.
    n->setRotation(30);
    EXPECT_EQ(n->getRotationSkewY(), 30);
    n->setRotationX(10);
    EXPECT_EQ(n->getRotation(), 10);
    EXPECT_EQ(n->getRotationY(), 30);
    n->setAnchorPoint(Vec2(0.5f, 1));
    n->setContentSize(Size(40, 20));
    // (0.5 x 40, 1 x 20) = (20, 20).
    EXPECT_TRUE(n->getAnchorPointInPoints().equals(Vec2(20, 20)));
}

TEST_F(NodeTest, InverseAndAffineForms)
{
    Node* n = node();
    n->setPosition(30, -12);
    n->setRotation(33);
    n->setScale(1.5f, 0.5f);
    // Parent-to-node times node-to-parent must be the identity within 1e-5.
    const Mat4 product = n->getParentToNodeTransform() * n->getNodeToParentTransform();
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(product.m[i], Mat4::IDENTITY.m[i], 1e-5f) << i;
    }
    const engine::AffineTransform t = n->getNodeToParentAffineTransform();
    const Mat4& m = n->getNodeToParentTransform();
    // The affine form copies these six elements exactly.
    EXPECT_EQ(t.a, m.m[0]);
    EXPECT_EQ(t.b, m.m[1]);
    EXPECT_EQ(t.c, m.m[4]);
    EXPECT_EQ(t.d, m.m[5]);
    EXPECT_EQ(t.tx, m.m[12]);
    EXPECT_EQ(t.ty, m.m[13]);
}

TEST_F(NodeTest, ConversionsBetweenNodeAndWorldSpace)
{
    Node* parent = node();
    Node* child = node();
    parent->addChild(child);
    parent->setPosition(100, 50);
    parent->setScale(2);
    child->setPosition(10, 10);

    // (1, 1) plus child position (10, 10) is (11, 11); parent scale 2 gives (22, 22), plus (100,
    // 50) gives (122, 72).
    const Vec2 world = child->convertToWorldSpace(Vec2(1, 1));
    EXPECT_NEAR(world.x, 122, 1e-4f);
    EXPECT_NEAR(world.y, 72, 1e-4f);
    const Vec2 local = child->convertToNodeSpace(world);
    EXPECT_NEAR(local.x, 1, 1e-4f);
    EXPECT_NEAR(local.y, 1, 1e-4f);

    const engine::AffineTransform affine = child->getNodeToWorldAffineTransform();
    // tx = 100 + 2 x 10; the inverse's a is 1 / 2.
    EXPECT_NEAR(affine.tx, 120, 1e-4f);
    EXPECT_NEAR(affine.a, 2, 1e-6f);
    const engine::AffineTransform back = child->getWorldToNodeAffineTransform();
    EXPECT_NEAR(back.a, 0.5f, 1e-6f);

    // Without a view a touch's location is its window point.
    auto* touch = new engine::Touch();
    touch->setTouchInfo(0, 122, 72);
    const Vec2 touched = child->convertTouchToNodeSpace(touch);
    EXPECT_NEAR(touched.x, 1, 1e-4f);
    EXPECT_NEAR(touched.y, 1, 1e-4f);
    touch->release();
}

TEST_F(NodeTest, BoundingBoxOfARotatedNode)
{
    Node* n = node();
    n->setContentSize(Size(100, 100));
    n->setRotation(45);
    const engine::Rect box = n->getBoundingBox();
    // Turned clockwise 45 degrees about (0, 0): corner (100, 100) goes to x = 141.4, and (100, 0)
    // and (0, 100) go to y = -70.7 and 70.7.
    const float half = 100 * std::sqrt(0.5f);
    EXPECT_NEAR(box.getMinX(), 0, 1e-3f);
    EXPECT_NEAR(box.getMaxX(), 2 * half, 1e-3f);
    EXPECT_NEAR(box.getMinY(), -half, 1e-3f);
    EXPECT_NEAR(box.getMaxY(), half, 1e-3f);
}

// Visit flags and model-view matrices

TEST_F(NodeTest, VisitRecomputesOnlyAfterAChange)
{
    ProbeNode* parent = probe("P");
    ProbeNode* child = probe("c");
    parent->addChild(child);

    parent->visit(nullptr, Mat4::IDENTITY, 0);
    // The flags the child's draw received; lastDrawTransform is the matrix it received.
    EXPECT_EQ(child->lastDrawFlags, Node::FLAGS_TRANSFORM_DIRTY | Node::FLAGS_CONTENT_SIZE_DIRTY)
        << "the first visit computes everything";

    parent->visit(nullptr, Mat4::IDENTITY, 0);
    EXPECT_EQ(child->lastDrawFlags, 0u);

    child->setPosition(child->getPosition());
    parent->visit(nullptr, Mat4::IDENTITY, 0);
    EXPECT_EQ(child->lastDrawFlags, 0u) << "setting the same position marks nothing";

    parent->setPosition(5, 6);
    parent->visit(nullptr, Mat4::IDENTITY, 0);
    EXPECT_EQ(child->lastDrawFlags, Node::FLAGS_TRANSFORM_DIRTY) << "a parent's change reaches its subtree";
    // With an identity visit matrix and the child at the origin, its translation is the parent's
    // (5, 6).
    EXPECT_EQ(child->getModelViewTransform().m[12], 5);
    EXPECT_EQ(child->lastDrawTransform.m[13], 6);

    parent->setContentSize(Size(10, 10));
    parent->visit(nullptr, Mat4::IDENTITY, 0);
    // A content size change in the parent reaches the child with both flags.
    EXPECT_EQ(child->lastDrawFlags, Node::FLAGS_TRANSFORM_DIRTY | Node::FLAGS_CONTENT_SIZE_DIRTY);
}

// A move under an unchanged parent updates only the translation of the
// model-view matrix; it must stay the full product, whoever passed the
// parent matrix last time.
TEST_F(NodeTest, AMoveGivesTheFullModelViewProduct)
{
    Node* parent = node();
    Node* child = node();
    parent->addChild(child);
    parent->setPosition(30, 40);
    parent->setScale(2.0f, 0.5f);
    parent->setRotation(30);
    child->setContentSize(Size(16, 16));
    child->setAnchorPoint(Vec2(0.25f, 1.0f));
    child->setScale(1.5f);
    // Compares floats with EXPECT_EQ: an exact match to the full product, not a tolerance.
    const auto expectProduct = [&](const char* when) {
        const Mat4 expected = parent->getModelViewTransform() * child->getNodeToParentTransform();
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(child->getModelViewTransform().m[i], expected.m[i]) << when << ", element " << i;
        }
    };
    Mat4 outer;
    Mat4::createTranslation(7.0f, 9.0f, 0.0f, &outer);
    // The outer translation stands in for the parent's own parent matrix on each visit.
    parent->visit(nullptr, outer, 0);
    child->setPosition(11, 13);
    parent->visit(nullptr, outer, 0);
    expectProduct("moved alone");

    child->setPosition(-5, 2);
    parent->setPosition(31, 40);
    parent->visit(nullptr, outer, 0);
    expectProduct("moved with its parent");

    // Visited once with another parent matrix, then moved under its own.
    child->setPosition(6, 6);
    // Visiting the child alone hands it the identity as parent matrix; the later visit through its
    // parent must not build on it.
    child->visit(nullptr, Mat4::IDENTITY, 0);
    child->setPosition(8, 6);
    parent->visit(nullptr, outer, 0);
    expectProduct("moved after a visit from elsewhere");
}

TEST_F(NodeTest, NormalizedPositionFollowsTheParentsContentSize)
{
    Node* parent = node();
    Node* child = node();
    parent->setContentSize(Size(200, 100));
    parent->addChild(child);
    child->setNormalizedPosition(Vec2(0.5f, 0.25f));
    // (0.5 x 200, 0.25 x 100) = (100, 25), applied during the visit.
    parent->visit(nullptr, Mat4::IDENTITY, 0);
    EXPECT_TRUE(child->getPosition().equals(Vec2(100, 25)));

    parent->setContentSize(Size(400, 100));
    parent->visit(nullptr, Mat4::IDENTITY, 0);
    EXPECT_TRUE(child->getPosition().equals(Vec2(200, 25)));
    // With an identity visit matrix, the model-view x translation is the new position x.
    EXPECT_EQ(child->getModelViewTransform().m[12], 200);

    child->setPosition(1, 1);
    parent->setContentSize(Size(800, 100));
    parent->visit(nullptr, Mat4::IDENTITY, 0);
    EXPECT_TRUE(child->getPosition().equals(Vec2(1, 1))) << "a plain position ends the normalized one";

    Node* orphan = node();
    orphan->setNormalizedPosition(Vec2(0.5f, 0.5f));
    orphan->visit(nullptr, Mat4::IDENTITY, 0);
    EXPECT_TRUE(orphan->getPosition().equals(Vec2(0, 0))) << "without a parent the position is kept";
}

// Colour and opacity

TEST_F(NodeTest, OpacityCascadesWhenEnabled)
{
    Node* parent = node();
    Node* opaque = node();
    Node* faint = node();
    faint->setOpacity(100);
    parent->addChild(opaque);
    parent->addChild(faint);

    parent->setOpacity(128);
    EXPECT_EQ(opaque->getDisplayedOpacity(), 255) << "no cascade by default";

    // Enabling the cascade updates existing children at once.
    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(opaque->getDisplayedOpacity(), 128);
    EXPECT_EQ(faint->getDisplayedOpacity(), 50) << "100 x 128 / 255, truncated";
    EXPECT_EQ(faint->getOpacity(), 100);

    Node* late = node();
    parent->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 128) << "a new child takes the cascade";

    // Children return to their own opacity, but the parent keeps its own 128.
    parent->setCascadeOpacityEnabled(false);
    EXPECT_EQ(opaque->getDisplayedOpacity(), 255);
    EXPECT_EQ(faint->getDisplayedOpacity(), 100);
    EXPECT_EQ(parent->getDisplayedOpacity(), 128);
}

TEST_F(NodeTest, ColourCascadesWhenEnabled)
{
    Node* root = node();
    Node* parent = node();
    Node* child = node();
    root->addChild(parent);
    parent->addChild(child);
    root->setCascadeColorEnabled(true);
    // Channel by channel the cascade gives parent x root / 255: 128 x 255 / 255 = 128, 255 x 128 /
    // 255 = 128, 255 x 0 / 255 = 0.
    root->setColor(Color3B(255, 128, 0));
    parent->setCascadeColorEnabled(true);
    parent->setColor(Color3B(128, 255, 255));

    const Color3B& parentColor = parent->getDisplayedColor();
    EXPECT_EQ((std::vector<int> { parentColor.r, parentColor.g, parentColor.b }),
        (std::vector<int> { 128, 128, 0 }));
    const Color3B& childColor = child->getDisplayedColor();
    EXPECT_EQ(
        (std::vector<int> { childColor.r, childColor.g, childColor.b }), (std::vector<int> { 128, 128, 0 }));

    parent->setCascadeColorEnabled(false);
    // Root's cascade is still on, so the parent keeps its blended green.
    EXPECT_EQ(child->getDisplayedColor().g, 255) << "the children go back to their real colour";
    EXPECT_EQ(parent->getDisplayedColor().g, 128) << "but not the node itself";
    EXPECT_EQ(parent->getColor().r, 128);
}

// Components

class ProbeComponent : public engine::Component {
public:
    // Made like nodes: the caller gets an autoreleased component named name.
    static ProbeComponent* create(tvtest::CallLog log, const std::string& name)
    {
        auto* component = new ProbeComponent(std::move(log));
        component->setName(name);
        component->autorelease();
        return component;
    }
    void onEnter() override { _log->push_back(getName() + ".enter"); }
    void onExit() override { _log->push_back(getName() + ".exit"); }
    void update(float) override { _log->push_back(getName() + ".update"); }

private:
    explicit ProbeComponent(tvtest::CallLog log)
        : _log(std::move(log))
    {
    }
    // Shared with the fixture, so events interleave with the probe node's.
    tvtest::CallLog _log;
};

TEST_F(NodeTest, ComponentsFollowTheirNode)
{
    ProbeNode* n = probe("n");
    EXPECT_FALSE(n->removeComponent("none")) << "no container yet";
    n->update(0.1f);

    auto* first = ProbeComponent::create(log, "move");
    // Logs move.enter even though n is not running.
    EXPECT_TRUE(n->addComponent(first));
    EXPECT_FALSE(n->addComponent(ProbeComponent::create(log, "move"))) << "the name is taken";
    EXPECT_FALSE(n->addComponent(nullptr));
    EXPECT_EQ(first->getOwner(), n);
    // The node's update logs first, then the component's.
    n->update(0.1f);
    EXPECT_TRUE(n->removeComponent("move"));
    EXPECT_EQ(first->getOwner(), nullptr);
    EXPECT_EQ(takeLog(), (Log { "n.update", "move.enter", "n.update", "move.update", "move.exit" }));

    n->addComponent(ProbeComponent::create(log, "a"));
    n->scheduleUpdate();
    n->removeAllComponents();
    EXPECT_EQ(takeLog(), (Log { "a.enter", "a.exit" }));
    n->onEnter();
    takeLog();
    frame();
    // After removeAllComponents, the update scheduled above no longer runs once n enters.
    EXPECT_EQ(takeLog(), Log {}) << "removing all components unschedules the node's update";
    n->onExit();
}

} // namespace
