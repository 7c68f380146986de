/*
 * Tests dzMenuItem through tvtest::ProbeItem, which writes calls such as "item.select" into the
 * fixture's log, while AudioRecorder captures every sound. makeItem places a 20 x 10 item centred
 * on (100, 50) in the stage's scene, so that hit tests pass through real node transforms. The
 * cases cover the defaults, the rule that select and unselect play a sound only when the selection
 * changes but call back every time, selectSilently, activate on a disabled item, the local item
 * rectangle, hit tests with inclusive edges under a scaled parent or at zero size, and the
 * independence of the selected, disabled and pressed flags.
 */
#include "game/ui/dzMenuItem.h"

#include "engine/events/EventMouse.h"
#include "tests/support/MenuStage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Size;
using engine::Vec2;
using Log = std::vector<std::string>;

namespace {

// Sound event names; the tests compare the recorder's played list against them.
constexpr const char* kSelectSound = "event:/Interface/buttonSelect";
constexpr const char* kPressSound = "event:/Interface/buttonPress";

class MenuItemTest : public ::testing::Test {
protected:
    // The default size and position give the rectangle x 90..110, y 45..55 that the edge tests
    // trace.
    tvtest::ProbeItem* makeItem(
        const Size& size = Size(20.0f, 10.0f), const Vec2& position = Vec2(100.0f, 50.0f))
    {
        tvtest::ProbeItem* item = tvtest::ProbeItem::create("item", &log, size, position);
        stage.scene()->addChild(item);
        return item;
    }

