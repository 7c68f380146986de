// Every button kind through its looks: the frame of each state, the label
// look and the sounds, driven by the item operations a menu calls.

#include "engine/rendering/Texture2D.h"
#include "engine/rendering/text/FontAtlas.h"
#include "engine/rendering/text/Label.h"
#include "game/ui/dzInterfaceSounds.h"
#include "game/ui/widgets/dzArrowButton.h"
#include "game/ui/widgets/dzBigButton.h"
#include "game/ui/widgets/dzBuyButton.h"
#include "game/ui/widgets/dzImageButton.h"
#include "game/ui/widgets/dzSmallButton.h"
#include "tests/game/ui/widgets/WidgetTest.h"
#include "tests/support/SameValue.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

using Names = std::array<std::string, kDzWidgetStateCount>;
using Sounds = std::vector<std::string>;

// Builds the five per-state frame names from two base names. Normal, selected and pressed add
// their state suffix to the enabled base, and both disabled looks add theirs to the disabled base.
// For example, fromBases("TVL_menu_btn_arrow_up_small", "TVL_menu_btn_arrow_small") puts
// "TVL_menu_btn_arrow_small_disabled_selected.png" in the DisabledSelected slot. Slots are indexed
// by the dzWidgetState value cast to size_t, 0 to kDzWidgetStateCount - 1.
Names fromBases(const std::string& enabled, const std::string& disabled)
{
    Names names;
    for (int32_t i = 0; i < kDzWidgetStateCount; ++i) {
        const auto state = static_cast<dzWidgetState>(i);
        const bool disabledLook
            = state == dzWidgetState::Disabled || state == dzWidgetState::DisabledSelected;
        names[static_cast<size_t>(i)] = (disabledLook ? disabled : enabled) + dzWidgetStateSuffix(state);
    }
    return names;
}

// One button kind: the name shown by SCOPED_TRACE, a factory that makes a fresh item on each call,
// and the expected frame name for each state, indexed by dzWidgetState.
struct Kind {
    std::string name;
    std::function<dzMenuItem*()> make;
    Names frames;
    // Big, arrow and image buttons show their pressed frame while disabled; small and buy buttons do not.
    bool pressedShowsWhileDisabled;
};

// The sprite whose frame shows the state, and the label drawn over it. The label is null for arrow
// buttons.
struct Parts {
    engine::Sprite* sprite;
    engine::Label* label;
};

// Tries the concrete types one at a time. An item matched by none of the three casts goes through
// an unchecked static_cast to dzArrowButton. A kind added to kinds() therefore needs its own
// branch here unless it derives from one of the three.
Parts partsOf(dzMenuItem* item)
{
    if (auto* small = dynamic_cast<dzSmallButton*>(item)) {
        return { small->sprite, small->label };
    }
    if (auto* big = dynamic_cast<dzBigButton*>(item)) {
        return { big->sprite, big->label };
    }
    if (auto* image = dynamic_cast<dzImageButton*>(item)) {
        return { image->sprite, image->label };
    }
    return { static_cast<dzArrowButton*>(item)->sprite, nullptr };
}

// Six labelled kinds, then eight arrow kinds (four directions, each full size and small): fourteen
// in all.
std::vector<Kind> kinds()
{
    std::vector<Kind> list = {
        { "small", [] { return dzSmallButton::create("OK", "fonts/TVL_gobly.fnt"); },
            fromBases("TVL_menu_btn_buy", "TVL_menu_btn_buy"), false },
        { "buy", [] { return dzBuyButton::create("250"); }, fromBases("TVL_menu_btn_buy", "TVL_menu_btn_buy"),
            false },
        { "big", [] { return dzBigButton::create("PLAY"); },
            fromBases("TVL_menu_btn_big", "TVL_menu_btn_big"), true },
        { "prev", [] { return dzBigButton::createPrev("RETRY"); },
            fromBases("TVL_menu_btn_prev", "TVL_menu_btn_prev"), true },
        { "next", [] { return dzBigButton::createNext("NEXT"); },
            fromBases("TVL_menu_btn_next", "TVL_menu_btn_next"), true },
        // The director's kind of button: caller-given frames, one disabled frame for both disabled looks.
        { "image",
            [] {
                // The caller names four frames. The expected array repeats the disabled frame in
                // both disabled slots.
                return dzImageButton::create("GO", "TVL_menu_btn_campaign_normal.png",
                    "TVL_menu_btn_campaign_selected.png", "TVL_menu_btn_campaign_pressed.png",
                    "TVL_menu_btn_campaign_disabled.png");
            },
            { "TVL_menu_btn_campaign_normal.png", "TVL_menu_btn_campaign_selected.png",
                "TVL_menu_btn_campaign_pressed.png", "TVL_menu_btn_campaign_disabled.png",
                "TVL_menu_btn_campaign_disabled.png" },
            true },
    };
    // The loop index is the direction passed to dzArrowButton::create, so the array must stay in
    // this order.
    const char* const directions[] = { "left", "right", "up", "down" };
    for (int direction = 0; direction < 4; ++direction) {
        for (const bool small : { false, true }) {
            const std::string suffix = small ? "_small" : "";
            // For example, direction 2 with small gives the name "arrow up_small", the enabled
            // base "TVL_menu_btn_arrow_up_small" and the disabled base "TVL_menu_btn_arrow_small",
            // which all small arrows share.
            list.push_back({ std::string("arrow ") + directions[direction] + suffix,
                [direction, small] { return dzArrowButton::create(direction, small); },
                fromBases(std::string("TVL_menu_btn_arrow_") + directions[direction] + suffix,
                    "TVL_menu_btn_arrow" + suffix),
                true });
        }
    }
    return list;
}

