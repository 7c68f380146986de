// The real game from its start to the main menu and out through exit, driven
// by keys on a display of its own and checked by pixel probes and its sound
// log. With TOVSHOLT_SCREENSHOT_DIR set the title and the main menu are also
// written there as PNG files.

#include "tests/support/GameRun.h"
#include "tests/support/TempDir.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Rgb = tvtest::GameRun::Rgb;

// The placeholder art's colours: the title movie's banner, the splash's
// backdrop, a selected and a resting big button.
constexpr Rgb kTitleBanner { 196, 48, 64 };
constexpr Rgb kSplashField { 28, 36, 64 };
constexpr Rgb kSelected { 240, 200, 40 };
constexpr Rgb kResting { 70, 110, 200 };

// Window points (1138 x 640, origin bottom left) as pixels of the 960 x 640
// window, which shows the middle 960 points.
struct Probe {
    int x;
    int y;
};
constexpr Probe pixelOf(int x, int y)
{
    return { x - 89, 640 - y };
}
constexpr Probe kBanner = pixelOf(300, 472);
constexpr Probe kButtons[] = { pixelOf(245, 86), pixelOf(463, 86), pixelOf(679, 86), pixelOf(897, 86) };

// The log lines containing the text, in order.
std::vector<std::string> linesWith(const std::string& log, const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < log.size()) {
        std::size_t end = log.find('\n', start);
        end = end == std::string::npos ? log.size() : end;
        const std::string line = log.substr(start, end - start);
        if (line.find(text) != std::string::npos) {
            lines.push_back(line);
        }
        start = end + 1;
    }
    return lines;
}

class BootRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        data.write("defaults.sav", R"({"fullscreenOn":false})");
        game = std::make_unique<tvtest::GameRun>(TOVSHOLT_GAME, TOVSHOLT_BUILD_DIR, data.str(), out.str() + "game.log");
        ASSERT_TRUE(game->started());
        ASSERT_TRUE(game->waitForWindow("Tovsholt", 60.0));
    }
    void TearDown() override
    {
        if (HasFailure()) {
            screenshot("boot_failure.png");
            std::printf("--- game log ---\n%s\n", game->log().c_str());
        }
    }

    bool shows(const Probe& probe, const Rgb& colour, int radius = 8) const
    {
        return game->showsAround(probe.x, probe.y, colour, radius);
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
    void screenshot(const char* name) const
    {
        if (const char* folder = std::getenv("TOVSHOLT_SCREENSHOT_DIR")) {
            EXPECT_TRUE(game->screenshot(std::string(folder) + "/" + name));
        }
    }
    static void pause(double seconds)
    {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }

    tvtest::TempDir data;
    tvtest::TempDir out;
    std::unique_ptr<tvtest::GameRun> game;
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
