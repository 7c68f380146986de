/*
 * Tests dzSwitch, a menu item whose sprite frame shows both whether it is on and whether it is
 * selected. Activating only plays the press sound and calls the callback; the state changes only
 * when the owner calls setOn. The step table runs each action on the same switch in order,
 * clearing the audio log first, so each step's expected frame depends on the steps before it.
 */
#include "game/ui/widgets/dzSwitch.h"

#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/Sprite.h"
#include "game/ui/dzInterfaceSounds.h"
#include "tests/game/ui/widgets/WidgetTest.h"
#include "tests/support/SameValue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Sounds = std::vector<std::string>;

class SwitchTest : public tvtest::WidgetTest { };

TEST_F(SwitchTest, ShowsItsStateAndLeavesTheFlippingToItsOwner)
{
    dzSwitch* item = dzSwitch::create("MUSIC", true);
    _scene->addChild(item);
    int calls = 0;
    item->setOnActivate([&calls](dzMenuItem*) { ++calls; });
    EXPECT_TRUE(shows(item->sprite, "TVL_menu_btn_switch_on_normal.png"));

    struct Step {
        const char* what;
        std::function<void()> act;
        const char* frame;
        Sounds sounds;
    };
    const Step steps[] = {
        { "select", [&] { item->select(); }, "TVL_menu_btn_switch_on_selected.png",
            { dzInterfaceSound::kButtonSelect } },
        { "activate", [&] { item->activate(); }, "TVL_menu_btn_switch_on_selected.png",
            { dzInterfaceSound::kButtonPress } },
        { "the owner turns it off", [&] { item->setOn(false); }, "TVL_menu_btn_switch_off_selected.png", {} },
        { "press and disable: no look of their own",
            [&] {
                item->setPressed(true);
                item->setDisabled(true);
            },
            "TVL_menu_btn_switch_off_selected.png", {} },
        { "unselect", [&] { item->unselect(); }, "TVL_menu_btn_switch_off_normal.png", {} },
        { "on again", [&] { item->setOn(true); }, "TVL_menu_btn_switch_on_normal.png", {} },
    };
    // Neither pressing nor disabling has a frame of its own here: the frame keeps following only
    // the on state and the selection.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        audio.clear();
        step.act();
        EXPECT_TRUE(shows(item->sprite, step.frame));
        EXPECT_EQ(audio.played(), step.sounds);
    }
    // Only the activate step calls back, and it never flips the state itself: the final true comes
    // from the last setOn.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(item->on);
}

TEST_F(SwitchTest, TheCaptionEndsTwentyTwoPointsLeftOfTheSwitch)
{
    dzSwitch* item = dzSwitch::create("FULL SCREEN", false);
    const engine::Size size = item->sprite->getContentSize();
    EXPECT_TRUE(tvtest::same(item->getContentSize(), size));
    const engine::Rect caption = item->label->getBoundingBox();
    // The caption is right-aligned with its right edge at x -22 in the switch's own space, and it
    // is centred on the sprite's height.
    EXPECT_NEAR(caption.getMaxX(), -22.0f, 0.01f);
    EXPECT_NEAR(caption.getMinY() + caption.size.height / 2, size.height / 2, 0.01f);
    EXPECT_EQ(item->label->getHorizontalAlignment(), engine::TextHAlignment::RIGHT);
    EXPECT_TRUE(tvtest::same(item->label->getColor(), kDzButtonTextColor));
    EXPECT_FALSE(item->sprite->getTexture()->isAntialiased());
}

} // namespace
