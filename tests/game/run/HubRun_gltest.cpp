// The real game from the main menu into the arena-select hub and on: the
// selector on arena 1 with campaign, the shop's title, back to the main
// menu, and an arcade round on arena 3 started by a click on the building,
// after a click on its transparent corner did nothing. Checked by pixel
// probes; with TOVSHOLT_SCREENSHOT_DIR set each step is written there.

#include "tests/game/run/GameRunTest.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

namespace {

using namespace tvtest;

// The placeholder art's colours: the highlighted shop (its overlay over the
// building), arena 3 and the selector's blue and disabled arrows.
constexpr Rgb kShopLit = rgbUnder(resgen::kShop, resgen::kShopGlow, kHubOverlayOpacity);
constexpr Rgb kArenaThree = tvtest::rgb(resgen::kArenaThree);
constexpr Rgb kArrow = tvtest::rgb(resgen::kNormal);
constexpr Rgb kArrowDisabled = tvtest::rgb(resgen::kDisabled);
// The shop's front panel under its counter.
constexpr Probe kShop = mapPixel(-103, -18);
// The selector's board away from its caption on the shop;
// its down arrow on both.
constexpr Probe kBoardOnShop = mapPixel(-100 - 50, 122 - 12);
constexpr Probe kDownArrowOnArenaOne = mapPixel(-15, 68 - 14);
constexpr Probe kDownArrowOnShop = mapPixel(-100, 122 - 14);
// Arena 3's picture: a transparent corner of its rectangle and a point of
// its wall right of its middle, between its windows and clear of the
// animated prop on the building.
constexpr Probe kArenaThreeCorner = mapPixel(200 - 46, -38);
constexpr Probe kArenaThreeMiddle = mapPixel(225, -20);

class HubRunTest : public GameRunTest {
protected:
    HubRunTest()
        : GameRunTest("hub")
    {
    }
    bool onHub() const { return shows(kArenaOne, kArenaOneLit, 6) && shows(kBoardOnArenaOne, kSelectorBoard, 4); }
    // Every arena open.
    void beforeStart() override
    {
        editSave([](dzSettingsFile& save) {
            save.setInt("Arena_Two", 2);
            save.setInt("Arena_Three", 2);
        });
    }
};

TEST_F(HubRunTest, TheHubOpensOnArenaOneLeadsBackAndStartsAnArcadeRoundOnArenaThree)
{
    ASSERT_TRUE(reachMainMenu());
    ASSERT_TRUE(pressToChangeStage(XK_Return, "main menu: Return"));
    ASSERT_TRUE(game->waitFor([this] { return onHub(); }, 10.0));
    screenshot("hub_arena_one.png");

    // Onto the shop: its overlay, the selector over it with the shop's title, the arrows faded.
    ASSERT_TRUE(pressWhenReady(
        XK_Left, [this] { return shows(kShop, kShopLit, 6) && shows(kBoardOnShop, kSelectorBoard, 4); }, "hub: Left"));
    EXPECT_TRUE(game->waitFor([this] { return shows(kDownArrowOnShop, kSelectorBoard, 3); }, 5.0));
    screenshot("hub_shop.png");
    EXPECT_TRUE(pressWhenReady(
        XK_Right, [this] { return onHub() && shows(kDownArrowOnArenaOne, kArrow, 3); }, "hub: Right"));

    // Back zooms in on the gate and cross-fades to the main menu.
    ASSERT_TRUE(pressWhenReady(XK_Escape, [this] { return menuSelects(0); }, "hub: Escape"));
    ASSERT_TRUE(pressToChangeStage(XK_Return, "main menu again: Return"));
    ASSERT_TRUE(game->waitFor([this] { return onHub(); }, 10.0));

    // Arcade (the down arrow disabled at the last option), then a click on
    // arena 3's transparent corner does nothing.
    ASSERT_TRUE(
        pressWhenReady(XK_Down, [this] { return shows(kDownArrowOnArenaOne, kArrowDisabled, 3); }, "hub: Down"));
    game->click(kArenaThreeCorner.x, kArenaThreeCorner.y);
    pause(0.5);
    EXPECT_TRUE(onHub()) << "the highlight stays on arena 1";
    EXPECT_TRUE(shows(kArenaThreeMiddle, kArenaThree, 6));

    // A click on its drawn middle selects and presses it: arcade on arena 3.
    game->click(kArenaThreeMiddle.x, kArenaThreeMiddle.y);
    ASSERT_TRUE(
        game->waitFor([this] { return !shows(kArenaThreeMiddle, kArenaThree, 6) && !onHub(); }, 10.0));
    pause(2.0);
    screenshot("hub_arcade_round.png");
    const std::string log = game->log();
    EXPECT_FALSE(linesWith(log, "ARCADE_ARENA_THREE").empty()) << log;
}

} // namespace
