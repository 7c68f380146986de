/*
 * Drives dzGameModeButton, a vertical selector over modes 2, 1 and 0 with up and down arrows,
 * through controls, mouse clicks, the wheel and frames. make() centres it on screen and clears the
 * audio log, so sound counts cover only what each test does. Tests follow the mode index, the
 * label text from dzLocalization, which arrow is disabled or shown pressed, and the lock set by
 * the shop and main-menu titles, during which input only updates saved arrow state.
 */
#include "game/ui/widgets/dzGameModeButton.h"

#include "engine/rendering/text/Label.h"
#include "engine/scenegraph/Sprite.h"
#include "game/app/localisation/dzLocalization.h"
#include "game/ui/widgets/dzArrowButton.h"
#include "tests/game/ui/widgets/WidgetTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using engine::EventMouse;
using engine::Vec2;

class GameModeButtonTest : public tvtest::WidgetTest {
protected:
    dzGameModeButton* make(int mode)
    {
        dzGameModeButton* selector = dzGameModeButton::create(mode);
        EXPECT_NE(selector, nullptr);
        selector->setPosition(480.0f, 320.0f);
        _scene->addChild(selector);
        audio.clear();
        return selector;
    }
    static std::string text(const char* key) { return dzLocalization::getInstance()->getText(key); }
    int plays(const std::string& path) const
    {
        const std::vector<std::string> played = audio.played();
        return static_cast<int>(std::count(played.begin(), played.end(), path));
    }
    // The item's position converted through its parent gives its anchor point in world space,
    // where the mouse events are aimed.
    Vec2 world(dzMenuItem* item) const { return item->getParent()->convertToWorldSpace(item->getPosition()); }
};

TEST_F(GameModeButtonTest, OptionsRunFromMultiplayerToArcadeWithTheArrowsFollowing)
{
    struct Case {
        int mode;
        int index;
        bool upDisabled;
        bool downDisabled;
        const char* key;
    };
    // Index 0 is multiplayer at the top, so up is disabled there; index 2 is arcade, so down is
    // disabled; an unknown mode such as 7 falls back to index 0 with an empty label.
    const Case cases[] = {
        { 2, 0, true, false, "game_mode_multiplayer" },
        { 1, 1, false, false, "game_mode_campaign" },
        { 0, 2, false, true, "game_mode_arcade" },
        { 7, 0, true, false, nullptr },
    };
    for (const Case& c : cases) {
        dzGameModeButton* selector = make(c.mode);
        EXPECT_EQ(selector->options(), (std::vector<int> { 2, 1, 0 }));
        EXPECT_EQ(selector->currentIndex(), c.index) << c.mode;
        EXPECT_EQ(selector->upArrow->isDisabled(), c.upDisabled) << c.mode;
        EXPECT_EQ(selector->downArrow->isDisabled(), c.downDisabled) << c.mode;
        EXPECT_EQ(selector->label->getString(), c.key ? text(c.key) : "") << c.mode;
        selector->removeFromParent();
    }
    EXPECT_EQ(dzGameModeButton::modeName(1), text("game_mode_campaign"));
}

TEST_F(GameModeButtonTest, UpAndDownStepOneOptionAndStopAtTheEnds)
{
    dzGameModeButton* selector = make(1);
    // Down moves toward arcade: from campaign one tap gives mode 0 and disables the down arrow.
    tap(kDzControlMenuDown);
    EXPECT_EQ(selector->currentMode(), 0);
    EXPECT_TRUE(selector->downArrow->isDisabled());
    tap(kDzControlMenuDown);
    EXPECT_EQ(selector->currentMode(), 0) << "clamped at arcade";
    tap(kDzControlMenuUp);
    tap(kDzControlMenuUp);
    EXPECT_EQ(selector->currentMode(), 2);
    EXPECT_TRUE(selector->upArrow->isDisabled());
    audio.clear();
    // The release acts on a disabled arrow too: same mode, the arrow's press sound.
    tap(kDzControlMenuUp);
    EXPECT_EQ(selector->currentMode(), 2);
    EXPECT_EQ(selector->label->getString(), text("game_mode_multiplayer"));
    EXPECT_EQ(plays("event:/Interface/buttonPress"), 1);
    EXPECT_FALSE(selector->upArrow->isPressed());

    // Held down, the arrow shows pressed until the release.
    control(kDzControlMenuDown, true);
    EXPECT_TRUE(selector->downArrow->isPressed());
    control(kDzControlMenuDown, false);
    EXPECT_FALSE(selector->downArrow->isPressed());
    EXPECT_EQ(selector->currentMode(), 1);
}

