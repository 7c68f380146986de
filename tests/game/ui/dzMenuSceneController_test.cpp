/*
 * Tests dzMenuSceneController, a stack of dzMenuScene screens in which only the top is attached
 * under a host node. SetUp binds the controller to a host in the stage's scene and makes three
 * two-item screens named "A", "B" and "C", which the fixture retains itself so that they outlive
 * being popped or replaced. Reference counts are read against each test's starting count, so the
 * checks show exactly what the stack and the host each hold. TearDown clears the controller before
 * dropping the fixture's own references.
 */
#include "game/ui/dzMenuSceneController.h"

#include "engine/scenegraph/actions/MoveBy.h"
#include "game/ui/dzMenuScene.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MenuStage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Log = std::vector<std::string>;

namespace {

// A screen with a two-item menu, as the front end builds them.
class ProbeScreen : public dzMenuScene {
public:
    static ProbeScreen* create(const std::string& name, Log* log)
    {
        // init runs before the menu is built; autorelease comes last, so the fixture's retain is
        // what keeps the screen alive.
        auto* screen = new ProbeScreen();
        screen->init();
        screen->menu = dzMenu::create();
        screen->first = tvtest::ProbeItem::create(name + "1", log);
        screen->second = tvtest::ProbeItem::create(name + "2", log);
        // Items named "<screen>1" at column 0 and "<screen>2" at column 1, so a MenuRight press
        // moves from the first to the second.
        screen->menu->addItem(screen->first, { { 0, 0 } });
        screen->menu->addItem(screen->second, { { 1, 0 } });
        screen->addChild(screen->menu);
        screen->autorelease();
        return screen;
    }

    dzMenu* menu = nullptr;
    tvtest::ProbeItem* first = nullptr;
    tvtest::ProbeItem* second = nullptr;
};

class MenuSceneControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host = engine::Node::create();
        stage.scene()->addChild(host);
        // Without this binding the controller refuses to push, as the unbound case in the last
        // test shows.
        controller.init(host);
        for (int i = 0; i < 3; ++i) {
            // 'A' + i gives the screen names "A", "B" and "C", and so item names such as "A1".
            screens[i] = ProbeScreen::create(std::string(1, static_cast<char>('A' + i)), &log);
            screens[i]->retain();
        }
        stage.step();
    }

    void TearDown() override
    {
        // Cleared first, so the controller drops its references while the screens still exist.
        controller.clear();
        for (ProbeScreen* screen : screens) {
            screen->release();
        }
    }

    tvtest::MenuStage stage;
    tvtest::AudioRecorder audio;
    engine::Node* host = nullptr;
    ProbeScreen* screens[3] {};
    dzMenuSceneController controller;
    Log log;
};

TEST_F(MenuSceneControllerTest, OnlyTheTopIsAttachedAndEveryScreenIsRetained)
{
    const unsigned references = screens[0]->getReferenceCount();
    controller.push(screens[0]);
    controller.push(screens[1]);
    EXPECT_EQ(controller.count(), 2u);
    EXPECT_EQ(controller.top(), screens[1]);
    // The screen below is detached but still held by the stack: one reference above the starting
    // count.
    EXPECT_EQ(screens[0]->getParent(), nullptr);
    EXPECT_EQ(screens[1]->getParent(), host);
    // A push without an explicit z order attaches the screen at local z order 1.
    EXPECT_EQ(screens[1]->getLocalZOrder(), 1);
    EXPECT_EQ(screens[1]->controller, &controller);
    EXPECT_EQ(screens[0]->getReferenceCount(), references + 1);

    // clear detaches the top and releases every stacked screen, bringing each count back to the
    // start.
    controller.clear();
    EXPECT_EQ(controller.count(), 0u);
    EXPECT_EQ(host->getChildrenCount(), 0);
    for (ProbeScreen* screen : screens) {
        EXPECT_EQ(screen->getReferenceCount(), references);
    }
}

