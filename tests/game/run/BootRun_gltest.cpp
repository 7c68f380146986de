// The real game from its start to the main menu and out through exit, driven
// by keys on a display of its own and checked by pixel probes and its sound
// log. With TOVSHOLT_SCREENSHOT_DIR set the title and the main menu are also
// written there as PNG files.

#include "tests/game/run/RunTest.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Rgb = tvtest::GameRun::Rgb;
using tvtest::linesWith;
using tvtest::pixelOf;
using tvtest::kBanner;
using tvtest::kSelected;
using tvtest::kTitleBanner;
using tvtest::Probe;

// The placeholder art's colours: the splash's backdrop and a resting big button.
constexpr Rgb kSplashField { 28, 36, 64 };
constexpr Rgb kResting { 70, 110, 200 };

constexpr Probe kButtons[] = { pixelOf(245, 86), pixelOf(463, 86), pixelOf(679, 86), pixelOf(897, 86) };

class BootRunTest : public tvtest::RunTest {
protected:
    BootRunTest()
        : RunTest("boot_failure.png")
    {
    }

    // The button in `selected` shows its selected look, the others rest.
    bool menuSelects(int selected) const
    {
        for (int column = 0; column < 4; ++column) {
            // The square lies inside the 56-pixel-high button, around its caption.
            if (!shows(kButtons[column], column == selected ? kSelected : kResting, 20)) {
                return false;
            }
        }
        return true;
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
    game->key(XK_Return, true);
    pause(1.0);
    EXPECT_TRUE(shows(kBanner, kTitleBanner));
    game->key(XK_Return, false);
    ASSERT_TRUE(game->waitFor([this] { return menuSelects(0); }, 60.0));
    screenshot("boot_main_menu.png");

    // Left on play and right on exit stay where they are.
    game->tapKey(XK_Left);
    pause(0.3);
    EXPECT_TRUE(menuSelects(0));
    for (int i = 0; i < 4; ++i) {
        game->tapKey(XK_Right);
    }
    EXPECT_TRUE(game->waitFor([this] { return menuSelects(3); }, 5.0));
    game->tapKey(XK_Right);
    pause(0.3);
    EXPECT_TRUE(menuSelects(3));

    game->tapKey(XK_Return);
    EXPECT_EQ(game->waitForExit(30.0), std::optional<int>(0));
    log = game->log();
    EXPECT_EQ(linesWith(log, "loop 'event:/Interface/menu' started").size(), 1u) << "across title and menu";
    EXPECT_EQ(linesWith(log, "cannot").size() + linesWith(log, "missing").size(), 0u) << log;
}

} // namespace
