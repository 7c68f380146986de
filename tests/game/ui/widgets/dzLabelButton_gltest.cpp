/*
 * Drives dzLabelButton through a dzMenu in a test scene. Its coin shows only while the button is
 * the menu's current item, and the coin starts turning once the menu enters the scene. A disabled
 * button turns grey and drops confirms without sound, and the button's position marks where its
 * text starts. The fixture's make builds every button with the same bitmap font, so the tests
 * differ only in their text.
 */
#include "game/ui/widgets/dzLabelButton.h"

#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/Sprite.h"
#include "game/ui/dzInterfaceSounds.h"
#include "game/ui/dzMenu.h"
#include "tests/game/ui/widgets/WidgetTest.h"
#include "tests/support/SameValue.h"

#include <gtest/gtest.h>

namespace {

class LabelButtonTest : public tvtest::WidgetTest {
protected:
    dzLabelButton* make(const char* text)
    {
        return dzLabelButton::create(text, "fonts/TVL_eccentric_small.fnt");
    }
};

TEST_F(LabelButtonTest, TheCoinShowsWhileSelectedAndSpinsFromEnter)
{
    dzLabelButton* first = make("RESUME");
    dzLabelButton* second = make("SETTINGS");
    EXPECT_FALSE(first->coin->isVisible());
    dzMenu* menu = dzMenu::create();
    // Each item gets its own grid cell; after both adds the first is current, so only its coin
    // shows.
    menu->addItem(first, { { 0, 1 } });
    menu->addItem(second, { { 0, 0 } });
    EXPECT_TRUE(first->coin->isVisible());
    EXPECT_FALSE(second->coin->isVisible());
    EXPECT_EQ(second->coin->getNumberOfRunningActions(), 0);

    // The coin's action starts only once the menu enters the scene; before that the count is 0.
    _scene->addChild(menu);
    EXPECT_EQ(second->coin->getNumberOfRunningActions(), 1);
    frame();
    tap(kDzControlMenuDown);
    EXPECT_FALSE(first->coin->isVisible());
    EXPECT_TRUE(second->coin->isVisible());

    // The hidden coin turned all along: its frame is not the one it started with.
    bool turned = false;
    // At most 12 frames, stopping early as soon as the hidden coin shows any frame other than
    // kCoinFrame.
    for (int i = 0; i < 12 && !turned; ++i) {
        frame();
        turned = !shows(first->coin, dzLabelButton::kCoinFrame);
    }
    EXPECT_TRUE(turned);
}

TEST_F(LabelButtonTest, ADisabledCurrentLabelButtonIsGreyAndIgnoresConfirm)
{
    dzLabelButton* button = make("QUIT");
    dzMenu* menu = dzMenu::create();
    menu->addItem(button, { { 0, 0 } });
    _scene->addChild(menu);
    int calls = 0;
    button->setOnActivate([&calls](dzMenuItem*) { ++calls; });
    frame();

    button->setDisabled(true);
    EXPECT_TRUE(tvtest::same(button->label->getColor(), dzLabelButton::kDisabledColor));
    // Cleared so that the empty check below covers only the disabled confirm.
    audio.clear();
    tap(kDzControlConfirm);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(audio.played().empty());

    button->setDisabled(false);
    EXPECT_TRUE(tvtest::same(button->label->getColor(), kDzButtonTextColor));
    tap(kDzControlConfirm);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(audio.played(), (std::vector<std::string> { dzInterfaceSound::kButtonPress }));
}

TEST_F(LabelButtonTest, ItsPositionIsTheStartOfTheTextWithTheCoinTwentyPointsLeft)
{
    dzLabelButton* button = make("OPTIONS");
    button->setPosition(100.0f, 200.0f);
    _scene->addChild(button);
    const engine::Size size = button->label->getContentSize();
    EXPECT_TRUE(tvtest::same(button->getContentSize(), size));
    // Point (0, mid-height) in the label's own space is the left end of the text, and it must land
    // on the button's position (100, 200).
    const engine::Vec2 textStart = button->label->convertToWorldSpace(engine::Vec2(0.0f, size.height / 2));
    EXPECT_TRUE(tvtest::same(textStart, engine::Vec2(100.0f, 200.0f)));
    // The coin's position is in its parent's space, so it is converted through the parent: 100 -
    // 20 gives x 80 at the same height.
    const engine::Vec2 coin = button->coin->getParent()->convertToWorldSpace(button->coin->getPosition());
    EXPECT_TRUE(tvtest::same(coin, engine::Vec2(80.0f, 200.0f)));
}

} // namespace