TEST_F(MenuSceneControllerTest, PopAttachesTheScreenBelowWithItsSelectionButWithoutItsActions)
{
    // The z order 999 is kept with the screen and reused when a pop reattaches it.
    controller.push(screens[0], 999);
    stage.control(kDzControlMenuRight, true);
    ASSERT_TRUE(screens[0]->second->isSelected());
    // This action is running when the screen is detached; after the later pop reattaches it, no
    // action is running.
    screens[0]->runAction(engine::MoveBy::create(1.0f, engine::Vec2(10.0f, 0.0f)));
    stage.step();

    // Once B covers A, A is detached and its menu no longer hears MenuLeft, so A2 stays selected.
    controller.push(screens[1], 999);
    // Only the top's menu listens.
    stage.control(kDzControlMenuLeft, true);
    EXPECT_TRUE(screens[0]->second->isSelected());
    controller.push(screens[2]);
    controller.pop();
    EXPECT_EQ(controller.top(), screens[1]);

    controller.pop();
    EXPECT_EQ(controller.count(), 1u);
    EXPECT_EQ(screens[0]->getParent(), host);
    EXPECT_EQ(screens[0]->getLocalZOrder(), 999);
    EXPECT_EQ(screens[0]->getNumberOfRunningActions(), 0);
    EXPECT_TRUE(screens[0]->second->isSelected());
    // Popping B does not clear B's pointer to the controller.
    EXPECT_EQ(screens[1]->controller, &controller);

    stage.step();
    log.clear();
    stage.control(kDzControlMenuLeft, true);
    // After a step, A's reattached menu answers again, moving from A2 back to A1.
    EXPECT_EQ(log, (Log { "A2.unselect", "A1.select" }));
}

TEST_F(MenuSceneControllerTest, ReplaceSwapsTheTopAndLeavesTheScreensBelowDetached)
{
    const unsigned references = screens[0]->getReferenceCount();
    // replace on an empty stack attaches the screen as the only entry.
    controller.replace(screens[0]);
    EXPECT_EQ(controller.top(), screens[0]);
    EXPECT_EQ(screens[0]->getParent(), host);

    controller.push(screens[1]);
    // C takes B's place on top: the count stays 2, B falls back to its starting references, and A
    // stays detached below.
    controller.replace(screens[2]);
    EXPECT_EQ(controller.count(), 2u);
    EXPECT_EQ(screens[1]->getParent(), nullptr);
    EXPECT_EQ(screens[1]->getReferenceCount(), references);
    EXPECT_EQ(screens[0]->getParent(), nullptr);
    EXPECT_EQ(screens[2]->getParent(), host);

    // Replacing the top by itself keeps it: one reference of the stack, one of the host.
    controller.replace(screens[2]);
    EXPECT_EQ(controller.count(), 2u);
    EXPECT_EQ(screens[2]->getParent(), host);
    // Replacing the top with itself keeps it attached.
    EXPECT_EQ(screens[2]->getReferenceCount(), references + 2);

    // Popping C reattaches A, the screen still below it.
    controller.pop();
    EXPECT_EQ(screens[0]->getParent(), host);
}

TEST_F(MenuSceneControllerTest, CallerErrorsChangeNothingAndAreLogged)
{
    tvtest::LogCapture capture;
    // An empty pop, a null push and a null replace each log and change nothing; pushing the same
    // screen twice logs a fourth time, and the stack keeps one entry.
    controller.pop();
    controller.push(nullptr);
    controller.replace(nullptr);
    EXPECT_EQ(controller.count(), 0u);
    EXPECT_EQ(host->getChildrenCount(), 0);

    controller.push(screens[0]);
    controller.push(screens[0]);
    EXPECT_EQ(controller.count(), 1u);
    EXPECT_EQ(capture.count("dzMenuSceneController"), 4);

    // A controller that was never bound to a host leaves its stack empty.
    dzMenuSceneController unbound;
    unbound.push(screens[1]);
    EXPECT_EQ(unbound.count(), 0u);
}

} // namespace