    tvtest::MenuStage stage;
    tvtest::AudioRecorder audio;
    Log log;
};

TEST_F(MenuItemTest, StartsWithItsDefaultsCentredAndEmpty)
{
    // Made with a null log and never added to a scene: only the state set at construction is read.
    tvtest::ProbeItem* item = tvtest::ProbeItem::create("item", nullptr, Size(0.0f, 0.0f));
    EXPECT_FALSE(item->isSelected());
    EXPECT_FALSE(item->isDisabled());
    EXPECT_FALSE(item->isPressed());
    EXPECT_TRUE(item->soundEnabled);
    EXPECT_EQ(item->selectSound, nullptr);
    EXPECT_EQ(item->pressSound, nullptr);
    EXPECT_TRUE(item->getAnchorPoint().equals(Vec2(0.5f, 0.5f)));
    EXPECT_TRUE(item->getContentSize().equals(Size(0.0f, 0.0f)));
}

TEST_F(MenuItemTest, SelectPlaysItsSoundOnlyOnTheChangeButCallsBackEveryTime)
{
    tvtest::ProbeItem* item = makeItem();
    item->setSelectSound(kSelectSound);
    int selects = 0;
    int unselects = 0;
    item->setOnSelect([&selects, item](dzMenuItem* caller) {
        EXPECT_EQ(caller, item);
        ++selects;
    });
    item->setOnUnselect([&unselects](dzMenuItem*) { ++unselects; });

    // The second select finds the item already selected, so it calls back again (selects becomes
    // 2) but plays no second sound.
    item->select();
    item->select();
    EXPECT_TRUE(item->isSelected());
    EXPECT_EQ(selects, 2);
    EXPECT_EQ(audio.played(), (Log { kSelectSound }));

    // unselect plays nothing: the played list stays at one entry while unselects counts one.
    item->unselect();
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(unselects, 1);
    EXPECT_EQ(audio.played().size(), 1u);

    // With the callback cleared, the next select is still a change from unselected, so its sound
    // plays (two in total) while selects stays at 2.
    item->setOnSelect(nullptr);
    item->select();
    EXPECT_EQ(selects, 2);
    EXPECT_EQ(audio.played().size(), 2u);
}

TEST_F(MenuItemTest, SelectSilentlyRunsTheOverrideWithoutSoundAndKeepsTheSoundFlag)
{
    // Runs with soundEnabled both on and off, to show that selectSilently neither depends on the
    // flag nor changes it.
    for (const bool soundFlag : { true, false }) {
        SCOPED_TRACE(soundFlag);
        tvtest::ProbeItem* item = makeItem();
        item->setSelectSound(kSelectSound);
        item->soundEnabled = soundFlag;
        int selects = 0;
        item->setOnSelect([&selects](dzMenuItem*) { ++selects; });
        log.clear();
        audio.clear();

        item->selectSilently();
        // The log shows that the probe's select override ran exactly once, even though no sound
        // was played.
        EXPECT_EQ(log, (Log { "item.select" }));
        EXPECT_EQ(selects, 1);
        EXPECT_TRUE(item->isSelected());
        EXPECT_TRUE(audio.played().empty());
        EXPECT_EQ(item->soundEnabled, soundFlag);
    }
}

TEST_F(MenuItemTest, ActivatePlaysThePressSoundEvenWhenDisabledAndCallsBack)
{
    tvtest::ProbeItem* item = makeItem();
    // With no press sound and no callback set, activate makes no audio call at all.
    item->activate();
    EXPECT_TRUE(audio.calls.empty());

    dzMenuItem* activated = nullptr;
    item->setPressSound(kPressSound);
    item->setOnActivate([&activated](dzMenuItem* caller) { activated = caller; });
    // Being disabled does not stop activate: the callback still gets the item, the press sound
    // still plays, and the disabled flag survives.
    item->setDisabled(true);
    item->activate();
    EXPECT_EQ(activated, item);
    EXPECT_EQ(audio.played(), (Log { kPressSound }));
    EXPECT_TRUE(item->isDisabled());
}

TEST_F(MenuItemTest, TheRectangleStartsAtTheOriginForEveryAnchor)
{
    tvtest::ProbeItem* item = makeItem(Size(30.0f, 12.0f));
    // The anchors include both corners and an off-centre point; getItemRect stays in local content
    // space, at origin (0, 0) with the content size.
    for (const Vec2 anchor : { Vec2(0.0f, 0.0f), Vec2(0.5f, 0.5f), Vec2(1.0f, 1.0f), Vec2(0.25f, 1.0f) }) {
        item->setAnchorPoint(anchor);
        const engine::Rect rect = item->getItemRect();
        EXPECT_FLOAT_EQ(rect.origin.x, 0.0f);
        EXPECT_FLOAT_EQ(rect.origin.y, 0.0f);
        EXPECT_TRUE(rect.size.equals(Size(30.0f, 12.0f)));
    }
}

TEST_F(MenuItemTest, HitTestsIncludeEveryEdge)
{
    // 20 x 10 centred on (100, 50): x 90..110, y 45..55 in design points.
    tvtest::ProbeItem* item = makeItem();
    struct Case {
        Vec2 point;
        bool inside;
    };
    // The centre and three corners count as inside; points 0.01 past each of the four sides are
    // outside, so every edge is inclusive.
    const Case cases[] = {
        { Vec2(100.0f, 50.0f), true },
        { Vec2(90.0f, 45.0f), true },
        { Vec2(110.0f, 55.0f), true },
        { Vec2(110.0f, 45.0f), true },
        { Vec2(110.01f, 50.0f), false },
        { Vec2(89.99f, 50.0f), false },
        { Vec2(100.0f, 55.01f), false },
        { Vec2(100.0f, 44.99f), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        EXPECT_EQ(item->containsPoint(c.point), c.inside);
        EXPECT_EQ(item->containsPoint(c.point.x, c.point.y), c.inside);
        // A mouse-move event carries only the cursor position; the hover and press tests must
        // agree with containsPoint for a plain item.
        engine::EventMouse event(engine::EventMouse::MouseEventType::MOUSE_MOVE);
        event.setCursorPosition(c.point.x, c.point.y);
        EXPECT_EQ(item->hitTestHover(&event), c.inside);
        EXPECT_EQ(item->hitTestPress(&event), c.inside);
    }
}

TEST_F(MenuItemTest, HitTestFollowsAScaledParent)
{
    // A menu screen scales its content by 2 about the window centre.
    engine::Node* screen = engine::Node::create();
    screen->setScale(2.0f);
    screen->setPosition(569.0f, 320.0f);
    stage.scene()->addChild(screen);
    // Centred on (10, 0) with size 20 x 10, the item spans screen x 0..20; a 2x scale about (569,
    // 320) doubles that span.
    tvtest::ProbeItem* item
        = tvtest::ProbeItem::create("item", nullptr, Size(20.0f, 10.0f), Vec2(10.0f, 0.0f));
    screen->addChild(item);
    // Screen x 0..20, y -5..5: window x 569..609, y 310..330.
    EXPECT_TRUE(item->containsPoint(Vec2(609.0f, 330.0f)));
    EXPECT_TRUE(item->containsPoint(Vec2(569.0f, 310.0f)));
    // These points are half a window point outside, which is a quarter of a point in the screen's
    // space.
    EXPECT_FALSE(item->containsPoint(Vec2(609.5f, 320.0f)));
    EXPECT_FALSE(item->containsPoint(Vec2(589.0f, 309.5f)));
}

TEST_F(MenuItemTest, AnItemWithoutSizeContainsOnlyItsOrigin)
{
    // With no size, the rectangle shrinks to the point (100, 50); inclusive edges keep just that
    // point, so half a point away in x or y misses.
    tvtest::ProbeItem* item = makeItem(Size(0.0f, 0.0f));
    EXPECT_TRUE(item->containsPoint(Vec2(100.0f, 50.0f)));
    EXPECT_FALSE(item->containsPoint(Vec2(100.5f, 50.0f)));
    EXPECT_FALSE(item->containsPoint(Vec2(100.0f, 49.5f)));
}

TEST_F(MenuItemTest, FlagsAreIndependent)
{
    // After all three flags are set, unselect clears only the selection.
    tvtest::ProbeItem* item = makeItem();
    item->select();
    item->setDisabled(true);
    item->setPressed(true);
    EXPECT_TRUE(item->isSelected());
    EXPECT_TRUE(item->isDisabled());
    EXPECT_TRUE(item->isPressed());
    item->unselect();
    EXPECT_TRUE(item->isDisabled());
    EXPECT_TRUE(item->isPressed());
}

} // namespace
