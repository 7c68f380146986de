/*
 * Tests the wobble that a disabled dzSmallButton or dzBuyButton plays when activated, and how a
 * dzMenu treats disabled small buttons differently from other disabled buttons. It also checks the
 * buy button's fade-out and the place of its coin icon. wobbleTrace records the rotation on each
 * frame while actions run, and peaks reduces that trace to its turning points, so a wobble is
 * checked by its length in frames and by the angles it swings to. menuOf lays the items out in one
 * row, one column each, and adds the menu to the scene.
 */
#include "game/ui/widgets/dzSmallButton.h"

#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/Sprite.h"
#include "game/ui/dzInterfaceSounds.h"
#include "game/ui/dzMenu.h"
#include "game/ui/widgets/dzArrowButton.h"
#include "game/ui/widgets/dzBigButton.h"
#include "game/ui/widgets/dzBuyButton.h"
#include "tests/game/ui/widgets/WidgetTest.h"
#include "tests/support/SameValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

using engine::Vec2;

// The turning points of a rotation trace, rounded to a tenth of a degree.
std::vector<float> peaks(const std::vector<float>& trace)
{
    std::vector<float> found;
    // Only interior samples are checked, since a turning point needs a neighbour on both sides;
    // traces shorter than three samples give none.
    for (size_t i = 1; i + 1 < trace.size(); ++i) {
        // The comparison is strict on the left and loose on the right, so a flat top counts once,
        // at its first sample: in 0, 1, 1, 0 only the first 1 counts.
        const bool top = trace[i] > trace[i - 1] && trace[i] >= trace[i + 1];
        const bool bottom = trace[i] < trace[i - 1] && trace[i] <= trace[i + 1];
        if (top || bottom) {
            // Rounding to a tenth lets the traced extremes compare exactly with the expected
            // values.
            found.push_back(std::round(trace[i] * 10.0f) / 10.0f);
        }
    }
    return found;
}

class SmallButtonTest : public tvtest::WidgetTest {
protected:
    // The button's rotation after each frame until its actions have ended (at most a second).
    std::vector<float> wobbleTrace(engine::Node* button)
    {
        std::vector<float> trace;
        // Stops when the button has no running action left, or after 60 frames.
        for (int i = 0; i < 60 && button->getNumberOfRunningActions() > 0; ++i) {
            frame();
            trace.push_back(button->getRotation());
        }
        return trace;
    }

    dzSmallButton* disabledSmall()
    {
        dzSmallButton* button = dzSmallButton::create("NO", "fonts/TVL_gobly.fnt");
        button->setDisabled(true);
        return button;
    }

    dzMenu* menuOf(std::initializer_list<dzMenuItem*> items)
    {
        dzMenu* menu = dzMenu::create();
        int column = 0;
        for (dzMenuItem* item : items) {
            // Columns are 120 points apart starting at x 100, all on y 300 and in row 0 of the
            // menu grid.
            item->setPosition(100.0f + 120.0f * static_cast<float>(column), 300.0f);
            menu->addItem(item, { { column++, 0 } });
        }
        _scene->addChild(menu);
        return menu;
    }
};

TEST_F(SmallButtonTest, DisabledSmallAndBuyButtonsWobbleForThreeTenthsOfASecondWithoutCallbackOrSound)
{
    const std::function<dzSmallButton*()> makers[] = {
        [this] { return disabledSmall(); },
        [] {
            dzBuyButton* buy = dzBuyButton::create("250");
            buy->setDisabled(true);
            return buy;
        },
    };
    for (const auto& make : makers) {
        dzSmallButton* button = make();
        _scene->addChild(button);
        int calls = 0;
        button->setOnActivate([&calls](dzMenuItem*) { ++calls; });
        audio.clear();
        button->activate();

        const std::vector<float> trace = wobbleTrace(button);
        // 0.3 s of frames of 1/60 s, give or take the frame that starts the action.
        EXPECT_GE(trace.size(), 18u);
        EXPECT_LE(trace.size(), 20u);
        // Two swings each way, to 1.8 and -1.8, and then back to 0.
        EXPECT_EQ(peaks(trace), (std::vector<float> { 1.8f, -1.8f, 1.8f, -1.8f }));
        EXPECT_EQ(button->getRotation(), 0.0f);
        EXPECT_EQ(calls, 0);
        EXPECT_TRUE(audio.played().empty());
    }
}

TEST_F(SmallButtonTest, AnotherWobbleStopsTheRunningOneAndStartsAgain)
{
    dzSmallButton* button = disabledSmall();
    _scene->addChild(button);
    button->activate();
    frames(5);
    ASSERT_NE(button->getRotation(), 0.0f);
    // Five frames in, a second activate replaces the running wobble: there is still one action,
    // and the trace runs the full length again with four turning points.
    button->activate();
    EXPECT_EQ(button->getNumberOfRunningActions(), 1);
    const std::vector<float> trace = wobbleTrace(button);
    EXPECT_GE(trace.size(), 18u);
    EXPECT_EQ(peaks(trace).size(), 4u);
}

