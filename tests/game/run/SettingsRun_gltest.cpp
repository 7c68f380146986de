// The real game's settings page from the main menu, driven by keys on a
// display of its own: the language steps from English to Russian with the
// selector's arrows disabled at the ends, checked by pixel probes, stored in
// "defaults.sav", and the page leads back to the main menu. With
// TOVSHOLT_SCREENSHOT_DIR set the page is written there in both languages.

#include "tests/game/run/GameRunTest.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace {

using namespace tvtest;

// The placeholder art's colours: the page's background and a disabled arrow while selected.
constexpr Rgb kPage = tvtest::rgb(resgen::kBoard);
constexpr Rgb kDisabledSelected = tvtest::rgb(resgen::kDisabledSelected);

constexpr Probe kSettingsButton = pixelOf(463, 86);
constexpr Probe kPageCorner { 12, 12 };
// The language selector's arrows, 42 units either side of its centre (58, -48),
// 24 pixels square: the state's colour shows beside the arrowhead's tip,
// inside the rim (above left of the left arrow's centre, above right of the
// right one's).
constexpr Probe kLeftArrow = pixelOf(601 - 6, 224 + 6);
constexpr Probe kRightArrow = pixelOf(769 + 5, 224 + 6);

class SettingsRunTest : public GameRunTest {
protected:
    SettingsRunTest()
        : GameRunTest("settings")
    {
    }

    bool arrowsShow(const Rgb& left, const Rgb& right) const
    {
        return shows(kLeftArrow, left, 2) && shows(kRightArrow, right, 2);
    }
    std::string storedDefaults() const
    {
        std::ifstream in(data.path() / "defaults.sav");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

TEST_F(SettingsRunTest, LanguageStepsFromEnglishToRussianWithTheArrowsDisabledAtTheEnds)
{
    ASSERT_TRUE(reachMainMenu());
    ASSERT_TRUE(pressWhenReady(XK_Right, [this] { return shows(kSettingsButton, kSelected, 20); }, "main menu: Right"));
    ASSERT_TRUE(pressWhenReady(XK_Return, [this] { return shows(kPageCorner, kPage, 6); }, "main menu: Return"));

    // Music is current; three downs reach the selector, whose arrows light up.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(pressTaken(XK_Down, "settings: Down " + std::to_string(i + 1)));
    }
    EXPECT_TRUE(game->waitFor([this] { return arrowsShow(kDisabledSelected, kSelected); }, 5.0));
    screenshot("settings_english.png");

    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(pressTaken(XK_Right, "settings: Right " + std::to_string(i + 1)));
    }
    EXPECT_TRUE(game->waitFor([this] { return arrowsShow(kSelected, kDisabledSelected); }, 5.0));
    screenshot("settings_russian.png");
    EXPECT_NE(storedDefaults().find("\"language\":\"ru\""), std::string::npos) << storedDefaults();
    EXPECT_NE(storedDefaults().find("\"fullscreenOn\":false"), std::string::npos) << storedDefaults();

    // Back slides the main menu in; its exit ends the game.
    ASSERT_TRUE(pressWhenReady(XK_Escape, [this] { return menuSelects(0); }, "settings: Escape"));
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(pressWhenReady(XK_Right, [this, i] { return menuSelects(i); }, "main menu again: Right"));
    }
    ASSERT_TRUE(pressTaken(XK_Return, "main menu: Return on exit"));
    EXPECT_EQ(game->waitForExit(30.0), std::optional<int>(0));
    EXPECT_TRUE(tvtest::linesWith(game->log(), "cannot").empty()) << game->log();
}

} // namespace
