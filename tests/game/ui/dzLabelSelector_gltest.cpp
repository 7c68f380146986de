/*
 * Checks the label selector as an owner would drive it. The fixture's step callback moves a
 * clamped index through four texts and disables the arrow at the end it reaches. It also copies
 * the shown text into outgoing and writes the new one into current. Tests press and release the
 * menu controls, tap them, or move and click the mouse. They then check the callback count, the
 * arrows' pressed, selected and disabled states, and the slide of the two labels. A step fires
 * only on release and only through an enabled arrow.
 */
#include "game/ui/dzLabelSelector.h"

#include "engine/rendering/text/Label.h"
#include "game/ui/widgets/dzArrowButton.h"
#include "tests/game/ui/widgets/WidgetTest.h"
#include "tests/support/SameValue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace engine;

// A selector over a list of four texts that it does not own, as the settings
// menu and the leaderboards use it: the owner keeps the index and writes the texts.
class LabelSelectorTest : public tvtest::WidgetTest {
protected:
    void make(bool onlyWhenSelected)
    {
        // The first text is shown from the start, so the left arrow is disabled right away to
        // match index 0.
        selector = dzLabelSelector::create(options[0], "fonts/TVL_eccentric_small.fnt", onlyWhenSelected);
        ASSERT_NE(selector, nullptr);
        selector->setPosition(480.0f, 320.0f);
        selector->setOnNext([this](dzLabelSelector* s) { step(s, 1); });
        selector->setOnPrevious([this](dzLabelSelector* s) { step(s, -1); });
        selector->leftArrow->setDisabled(true);
        _scene->addChild(selector);
        frame();
    }
    void step(dzLabelSelector* s, int by)
    {
        const int last = static_cast<int>(options.size()) - 1;
        // Clamping keeps the index within 0 to 3 even when an arrow is activated at an end, as the
        // end test does with the right arrow at index 3.
        index = std::max(0, std::min(last, index + by));
        if (index == last) {
            // The step only ever disables an arrow and never enables one, so any arrow that
            // becomes enabled again is the selector's own doing.
            s->rightArrow->setDisabled(true);
        } else if (index == 0) {
            s->leftArrow->setDisabled(true);
        }
        // The old text must reach outgoing before current changes, since outgoing is the label
        // that slides away.
        s->outgoing->setString(s->current->getString());
        s->current->setString(options[static_cast<size_t>(index)]);
        ++calls;
    }
    Vec2 worldOf(Node* node) const
    {
        const Size& size = node->getContentSize();
        // The node's centre in world space, where mouse events are aimed.
        return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
    }

    std::vector<std::string> options { "ONE", "TWO", "THREE", "FOUR" };
    int index = 0;
    int calls = 0;
    dzLabelSelector* selector = nullptr;
};

TEST_F(LabelSelectorTest, ControlsStepTheOwnersListOnReleaseAndStopAtItsEnds)
{
    make(false);
    struct Case {
        kDzControl control;
        int index;
        int calls;
        bool leftDisabled;
        bool rightDisabled;
    };
    // The cases run in order on one selector: three rights reach the end at 3, a fourth right
    // meets a disabled arrow and changes nothing, and a left then steps back to 2 and enables the
    // right arrow again.
    const Case cases[] = {
        { kDzControlMenuLeft, 0, 0, true, false }, // disabled arrow: no call at all
        { kDzControlMenuRight, 1, 1, false, false },
        { kDzControlMenuRight, 2, 2, false, false },
        { kDzControlMenuRight, 3, 3, false, true },
        { kDzControlMenuRight, 3, 3, false, true },
        { kDzControlMenuLeft, 2, 4, false, false },
    };
    for (const Case& c : cases) {
        const int callsBefore = calls;
        control(c.control, true);
        dzArrowButton* arrow = c.control == kDzControlMenuRight ? selector->rightArrow : selector->leftArrow;
        EXPECT_EQ(arrow->isPressed(), !arrow->isDisabled()) << "held while the control is down";
        EXPECT_EQ(calls, callsBefore) << "nothing steps on the press";
        control(c.control, false);
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(calls, c.calls);
        EXPECT_FALSE(arrow->isPressed());
        EXPECT_EQ(selector->leftArrow->isDisabled(), c.leftDisabled) << index;
        EXPECT_EQ(selector->rightArrow->isDisabled(), c.rightDisabled) << index;
        EXPECT_EQ(selector->current->getString(), options[static_cast<size_t>(c.index)]);
    }
}

