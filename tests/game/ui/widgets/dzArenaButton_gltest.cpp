/*
 * Tests the arena buttons: opacity per pixel read from an RGBA picture, including how coordinates
 * at the edges wrap; one log line and no hits for pictures of other formats or files that fail to
 * load; mouse hits only over drawn pixels; and the static press callback reached through a menu
 * confirm. Probe builds a button straight from a fixture file, and TearDown clears the static
 * callback so a lambda capturing a test's local vector is never called after that test.
 */
#include "game/ui/widgets/dzArenaButton.h"

#include "engine/rendering/Image.h"
#include "engine/scenegraph/Sprite.h"
#include "tests/game/ui/widgets/WidgetTest.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::EventMouse;
using engine::Vec2;

// A button on one of Pillow's pictures (tests/game/ui/widgets/make_arena_button_images.py).
class ArenaButtonTest : public tvtest::WidgetTest {
protected:
    // create ignores what initWithImage returns, so a missing or broken file still yields a button
    // to query.
    class Probe : public dzArenaButton {
    public:
        static Probe* create(const std::string& file)
        {
            auto* button = new Probe();
            button->initWithImage(file);
            button->autorelease();
            return button;
        }
    };

    void TearDown() override
    {
        dzArenaButton::onPressedChanged = nullptr;
        tvtest::WidgetTest::TearDown();
    }

    // The directory is joined with no separator added, so TOVSHOLT_ARENA_IMAGES_DIR must end with
    // one.
    static std::string fixture(const char* name) { return std::string(TOVSHOLT_ARENA_IMAGES_DIR) + name; }
};

TEST_F(ArenaButtonTest, OnlyDrawnPixelsOfAnRgbaPictureAreOpaque)
{
    Probe* button = Probe::create(fixture("rgba.png"));
    ASSERT_NE(button->image, nullptr);
    ASSERT_EQ(button->image->getWidth(), 4);
    struct Case {
        Vec2 point;
        bool opaque;
        const char* what;
    };
    const Case cases[] = {
        { { 3.5f, 3.5f }, true, "the drawn top-right pixel" },
        { { 3.5f, 4.0f }, true, "the top edge reads row 0" },
        { { 3.5f, 0.0f }, true, "the bottom edge wraps to row 0" },
        { { 4.0f, 3.5f }, false, "the right edge wraps to column 0" },
        { { 0.5f, 1.5f }, true, "alpha 1 without colour still counts" },
        { { 1.5f, 2.5f }, false, "a transparent pixel" },
        { { 2.5f, 0.5f }, false, "the bottom row is empty" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(button->isOpaqueAt(c.point), c.opaque) << c.what;
    }
}

TEST_F(ArenaButtonTest, PicturesThatAreNotRgbaAnswerFalseAndLogOnce)
{
    // Each file gets a new LogCapture, so a count of one means one log line across the three
    // queries.
    for (const char* name :
        { "rgb.png", "grey.png", "grey_alpha.png", "palette.png", "broken.png", "missing.png" }) {
        tvtest::LogCapture log;
        Probe* button = Probe::create(fixture(name));
        for (const Vec2& point : { Vec2(3.5f, 3.5f), Vec2(0.5f, 0.5f), Vec2(3.9f, 0.1f) }) {
            EXPECT_FALSE(button->isOpaqueAt(point)) << name;
        }
        EXPECT_EQ(log.count("is not a decoded RGBA picture"), 1) << name;
    }
}

TEST_F(ArenaButtonTest, TheMouseReachesTheButtonOnlyOverItsDrawnPixels)
{
    Probe* button = Probe::create(fixture("rgba.png"));
    button->setPosition(100.0f, 100.0f);
    _scene->addChild(button);
    // The item is centred on its position: its rectangle spans 98..102.
    const auto hits = [button](float x, float y, bool press) {
        EventMouse event(
            press ? EventMouse::MouseEventType::MOUSE_DOWN : EventMouse::MouseEventType::MOUSE_MOVE);
        event.setCursorPosition(x, y);
        return press ? button->hitTestPress(&event) : button->hitTestHover(&event);
    };
    EXPECT_TRUE(hits(101.5f, 101.5f, false));
    EXPECT_TRUE(hits(101.5f, 101.5f, true));
    EXPECT_FALSE(hits(99.5f, 99.5f, false)) << "a transparent pixel";
    EXPECT_FALSE(hits(103.0f, 101.5f, true)) << "outside the rectangle";
}

TEST_F(ArenaButtonTest, PressingAndReleasingReportsToTheSharedCallback)
{
    std::vector<bool> reported;
    dzArenaButton::onPressedChanged = [&reported](bool pressed) { reported.push_back(pressed); };
    dzMenu* menu = dzMenu::create();
    dzArenaButton* shop = dzArenaButtonShop::create();
    // Index 2 gives "TVL_menu_arena_3.png", and index 3 gives an empty name.
    dzArenaButton* arena = dzArenaButton::create(2);
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(arena, nullptr);
    EXPECT_EQ(arena->imageFile, "TVL_menu_arena_3.png");
    EXPECT_EQ(arena->arenaIndex, 2);
    EXPECT_GT(arena->getContentSize().width, 0.0f);
    menu->addItem(shop, { { 0, 0 } });
    menu->addItem(arena, { { 1, 0 } });
    _scene->addChild(menu);
    frame();
    menu->selectCell({ 1, 0 });
    // A confirm tap on the selected arena item is a press and then a release, so the callback gets
    // true and then false.
    tap(kDzControlConfirm);
    EXPECT_EQ(reported, (std::vector<bool> { true, false }));
    EXPECT_EQ(dzArenaButton::imageFileForArena(3), "");
}

} // namespace
