/*
 * Tests dzNumberButton, a menu item whose value is stepped by two arrow buttons, through the
 * controls, the mouse wheel and clicks. The fixture's make puts the button in column 1 of a dzMenu
 * row, with a plain arrow button in column 0. It runs one frame and requires the number button to
 * be current, so each test starts from a selected button at the default value 10. Steps come on
 * the release of a control, and only while the button is selected, visible and enabled and its
 * menu takes input. Every step plays the press sound, even one stopped at an end, and presses
 * counts these sounds.
 */
#include "game/ui/widgets/dzNumberButton.h"

#include "engine/rendering/text/Label.h"
#include "game/ui/dzInterfaceSounds.h"
#include "game/ui/widgets/dzArrowButton.h"
#include "tests/game/ui/widgets/WidgetTest.h"
#include "tests/support/CountingNew.h"
#include "tests/support/SameValue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using namespace engine;

// A number button in a menu row with a plain item on its left, as the versus
// screens hold it.
class NumberButtonTest : public tvtest::WidgetTest {
protected:
    void make(dzNumberButton* made)
    {
        ASSERT_NE(made, nullptr);
        button = made;
        button->setPosition(480.0f, 320.0f);
        // Counts activations of the number button itself, so tests can show that stepping never
        // activates it.
        button->setOnActivate([this](dzMenuItem*) { ++activations; });
        other = dzArrowButton::create(0, false);
        other->setPosition(300.0f, 320.0f);
        menu = dzMenu::create();
        // Column 1 against the other item's column 0 puts the plain item on the left.
        menu->addItem(button, { { 1, 0 } });
        menu->addItem(other, { { 0, 0 } });
        _scene->addChild(menu);
        frame();
        // Every test relies on the number button starting as the current item.
        ASSERT_TRUE(button->isSelected());
    }
    void makePlain() { make(dzNumberButton::create("SET", "BUTTONS")); }

    int presses() const
    {
        const auto played = audio.played();
        // Counts only press sounds in the whole log since it was last cleared, so select sounds do
        // not count.
        return static_cast<int>(std::count(played.begin(), played.end(), std::string(dzInterfaceSound::kButtonPress)));
    }
    Vec2 centreOf(Node* node) const
    {
        const Size& size = node->getContentSize();
        // The centre of the node's content in world space, which is where the mouse events are
        // sent.
        return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
    }
    // A wheel turn over the button; negative is away from the user (up).
    void wheel(float amount)
    {
        tvtest::sendMouse(
            _director->getEventDispatcher(), EventMouse::MouseEventType::MOUSE_SCROLL, centreOf(button), amount);
    }

    dzNumberButton* button = nullptr;
    dzArrowButton* other = nullptr;
    dzMenu* menu = nullptr;
    int activations = 0;
};

TEST_F(NumberButtonTest, StartValuesAreClampedAndTheRetryLookHasItsOwnFramesAndNumberPlace)
{
    struct Case {
        int16_t start;
        int16_t shown;
    };
    // Start values below 5 are raised to 5 and values above 99 lowered to 99: 3 shows 5 and 120
    // shows 99, while 5, 42 and 99 stay as given.
    for (const Case& c : { Case { 3, 5 }, Case { 120, 99 }, Case { 99, 99 }, Case { 5, 5 }, Case { 42, 42 } }) {
        dzNumberButton* retry = dzNumberButton::createRetry(c.start, "RETRY WITH", "BUTTONS");
        ASSERT_NE(retry, nullptr);
        EXPECT_EQ(retry->value, c.shown) << c.start;
        EXPECT_EQ(retry->numberLabel->getString(), std::to_string(c.shown)) << c.start;
    }
    dzNumberButton* retry = dzNumberButton::createRetry(7, "A", "B");
    dzNumberButton* plain = dzNumberButton::create("A", "B");
    // create takes no start value and begins at 10.
    EXPECT_EQ(plain->value, 10);
    EXPECT_EQ(retry->imageBase, "TVL_menu_btn_numberselector_retry");
    EXPECT_EQ(plain->imageBase, "TVL_menu_btn_numberselector");
    EXPECT_TRUE(shows(retry->board, "TVL_menu_btn_numberselector_retry_normal.png"));
    // Offsets from the centre of the board.
    const auto offset = [](dzNumberButton* b, Node* child) {
        return child->getPosition() - Vec2(b->getContentSize().width / 2, b->getContentSize().height / 2);
    };
    EXPECT_TRUE(tvtest::same(offset(plain, plain->numberLabel), Vec2(1.0f, 2.0f)));
    // The retry look puts the number 6 points further left than the plain look does.
    EXPECT_TRUE(tvtest::same(offset(retry, retry->numberLabel), Vec2(-5.0f, 2.0f)));
    EXPECT_TRUE(tvtest::same(offset(plain, plain->upArrow), Vec2(19.0f, 9.0f)));
    EXPECT_TRUE(tvtest::same(offset(plain, plain->downArrow), Vec2(19.0f, -10.0f)));
    EXPECT_TRUE(tvtest::same(offset(plain, plain->textBeforeLabel), Vec2(-45.0f, 2.0f)));

    // setValue clamps the same way and stays silent.
    const size_t sounds = audio.played().size();
    plain->setValue(-4);
    EXPECT_EQ(plain->numberLabel->getString(), "5");
    plain->setValue(300);
    EXPECT_EQ(plain->value, 99);
    EXPECT_EQ(audio.played().size(), sounds);
}

