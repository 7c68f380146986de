// What the menus rely on of the engine and the game services, checked in the
// menus' own world (windowless director, recorded sound).

#include "engine/events/EventCustom.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerMouse.h"
#include "engine/events/EventMouse.h"
#include "engine/foundation/math/Rect.h"
#include "engine/scenegraph/actions/MoveBy.h"
#include "game/app/localisation/dzLocalization.h"
#include "tests/support/MenuStage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Vec2;
using Log = std::vector<std::string>;

namespace {

class MenuServicesTest : public ::testing::Test {
protected:
    engine::EventListenerCustom* controlListener(const std::string& name)
    {
        // Every listener made here writes its name into log when a control event reaches it.
        return engine::EventListenerCustom::create(
            kDzControlEventName, [this, name](engine::EventCustom*) { log.push_back(name); });
    }

    engine::Node* nodeListening(const std::string& name, int localZ)
    {
        engine::Node* node = engine::Node::create();
        // The local z order decides which node counts as front-most for scene-graph priority.
        stage.scene()->addChild(node, localZ);
        stage.dispatcher()->addEventListenerWithSceneGraphPriority(controlListener(name), node);
        return node;
    }

    tvtest::MenuStage stage;
    Log log;
};

TEST_F(MenuServicesTest, ControlsGoToNegativeThenFrontMostThenPositiveListeners)
{
    nodeListening("back", 0);
    engine::Node* front = nodeListening("front", 1);
    stage.dispatcher()->addEventListenerWithFixedPriority(controlListener("fixed 1"), 1);
    stage.dispatcher()->addEventListenerWithFixedPriority(controlListener("fixed -99"), -99);
    // Fixed priorities are added out of order, so the test shows they are sorted rather than kept
    // in the order they were added.
    stage.dispatcher()->addEventListenerWithFixedPriority(controlListener("fixed -2"), -2);

    struct Case {
        const char* name;
        std::function<void()> before;
        Log heard;
    };
    engine::EventListenerCustom* stopper = nullptr;
    // The cases share one dispatcher and run in order: each before() changes what the following
    // cases see, and 'enabled again' removes the stopper that the second case added.
    const Case cases[] = {
        { "order", [] {}, { "fixed -99", "fixed -2", "front", "back", "fixed 1" } },
        { "stopped by the front node",
            [&] {
                // The stopper is added to front after front's own listener, so front still hears
                // the event before propagation stops.
                stopper = engine::EventListenerCustom::create(
                    kDzControlEventName, [](engine::EventCustom* event) { event->stopPropagation(); });
                stage.dispatcher()->addEventListenerWithSceneGraphPriority(stopper, front);
            },
            { "fixed -99", "fixed -2", "front" } },
        { "disabled dispatcher", [&] { stage.dispatcher()->setEnabled(false); }, {} },
        { "enabled again",
            [&] {
                stage.dispatcher()->setEnabled(true);
                stage.dispatcher()->removeEventListener(stopper);
            },
            { "fixed -99", "fixed -2", "front", "back", "fixed 1" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        log.clear();
        // A control press is dispatched as the custom control event.
        stage.control(kDzControlConfirm, true);
        EXPECT_EQ(log, c.heard);
    }
}

TEST_F(MenuServicesTest, AListenerAddedDuringADispatchHearsOnlyLaterEvents)
{
    // Priority -99 makes this listener hear the event first.
    stage.dispatcher()->addEventListenerWithFixedPriority(
        engine::EventListenerCustom::create(kDzControlEventName,
            [this](engine::EventCustom*) {
                // Only the first event opens a node, so the log shows whether the new listener
                // hears that same event.
                if (log.empty()) {
                    log.push_back("opening");
                    nodeListening("opened", 0);
                }
            }),
        -99);
    stage.control(kDzControlBack, true);
    // The listener added during the press does not hear it; the release that follows does reach
    // it.
    EXPECT_EQ(log, (Log { "opening" }));
    stage.control(kDzControlBack, false);
    EXPECT_EQ(log, (Log { "opening", "opened" }));
}

TEST_F(MenuServicesTest, MouseEventsReachTheCallbackOfTheirType)
{
    auto* listener = engine::EventListenerMouse::create();
    auto record = [this](const char* kind) {
        return [this, kind](engine::Event* event) {
            auto* mouse = static_cast<engine::EventMouse*>(event);
            log.push_back(std::string(kind) + " " + std::to_string(static_cast<int>(mouse->getCursorX()))
                + "," + std::to_string(static_cast<int>(mouse->getCursorY())) + " "
                + std::to_string(static_cast<int>(mouse->getScrollY())));
        };
    };
    listener->onMouseDown = record("down");
    listener->onMouseUp = record("up");
    listener->onMouseMove = record("move");
    listener->onMouseScroll = record("scroll");
    stage.dispatcher()->addEventListenerWithFixedPriority(listener, 1);

    using Type = engine::EventMouse::MouseEventType;
    // The numeric values of the mouse event types are checked as part of what the menus rely on.
    EXPECT_EQ(static_cast<int>(Type::MOUSE_DOWN), 1);
    EXPECT_EQ(static_cast<int>(Type::MOUSE_UP), 2);
    EXPECT_EQ(static_cast<int>(Type::MOUSE_MOVE), 3);
    EXPECT_EQ(static_cast<int>(Type::MOUSE_SCROLL), 4);
    stage.mouseDown(Vec2(1.0f, 2.0f));
    stage.mouseUp(Vec2(3.0f, 4.0f));
    stage.mouseMove(Vec2(5.0f, 6.0f));
    stage.scroll(-2.0f);
    // Only the scroll carries a scroll value, and the scroll reports the cursor as 0,0; the
    // cursor's y is passed on as given.
    EXPECT_EQ(log, (Log { "down 1,2 0", "up 3,4 0", "move 5,6 0", "scroll 0,0 -2" }));
}

TEST_F(MenuServicesTest, RemovingListenersOfANodeLeavesItsChildren)
{
    engine::Node* parent = nodeListening("parent", 0);
    engine::Node* child = engine::Node::create();
    parent->addChild(child);
    stage.dispatcher()->addEventListenerWithSceneGraphPriority(controlListener("child"), child);
    // With false, only the parent's own listeners go, and the child's listener stays.
    stage.dispatcher()->removeEventListenersForTarget(parent, false);
    stage.control(kDzControlConfirm, true);
    EXPECT_EQ(log, (Log { "child" }));
}

TEST_F(MenuServicesTest, ADetachedNodeHearsNothingAndComesBackWithItsListeners)
{
    engine::Node* node = nodeListening("node", 0);
    // Retaining keeps the node alive once its parent lets it go; removing it without cleanup keeps
    // its listeners registered but silent while it is off the scene.
    node->retain();
    node->removeFromParentAndCleanup(false);
    stage.control(kDzControlConfirm, true);
    EXPECT_TRUE(log.empty());
    stage.scene()->addChild(node);
    // The scene holds the node again, so the test's own reference can be released.
    node->release();
    stage.control(kDzControlConfirm, true);
    EXPECT_EQ(log, (Log { "node" }));
}

TEST_F(MenuServicesTest, RemovalWithCleanupStopsTheActionsOfTheWholeSubtree)
{
    engine::Node* parent = engine::Node::create();
    engine::Node* child = engine::Node::create();
    parent->addChild(child);
    stage.scene()->addChild(parent);
    parent->runAction(engine::MoveBy::create(1.0f, Vec2(1.0f, 0.0f)));
    child->runAction(engine::MoveBy::create(1.0f, Vec2(1.0f, 0.0f)));
    // Retained so the parent can still be queried after removal.
    parent->retain();
    // removeFromParent cleans up by default, so the child's action stops as well.
    parent->removeFromParent();
    EXPECT_EQ(parent->getNumberOfRunningActions(), 0);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0);
    parent->release();
}

TEST(MenuServices, RectanglesContainTheirEdges)
{
    const engine::Rect rect(10.0f, 20.0f, 30.0f, 40.0f);
    struct Case {
        Vec2 point;
        bool inside;
    };
    // The rectangle spans x 10 to 40 and y 20 to 60, and every edge point counts as inside: the
    // corner (40, 60) is in, while 40.001 and 19.999 fall just outside.
    const Case cases[] = {
        { Vec2(10.0f, 20.0f), true },
        { Vec2(40.0f, 60.0f), true },
        { Vec2(40.0f, 20.0f), true },
        { Vec2(25.0f, 40.0f), true },
        { Vec2(40.001f, 40.0f), false },
        { Vec2(25.0f, 19.999f), false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rect.containsPoint(c.point), c.inside) << c.point.x << "," << c.point.y;
    }
}

TEST(MenuServices, GermanAndRussianNamesAreUpperCased)
{
    struct Case {
        const char* text;
        const char* upper;
    };
    const Case cases[] = {
        { "Jürgen Müller", "JÜRGEN MÜLLER" },
        { "Östen Ärlig", "ÖSTEN ÄRLIG" },
        // ß has no single upper-case letter and stays.
        { "Groß", "GROß" },
        { "Сергей Ёлкин", "СЕРГЕЙ ЁЛКИН" },
        { "ёжик щука эхо", "ЁЖИК ЩУКА ЭХО" },
        { "Юлия 2", "ЮЛИЯ 2" },
    };
    // Resetting before and after keeps this test's use of the localisation table from leaking into
    // other tests.
    dzLocalization::resetInstance();
    for (const Case& c : cases) {
        EXPECT_EQ(utf8ToUpper(c.text), c.upper);
        // A text missing from the table is its key, upper-cased all the same.
        EXPECT_EQ(dzLocalization::getInstance()->getTextUpper(c.text), c.upper);
    }
    dzLocalization::resetInstance();
}

TEST(MenuServices, InterfaceSoundsWithoutBanksAreRecordedButPlayNothing)
{
    tvtest::AudioRecorder audio;
    // With no sound banks loaded the call returns -1, yet the recorder still logs a single play
    // call.
    EXPECT_EQ(dzAudioManager::getInstance()->playEvent("event:/Interface/buttonSelect"), -1);
    ASSERT_EQ(audio.calls.size(), 1u);
    EXPECT_EQ(audio.calls[0].kind, dzAudioCall::Kind::Play);
    EXPECT_EQ(audio.calls[0].name, "event:/Interface/buttonSelect");
    EXPECT_TRUE(audio.calls[0].parameters.empty());
    // A plain interface sound is recorded with no parameters and a depth of 0.
    EXPECT_EQ(audio.calls[0].depth, 0.0f);
}

} // namespace