TEST_F(LabelSelectorTest, NewTextSlidesInFromTheSideOfTheStepAndTheOldOneOut)
{
    make(false);
    const Vec2 centre = selector->current->getPosition();
    tap(kDzControlMenuRight);
    EXPECT_EQ(selector->outgoing->getString(), "ONE");
    EXPECT_TRUE(tvtest::same(selector->outgoing->getPosition(), centre));
    EXPECT_EQ(selector->outgoing->getOpacity(), 255);
    // The new text starts at the arrow on the side stepped to, fully transparent.
    EXPECT_TRUE(tvtest::same(selector->current->getPosition(), selector->rightArrow->getPosition()));
    EXPECT_EQ(selector->current->getOpacity(), 0);
    // 15 frames finish the slide: the old text ends on the opposite arrow, faded out, and the new
    // one at the centre, opaque.
    frames(15);
    EXPECT_TRUE(tvtest::same(selector->outgoing->getPosition(), selector->leftArrow->getPosition()));
    EXPECT_EQ(selector->outgoing->getOpacity(), 0);
    EXPECT_TRUE(tvtest::same(selector->current->getPosition(), centre));
    EXPECT_EQ(selector->current->getOpacity(), 255);

    // A step cut short restarts from the centre; "previous" comes in from the left.
    tap(kDzControlMenuRight);
    frames(3);
    // From index 2 this left step goes back to 1, so TWO is shown when the slide ends.
    tap(kDzControlMenuLeft);
    EXPECT_TRUE(tvtest::same(selector->outgoing->getPosition(), centre));
    EXPECT_TRUE(tvtest::same(selector->current->getPosition(), selector->leftArrow->getPosition()));
    frames(15);
    EXPECT_TRUE(tvtest::same(selector->outgoing->getPosition(), selector->rightArrow->getPosition()));
    EXPECT_EQ(selector->current->getString(), "TWO");
}

TEST_F(LabelSelectorTest, AStepAtTheEndShowsNoSlideButReEnablesTheOppositeArrow)
{
    make(false);
    index = 3;
    selector->current->setString("FOUR");
    // Activating the arrow directly at index 3 makes the callback write FOUR again, so both labels
    // show the same text.
    selector->rightArrow->activate();
    EXPECT_EQ(selector->current->getString(), selector->outgoing->getString());
    // The fixture's step never clears a disabled flag, so this change comes from the selector.
    EXPECT_FALSE(selector->leftArrow->isDisabled());
    EXPECT_EQ(selector->outgoing->getOpacity(), 0) << "no slide";
    // No action runs on current either.
    EXPECT_EQ(selector->current->getNumberOfRunningActions(), 0u);
}

TEST_F(LabelSelectorTest, OnlyWhenSelectedIgnoresControlsUntilAMenuSelectsIt)
{
    make(true);
    EXPECT_FALSE(selector->isSelected());
    tap(kDzControlMenuRight);
    // The tap is ignored while the selector is not selected.
    EXPECT_EQ(calls, 0);
    selector->select();
    // Selecting the selector selects both of its arrows.
    EXPECT_TRUE(selector->leftArrow->isSelected());
    EXPECT_TRUE(selector->rightArrow->isSelected());
    tap(kDzControlMenuRight);
    EXPECT_EQ(index, 1);

    // Without the flag the controls count even while hidden.
    auto* always = dzLabelSelector::create("X", "fonts/TVL_eccentric_small.fnt", false);
    int steps = 0;
    always->setOnNext([&steps](dzLabelSelector*) { ++steps; });
    always->setVisible(false);
    _scene->addChild(always);
    frame();
    tap(kDzControlMenuRight);
    EXPECT_EQ(steps, 1);
}

TEST_F(LabelSelectorTest, MousePressesOnlyTheArrowsAndThePressedLookFollowsTheCursor)
{
    make(false);
    // Mouse input has to be enabled on the selector before presses reach the arrows.
    selector->enableMouse();
    // Enabled by hand so the left arrow can be pressed at index 0.
    selector->leftArrow->setDisabled(false);
    using Type = EventMouse::MouseEventType;
    const Vec2 label = worldOf(selector->current);
    const Vec2 left = worldOf(selector->leftArrow);
    const Vec2 right = worldOf(selector->rightArrow);

    mouse(Type::MOUSE_DOWN, label);
    mouse(Type::MOUSE_UP, label);
    EXPECT_EQ(calls, 0) << "the text between the arrows is no button";
    EXPECT_FALSE(selector->isPressed());

    mouse(Type::MOUSE_MOVE, left);
    mouse(Type::MOUSE_DOWN, left);
    EXPECT_TRUE(selector->leftArrow->isPressed());
    EXPECT_TRUE(selector->leftArrow->isSelected());
    // With the button held, moving onto the other arrow moves both the pressed look and the
    // selection there.
    mouse(Type::MOUSE_MOVE, right);
    EXPECT_FALSE(selector->leftArrow->isPressed());
    EXPECT_TRUE(selector->rightArrow->isPressed());
    EXPECT_TRUE(selector->rightArrow->isSelected());
    EXPECT_FALSE(selector->leftArrow->isSelected());
    mouse(Type::MOUSE_UP, right);
    // The release over the right arrow counts as one step to the next text.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(selector->rightArrow->isPressed());

    // Leaving the selector with the button held lets the arrow go.
    mouse(Type::MOUSE_DOWN, right);
    // A point well outside the selector.
    mouse(Type::MOUSE_MOVE, Vec2(10.0f, 10.0f));
    EXPECT_FALSE(selector->rightArrow->isPressed());
}

} // namespace