TEST_F(NumberButtonTest, ArrowsShowHeldControlsAndStepOnReleaseStoppingAtTheEndsWithTheirSound)
{
    makePlain();
    struct Case {
        int16_t from;
        kDzControl control;
        int16_t to;
    };
    // From 99 up and from 5 down the value stays the same, yet each case still expects one press
    // sound.
    const Case cases[] = {
        { 10, kDzControlMenuUp, 11 },
        { 10, kDzControlMenuDown, 9 },
        { 98, kDzControlMenuUp, 99 },
        { 99, kDzControlMenuUp, 99 },
        { 6, kDzControlMenuDown, 5 },
        { 5, kDzControlMenuDown, 5 },
    };
    for (const Case& c : cases) {
        button->setValue(c.from);
        dzArrowButton* arrow = c.control == kDzControlMenuUp ? button->upArrow : button->downArrow;
        const int pressesBefore = presses();
        // control(c, true) is the press and control(c, false) the release; the arrow shows the
        // held control in between.
        control(c.control, true);
        EXPECT_TRUE(arrow->isPressed());
        EXPECT_EQ(button->value, c.from) << "nothing steps on the press";
        control(c.control, false);
        EXPECT_FALSE(arrow->isPressed());
        EXPECT_EQ(button->value, c.to) << c.from;
        EXPECT_EQ(button->numberLabel->getString(), std::to_string(c.to));
        EXPECT_EQ(presses(), pressesBefore + 1) << "the arrow's press sound, also at an end";
    }
    EXPECT_EQ(activations, 0) << "stepping never activates the button";
}

TEST_F(NumberButtonTest, ControlsHeldWhileAnotherItemIsSelectedShowOnceTheSelectionArrives)
{
    makePlain();
    // With the other item current, held controls must neither show on the arrows nor step the
    // value.
    menu->selectItem(other);
    EXPECT_TRUE(shows(button->board, "TVL_menu_btn_numberselector_normal.png"));
    control(kDzControlMenuDown, true);
    EXPECT_FALSE(button->downArrow->isPressed());
    control(kDzControlMenuDown, false);
    EXPECT_EQ(button->value, 10) << "an unselected button does not step";

    // Pressed before the selection arrives, the held up control shows on the up arrow at once, and
    // its release still steps from 10 to 11.
    control(kDzControlMenuUp, true);
    menu->selectItem(button);
    EXPECT_TRUE(shows(button->board, "TVL_menu_btn_numberselector_selected.png"));
    EXPECT_TRUE(button->upArrow->isPressed());
    EXPECT_FALSE(button->downArrow->isPressed());
    control(kDzControlMenuUp, false);
    EXPECT_EQ(button->value, 11);

    // Losing the selection lets the arrows go, and a released control is not shown again.
    control(kDzControlMenuDown, true);
    EXPECT_TRUE(button->downArrow->isPressed());
    menu->selectItem(other);
    EXPECT_FALSE(button->downArrow->isPressed());
    // Released while unselected, so when the selection comes back no arrow shows as pressed.
    control(kDzControlMenuDown, false);
    menu->selectItem(button);
    EXPECT_FALSE(button->downArrow->isPressed());
    EXPECT_FALSE(button->upArrow->isPressed());

    // Disabled or hidden, it ignores the controls; the look stays.
    button->setDisabled(true);
    EXPECT_TRUE(shows(button->board, "TVL_menu_btn_numberselector_selected.png"));
    tap(kDzControlMenuUp);
    button->setDisabled(false);
    button->setVisible(false);
    tap(kDzControlMenuUp);
    EXPECT_EQ(button->value, 11);
}