TEST_F(GameModeButtonTest, ALockedSelectorShowsItsTitleAndRemembersOnlyTheArrowControls)
{
    dzGameModeButton* selector = make(1);
    control(kDzControlMenuDown, true);
    // Locking clears the held down arrow's pressed look even though the control is still held.
    selector->showShopTitle();
    EXPECT_TRUE(selector->isLocked());
    EXPECT_EQ(selector->label->getString(), text("map_arena_shop_name"));
    EXPECT_FALSE(selector->downArrow->isPressed());

    // While locked, up goes down and up again: nothing but the saved state changes.
    control(kDzControlMenuUp, true);
    control(kDzControlMenuUp, false);
    EXPECT_EQ(selector->currentMode(), 1);
    frames(20);
    // The arrows fade to opacity 0 within 20 frames while locked.
    EXPECT_EQ(selector->upArrow->getOpacity(), 0);

    selector->restoreModeTitle();
    EXPECT_FALSE(selector->isLocked());
    EXPECT_EQ(selector->label->getString(), text("game_mode_campaign"));
    // Unlocking replays the saved arrow state: down is still held, while up was released during
    // the lock.
    EXPECT_TRUE(selector->downArrow->isPressed()) << "still held since before the lock";
    EXPECT_FALSE(selector->upArrow->isPressed());
    frames(20);
    EXPECT_EQ(selector->upArrow->getOpacity(), 255);

    selector->showMainMenuTitle();
    EXPECT_EQ(selector->label->getString(), text("button_main_menu"));
}

TEST_F(GameModeButtonTest, ASecondGlideStartsWhereTheFirstHadGot)
{
    dzGameModeButton* selector = make(1);
    selector->setPosition(0.0f, 0.0f);
    selector->moveTo(Vec2(100.0f, 0.0f));
    frames(6);
    const float reached = selector->getPositionX();
    EXPECT_GT(reached, 0.0f);
    EXPECT_LT(reached, 100.0f);
    // The second glide starts from the reached x, not the first target, so x stays put one frame
    // later and 14 more frames land y at 50; each moveTo plays the select sound, two in all.
    selector->moveTo(Vec2(reached, 50.0f));
    frame();
    EXPECT_NEAR(selector->getPositionX(), reached, 0.01f);
    frames(14);
    EXPECT_NEAR(selector->getPositionY(), 50.0f, 0.01f);
    EXPECT_EQ(plays("event:/Interface/gameModeSelect"), 2);
}

TEST_F(GameModeButtonTest, DisablingFadesOutAndHidesWhileInputIsIgnored)
{
    dzGameModeButton* selector = make(1);
    // Disabled, the selector is hidden after 20 frames and a down tap leaves the mode at 1;
    // enabling shows it at once and fades it back to 255.
    selector->setDisabled(true);
    frames(20);
    EXPECT_FALSE(selector->isVisible());
    tap(kDzControlMenuDown);
    EXPECT_EQ(selector->currentMode(), 1);
    selector->setDisabled(false);
    EXPECT_TRUE(selector->isVisible());
    frames(20);
    EXPECT_EQ(selector->getOpacity(), 255);
}

TEST_F(GameModeButtonTest, TheMouseWorksTheArrowsTheBoardAndTheWheel)
{
    dzGameModeButton* selector = make(1);
    int activations = 0;
    selector->setOnActivate([&activations](dzMenuItem*) { ++activations; });
    const Vec2 down = world(selector->downArrow);
    // A point 40 left of the selector's centre lands on the board rather than on an arrow.
    const Vec2 board = world(selector) + Vec2(-40.0f, 0.0f);

    mouse(EventMouse::MouseEventType::MOUSE_DOWN, down);
    EXPECT_TRUE(selector->downArrow->isPressed());
    mouse(EventMouse::MouseEventType::MOUSE_UP, down);
    EXPECT_EQ(selector->currentMode(), 0);
    EXPECT_FALSE(selector->downArrow->isPressed());

    mouse(EventMouse::MouseEventType::MOUSE_DOWN, board);
    EXPECT_TRUE(selector->isPressed());
    // Pressing the board swaps in kPressedFrame; releasing over it calls the activate callback
    // once.
    EXPECT_TRUE(shows(selector->board, dzGameModeButton::kPressedFrame));
    mouse(EventMouse::MouseEventType::MOUSE_UP, board);
    EXPECT_FALSE(selector->isPressed());
    EXPECT_EQ(activations, 1);

    // A negative scroll works the up arrow after 0.1 s.
    engine::EventMouse scroll(EventMouse::MouseEventType::MOUSE_SCROLL);
    scroll.setScrollData(0.0f, -1.0f);
    selector->onMouseScroll(&scroll);
    frame();
    // One frame after the scroll the up arrow shows pressed with the mode unchanged; eight frames
    // later, past 0.1 s, it is released and the mode is 1.
    EXPECT_TRUE(selector->upArrow->isPressed());
    EXPECT_EQ(selector->currentMode(), 0);
    frames(8);
    EXPECT_EQ(selector->currentMode(), 1);
    EXPECT_FALSE(selector->upArrow->isPressed());

    // Locked, the mouse is ignored.
    selector->showShopTitle();
    mouse(EventMouse::MouseEventType::MOUSE_DOWN, board);
    mouse(EventMouse::MouseEventType::MOUSE_UP, board);
    // The shop title locks the selector, so this board press and release leave the activation
    // count at 1.
    EXPECT_EQ(activations, 1);
}

} // namespace
