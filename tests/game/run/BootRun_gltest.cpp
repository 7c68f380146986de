// The real game from its start to the main menu and out through exit, driven
// by keys on a display of its own and checked by pixel probes and its sound
// log. With TOVSHOLT_SCREENSHOT_DIR set the title and the main menu are also
// written there as PNG files.

#include "tests/game/run/GameRunTest.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace tvtest;

class BootRunTest : public GameRunTest {
protected:
    BootRunTest()
        : GameRunTest("boot")
    {
    }
};

TEST_F(BootRunTest, BootsThroughTheSplashToTheTitleThenTheMainMenuAndExitsWithZero)
{
    // The splash plays once the banks are in, and the title follows it.
    ASSERT_TRUE(game->waitFor([this] { return shows({ 20, 20 }, kSplashField); }, 120.0));
    ASSERT_TRUE(game->waitFor([this] { return shows(kBanner, kTitleBanner); }, 60.0));
    screenshot("boot_title.png");
    std::string log = game->log();
    const std::vector<std::string> banks = linesWith(log, "audio: bank '");
    const char* order[] = { "Master Bank.bank", "Master Bank.strings.bank", "Other.bank", "Traps.bank",
        "Character.bank", "Music.bank", "Audience.bank", "Menu.bank", "Cards.bank", "interface.bank",
        "MiniGames.bank", "Cutscenes.bank" };
    ASSERT_EQ(banks.size(), 12u);
    for (std::size_t i = 0; i < banks.size(); ++i) {
        EXPECT_NE(banks[i].find(std::string("media/") + order[i] + "' requested"), std::string::npos) << banks[i];
    }
    EXPECT_EQ(linesWith(log, "failed to load").size(), 0u);
    EXPECT_LT(log.find("loop 'event:/Interface/splashScreens' started"), log.find("loop 'event:/Interface/menu' started"));

    // A press alone does nothing; its release leaves.
    ASSERT_TRUE(game->waitFor([this] { return takesInput(); }, 60.0));
    game->key(XK_Return, true);
    pause(1.0);
    EXPECT_TRUE(shows(kBanner, kTitleBanner));
    game->key(XK_Return, false);
    ASSERT_TRUE(game->waitFor([this] { return menuSelects(0); }, 60.0));
    screenshot("boot_main_menu.png");

    // Left on play and right on exit stay where they are.
    ASSERT_TRUE(pressTaken(XK_Left, "main menu: Left on play"));
    pause(0.3);
    EXPECT_TRUE(menuSelects(0));
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(pressWhenReady(XK_Right, [this, i] { return menuSelects(i); }, "main menu: Right"));
    }
    ASSERT_TRUE(pressTaken(XK_Right, "main menu: Right on exit"));
    pause(0.3);
    EXPECT_TRUE(menuSelects(3));

    ASSERT_TRUE(pressTaken(XK_Return, "main menu: Return on exit"));
    EXPECT_EQ(game->waitForExit(30.0), std::optional<int>(0));
    log = game->log();
    EXPECT_EQ(linesWith(log, "loop 'event:/Interface/menu' started").size(), 1u) << "across title and menu";
    EXPECT_EQ(linesWith(log, "cannot").size() + linesWith(log, "missing").size(), 0u) << log;
}

} // namespace