TEST_F(NumberButtonTest, TheWheelStepsAfterShowingItsArrowOnlyWhileSelected)
{
    makePlain();
    // One frame after an upward turn the up arrow shows pressed; the step comes 8 frames later,
    // with one press sound, when the arrow is let go.
    wheel(-1.0f);
    frame();
    EXPECT_TRUE(button->upArrow->isPressed());
    EXPECT_EQ(button->value, 10);
    frames(8);
    EXPECT_FALSE(button->upArrow->isPressed());
    EXPECT_EQ(button->value, 11);
    EXPECT_EQ(presses(), 1);

    // A downward turn goes back from 11 to 10.
    wheel(1.0f);
    frames(9);
    EXPECT_EQ(button->value, 10);

    menu->selectItem(other);
    wheel(-1.0f);
    frames(9);
    EXPECT_EQ(button->value, 10) << "a wheel turn over an unselected button changes nothing";
    EXPECT_FALSE(button->upArrow->isPressed());
}

TEST_F(NumberButtonTest, AReleaseStepsOnlyAfterAPressTheButtonKeptAndAMenuWithoutInputKeepsNone)
{
    makePlain();
    control(kDzControlMenuUp, false);
    EXPECT_EQ(button->value, 10) << "a release without its press";

    // The menu takes no input, as while its board drops in.
    menu->enabled = false;
    tap(kDzControlMenuUp);
    wheel(-1.0f);
    frames(9);
    EXPECT_EQ(button->value, 10) << "controls and the wheel while the menu takes no input";
    control(kDzControlMenuDown, true);
    EXPECT_FALSE(button->downArrow->isPressed());
    menu->enabled = true;
    control(kDzControlMenuDown, false);
    EXPECT_EQ(button->value, 10) << "pressed before the menu took input, released after";

    // Held as the menu stops taking input: the release lets the arrow go and steps nothing.
    control(kDzControlMenuUp, true);
    EXPECT_TRUE(button->upArrow->isPressed());
    // Input stops while up is held, so the release only clears the arrow; the second release has
    // no press left to pair with.
    menu->enabled = false;
    control(kDzControlMenuUp, false);
    EXPECT_FALSE(button->upArrow->isPressed());
    menu->enabled = true;
    control(kDzControlMenuUp, false);
    EXPECT_EQ(button->value, 10);

    tap(kDzControlMenuUp);
    wheel(1.0f);
    frames(9);
    EXPECT_EQ(button->value, 10) << "one step up, one down";
    // presses counts the whole log, so 2 also shows that none of the ignored inputs above played
    // the press sound.
    EXPECT_EQ(presses(), 2);
}

TEST_F(NumberButtonTest, ClicksOnTheArrowsStepAndClicksOnTheTextsActivateTheButton)
{
    makePlain();
    const Vec2 up = centreOf(button->upArrow);
    // Hovering selects whichever arrow is under the mouse.
    mouse(EventMouse::MouseEventType::MOUSE_MOVE, up);
    EXPECT_TRUE(button->upArrow->isSelected());
    EXPECT_FALSE(button->downArrow->isSelected());
    mouse(EventMouse::MouseEventType::MOUSE_DOWN, up);
    EXPECT_TRUE(button->upArrow->isPressed());
    EXPECT_FALSE(button->isPressed()) << "an arrow press is not a press of the button";
    mouse(EventMouse::MouseEventType::MOUSE_UP, up);
    EXPECT_EQ(button->value, 11);
    EXPECT_EQ(activations, 0);

    mouse(EventMouse::MouseEventType::MOUSE_MOVE, centreOf(button->downArrow));
    EXPECT_TRUE(button->downArrow->isSelected());
    EXPECT_FALSE(button->upArrow->isSelected());
    // A click on the down arrow steps the value from 11 back to 10.
    click(centreOf(button->downArrow));
    EXPECT_EQ(button->value, 10);

    // The texts before and after, inside the board and away from the arrows.
    for (const Vec2& offset : { Vec2(-60.0f, 2.0f), Vec2(60.0f, -6.0f) }) {
        const int before = activations;
        click(button->convertToWorldSpace(
            Vec2(button->getContentSize().width / 2, button->getContentSize().height / 2) + offset));
        EXPECT_EQ(activations, before + 1) << offset.x;
    }
    EXPECT_EQ(button->value, 10);
}

TEST_F(NumberButtonTest, LeavingTheStageRemovesItsListenersAndHoldingAnArrowAllocatesNothing)
{
    makePlain();
    control(kDzControlMenuUp, true);
    // A few frames first, so the counted 60 frames cover only the steady hold.
    frames(5);
    const long long allocations = tvtest::countNewCalls([this] { frames(60); });
    EXPECT_EQ(allocations, 0);
    control(kDzControlMenuUp, false);
    EXPECT_EQ(button->value, 11);

    // retain keeps the button alive after its menu and its parent drop it, until the release at
    // the end.
    button->retain();
    menu->removeItem(button);
    button->removeFromParent();
    // Selected by hand after leaving the stage: a control listener still registered would step the
    // value to 12 on the tap.
    button->select();
    tap(kDzControlMenuUp);
    EXPECT_EQ(button->value, 11) << "the control listener went with the button";
    button->release();
}

} // namespace