TEST_F(SmallButtonTest, MenusSelectADisabledSmallButtonButSkipOtherDisabledButtons)
{
    dzBigButton* first = dzBigButton::create("PLAY");
    dzSmallButton* small = disabledSmall();
    dzBigButton* big = dzBigButton::create("SHOP");
    big->setDisabled(true);
    dzArrowButton* arrow = dzArrowButton::create(1, false);
    menuOf({ first, small, big, arrow });
    int smallCalls = 0;
    small->setOnActivate([&smallCalls](dzMenuItem*) { ++smallCalls; });
    frame();

    audio.clear();
    // The disabled small button still takes the selection and plays the select sound, showing its
    // disabled selected frame.
    tap(kDzControlMenuRight);
    EXPECT_TRUE(small->isSelected());
    EXPECT_TRUE(shows(small->sprite, "TVL_menu_btn_buy_disabled_selected.png"));
    EXPECT_EQ(audio.played(), (std::vector<std::string> { dzInterfaceSound::kButtonSelect }));

    // Confirm presses without the pressed look and wobbles on release.
    audio.clear();
    control(kDzControlConfirm, true);
    EXPECT_TRUE(small->isPressed());
    EXPECT_TRUE(shows(small->sprite, "TVL_menu_btn_buy_disabled_selected.png"));
    control(kDzControlConfirm, false);
    EXPECT_EQ(small->getNumberOfRunningActions(), 1);
    EXPECT_EQ(smallCalls, 0);
    EXPECT_TRUE(audio.played().empty());

    // Moving right from the small button passes over the disabled big button to the arrow.
    tap(kDzControlMenuRight);
    EXPECT_TRUE(arrow->isSelected());
    EXPECT_FALSE(big->isSelected());

    // The mouse passes over the disabled big button and takes the disabled small one.
    click(big->convertToWorldSpace(Vec2(10.0f, 10.0f)));
    EXPECT_TRUE(arrow->isSelected());
    // Waiting 25 frames lets the wobble from the confirm end, so the single action counted after
    // the click is the click's own wobble.
    frames(25);
    click(small->convertToWorldSpace(Vec2(10.0f, 10.0f)));
    EXPECT_TRUE(small->isSelected());
    EXPECT_EQ(small->getNumberOfRunningActions(), 1);
    EXPECT_EQ(smallCalls, 0);
}

TEST_F(SmallButtonTest, AFadingBuyButtonIsSkippedAtOnceAndEndsHiddenWithItsLookUnchanged)
{
    dzSmallButton* left = dzSmallButton::create("A", "fonts/TVL_gobly.fnt");
    dzBuyButton* buy = dzBuyButton::create("250");
    dzSmallButton* right = dzSmallButton::create("B", "fonts/TVL_gobly.fnt");
    menuOf({ left, buy, right });
    EXPECT_FALSE(buy->isDisabled());
    int buyCalls = 0;
    buy->setOnActivate([&buyCalls](dzMenuItem*) { ++buyCalls; });
    frame();

    // fadeOutAfter marks the buy button disabled at once, yet its frame and text colour stay the
    // normal ones.
    buy->fadeOutAfter(0.1f);
    EXPECT_TRUE(buy->isDisabled());
    EXPECT_TRUE(shows(buy->sprite, "TVL_menu_btn_buy_normal.png"));
    EXPECT_TRUE(tvtest::same(buy->label->getColor(), kDzButtonTextColor));

    // Moving right from the left button skips the fading buy button, and a click on it leaves the
    // selection on the right button.
    tap(kDzControlMenuRight);
    EXPECT_TRUE(right->isSelected());
    click(buy->convertToWorldSpace(Vec2(10.0f, 10.0f)));
    EXPECT_TRUE(right->isSelected());

    // Confirmed while fading (it was current), it neither answers nor wobbles, which would stop the fade.
    audio.clear();
    buy->activate();
    EXPECT_EQ(buyCalls, 0);
    EXPECT_TRUE(audio.played().empty());
    EXPECT_EQ(buy->getRotation(), 0.0f);

    // After 7 frames the sprite is still opaque; after 27 it is partly faded but still visible;
    // after 39 the coin icon is fully transparent and the button hidden, with the normal frame
    // kept.
    frames(7);
    EXPECT_EQ(buy->sprite->getDisplayedOpacity(), 255);
    frames(20);
    EXPECT_LT(buy->sprite->getDisplayedOpacity(), 255);
    EXPECT_GT(buy->sprite->getDisplayedOpacity(), 0);
    EXPECT_TRUE(buy->isVisible());
    frames(12);
    EXPECT_EQ(buy->coinIcon->getDisplayedOpacity(), 0);
    EXPECT_FALSE(buy->isVisible());
    EXPECT_TRUE(shows(buy->sprite, "TVL_menu_btn_buy_normal.png"));
}

TEST_F(SmallButtonTest, TheCoinIconSitsTwoPointsLeftOfTheCentredPrice)
{
    dzBuyButton* buy = dzBuyButton::create("1250");
    const engine::Rect label = buy->label->getBoundingBox();
    const engine::Rect icon = buy->coinIcon->getBoundingBox();
    // Within 0.01, the icon's right edge is 2 points left of the price's left edge.
    EXPECT_NEAR(icon.getMaxX(), label.getMinX() - 2.0f, 0.01f);
    // The icon is centred vertically on the button, and the price is centred horizontally.
    EXPECT_NEAR(icon.getMinY() + icon.size.height / 2, buy->getContentSize().height / 2, 0.01f);
    EXPECT_NEAR(label.getMinX() + label.size.width / 2, buy->getContentSize().width / 2, 0.01f);
    EXPECT_FALSE(buy->coinIcon->getTexture()->isAntialiased());
}

} // namespace