class WidgetStatesTest : public tvtest::WidgetTest { };

TEST_F(WidgetStatesTest, EachButtonKindShowsTheFrameLabelAndSoundOfEveryState)
{
    const Sounds select { dzInterfaceSound::kButtonSelect };
    const Sounds press { dzInterfaceSound::kButtonPress };
    // Each kind gets a new item and cleared audio, so nothing played by one kind is counted
    // against the next.
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        audio.clear();
        dzMenuItem* item = kind.make();
        ASSERT_NE(item, nullptr);
        _scene->addChild(item);
        const Parts parts = partsOf(item);
        int activations = 0;
        // Counts activations over the whole step sequence. Only the "released and activated" step
        // calls activate, so the total must end at one.
        item->setOnActivate([&activations](dzMenuItem*) { ++activations; });
        const auto frameOf = [&kind](dzWidgetState state) { return kind.frames[static_cast<size_t>(state)]; };

        // A step: an action, the look expected after it, the sounds played by that action alone
        // (audio is cleared before each step), and whether the label should show the disabled
        // colour.
        struct Step {
            const char* what;
            std::function<void()> act;
            dzWidgetState look;
            Sounds sounds;
            bool labelDisabled;
        };
        // The steps depend on order: each starts from the state the previous one left. For
        // example, "disabled and selected" only reaches DisabledSelected because the step before
        // unselected and disabled the item.
        const Step steps[] = {
            { "created", [] {}, dzWidgetState::Normal, {}, false },
            { "selected", [&] { item->select(); }, dzWidgetState::Selected, select, false },
            { "pressed", [&] { item->setPressed(true); }, dzWidgetState::Pressed, {}, false },
            { "released and activated",
                [&] {
                    // The item is released before activate, and the look goes back to Selected
                    // with the press sound.
                    item->setPressed(false);
                    item->activate();
                },
                dzWidgetState::Selected, press, false },
            { "disabled",
                [&] {
                    // Unselecting first makes plain Disabled the look checked here, and lets the
                    // next step's select move the item into DisabledSelected.
                    item->unselect();
                    item->setDisabled(true);
                },
                dzWidgetState::Disabled, {}, true },
            { "disabled and selected", [&] { item->select(); }, dzWidgetState::DisabledSelected, select,
                true },
            { "pressed while disabled", [&] { item->setPressed(true); },
                kind.pressedShowsWhileDisabled ? dzWidgetState::Pressed : dzWidgetState::DisabledSelected, {},
                true },
            { "released and enabled",
                [&] {
                    // The item is still selected, so enabling it shows Selected with no sound.
                    item->setPressed(false);
                    item->setDisabled(false);
                },
                dzWidgetState::Selected, {}, false },
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            audio.clear();
            step.act();
            // frameOf maps the expected look to this kind's frame name, which is printed if the
            // check fails.
            EXPECT_TRUE(shows(parts.sprite, frameOf(step.look))) << frameOf(step.look);
            EXPECT_EQ(audio.played(), step.sounds);
            // Only kinds with a label are checked for its colour.
            if (parts.label) {
                const engine::Color3B expected
                    = step.labelDisabled ? kDzButtonTextDisabledColor : kDzButtonTextColor;
                EXPECT_TRUE(tvtest::same(parts.label->getColor(), expected));
            }
        }
        EXPECT_EQ(activations, 1);
    }
}

// Checks layout for every kind: the item takes the sprite's size and a centred anchor, and the
// sprite sits at the item's centre. If the sprite is 100 x 40, it sits at (50, 20) and the label
// at (50, 22).
TEST_F(WidgetStatesTest, ButtonsAreCentredOnTheirSpriteWithTheLabelTwoPointsHigh)
{
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        dzMenuItem* item = kind.make();
        ASSERT_NE(item, nullptr);
        const Parts parts = partsOf(item);
        const engine::Size size = parts.sprite->getContentSize();
        EXPECT_GT(size.width, 0.0f);
        EXPECT_TRUE(tvtest::same(item->getContentSize(), size));
        EXPECT_TRUE(tvtest::same(item->getAnchorPoint(), engine::Vec2(0.5f, 0.5f)));
        EXPECT_TRUE(tvtest::same(parts.sprite->getPosition(), engine::Vec2(size.width / 2, size.height / 2)));
        // The sheet texture must not be antialiased, and neither may any page of the label's font
        // atlas (checked below).
        EXPECT_FALSE(parts.sprite->getTexture()->isAntialiased());
        if (parts.label) {
            EXPECT_TRUE(tvtest::same(
                parts.label->getPosition(), engine::Vec2(size.width / 2, size.height / 2 + 2.0f)));
            EXPECT_EQ(parts.label->getHorizontalAlignment(), engine::TextHAlignment::CENTER);
            EXPECT_EQ(parts.label->getVerticalAlignment(), engine::TextVAlignment::CENTER);
            // Every atlas page is checked, since one font's glyphs may span several textures.
            for (const auto& page : parts.label->getFontAtlas()->getTextures()) {
                EXPECT_FALSE(page.second->isAntialiased());
            }
        }
    }
}

} // namespace
