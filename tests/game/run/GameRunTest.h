#pragma once

// The fixture of the scripted runs: the real game on a display of its own
// with a fresh data folder (windowed; a fixture's constructor may put more
// files there and fill `environment`), its log printed and the screen
// written as "<name>_failure.png" into TOVSHOLT_SCREENSHOT_DIR when a test
// fails.

#include "game/app/settings/dzSettingsManager.h"
#include "platform/steam/Storefront.h"
#include "tests/support/GameRun.h"
#include "tests/support/Palette.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace tvtest {

using Rgb = GameRun::Rgb;

// The placeholder art's colours: the title movie's banner, the splash's
// backdrop, a selected and a resting big button.
constexpr Rgb kTitleBanner { 196, 48, 64 };
constexpr Rgb kSplashField { 28, 36, 64 };
constexpr Rgb kSelected = rgb(resgen::kSelected);
constexpr Rgb kResting = rgb(resgen::kNormal);
// The bright frame of a selected card box.
constexpr Rgb kHighlight = rgb(resgen::kHighlight);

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

// Map points (x, y) of the hub as window pixels: the map stands at the
// window's centre at scale 2.
constexpr Probe mapPixel(int x, int y)
{
    return { 480 + 2 * x, 320 - 2 * y };
}
// The hub's highlight overlays' opacity.
constexpr int kHubOverlayOpacity = 155;
// The hub's highlighted arena 1 (its overlay over the building's front wall) and the mode
// selector's board.
constexpr Rgb kArenaOneLit = rgbUnder(resgen::kArenaOne, resgen::kArenaOneGlow, kHubOverlayOpacity);
constexpr Rgb kSelectorBoard = rgb(resgen::kSelectorBoard);
// Arena 1's building and the selector's board on it, away from its caption.
constexpr Probe kArenaOne = mapPixel(4, -25);
constexpr Probe kBoardOnArenaOne = mapPixel(-15 - 50, 68 - 12);
constexpr Probe kMainMenuButtons[]
    = { pixelOf(245, 86), pixelOf(463, 86), pixelOf(679, 86), pixelOf(897, 86) };

// The log lines containing the text, in order.
inline std::vector<std::string> linesWith(const std::string& log, const std::string& text)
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

class GameRunTest : public ::testing::Test {
protected:
    explicit GameRunTest(const char* name)
        : _name(name)
    {
    }

    void SetUp() override
    {
        data.write("defaults.sav", R"({"fullscreenOn":false})");
        beforeStart();
        // The trace tells when a screen takes input; a fixture may list events to trace.
        const bool traced = std::any_of(environment.begin(), environment.end(),
            [](const auto& variable) { return variable.first == "TOVSHOLT_TRACE"; });
        if (!traced) {
            environment.emplace_back("TOVSHOLT_TRACE", "1");
        }
        game = std::make_unique<GameRun>(
            TOVSHOLT_GAME, TOVSHOLT_BUILD_DIR, data.str(), out.str() + "game.log", environment);
        ASSERT_TRUE(game->started());
        ASSERT_TRUE(game->waitForWindow("Tovsholt", 60.0));
    }
    void TearDown() override
    {
        if (HasFailure() && game) {
            screenshot((_name + "_failure.png").c_str());
            std::printf("--- game log ---\n%s\n", game->log().c_str());
        }
    }

    bool shows(const Probe& probe, const Rgb& colour, int radius = 8) const
    {
        return game->showsAround(probe.x, probe.y, colour, radius);
    }
    // The main menu's button in `selected` shows its selected look, the others rest.
    bool menuSelects(int selected) const
    {
        for (int column = 0; column < 4; ++column) {
            // The square lies inside the 56-pixel-high button, around its caption.
            if (!shows(kMainMenuButtons[column], column == selected ? kSelected : kResting, 20)) {
                return false;
            }
        }
        return true;
    }
    // Whether the stage takes input by the game's run trace: its last "input
    // on|off" line says on (see game/frontend/dzRunTrace.h).
    bool takesInput() const
    {
        const std::vector<std::string> lines = linesWith(game->log(), " input o");
        for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
            if (line->find("trace: frame ") != std::string::npos) {
                return line->ends_with(" input on");
            }
        }
        return false;
    }
    // Waits until the stage takes input (up to `readySeconds`), then presses
    // the key once and waits for the condition (`seconds` only guards a lost
    // answer). A press the game dropped fails the test: when the condition
    // has not come, the key is pressed once more, only to report whether a
    // second press was needed or the press got no answer at all.
    bool pressWhenReady(unsigned long key, const std::function<bool()>& condition, const std::string& what,
        double seconds = 10.0, double readySeconds = 60.0)
    {
        return whenReady(
            [this, key] { game->tapKey(key); }, [] { }, condition, what, seconds, readySeconds);
    }
    // The same with the key held: true with the key still held (the caller
    // lets it go); false, with a failure, with it let go.
    bool holdWhenReady(unsigned long key, const std::function<bool()>& condition, const std::string& what,
        double seconds = 10.0, double readySeconds = 60.0)
    {
        return whenReady([this, key] { game->key(key, true); }, [this, key] { game->key(key, false); }, condition,
            what, seconds, readySeconds);
    }
    // pressWhenReady for a screen that takes input without the trace saying
    // so (the dialogs): pressed once it shows (`shown`, up to 60 s).
    bool pressWhenShown(unsigned long key, const std::function<bool()>& shown, const std::function<bool()>& condition,
        const std::string& what, double seconds = 10.0)
    {
        return whenReady([this, key] { game->tapKey(key); }, [] { }, condition, what, seconds, 60.0, shown);
    }
    // The trace's lines of the kind ("trace: frame <n> <kind> ...") so far,
    // only those ending in `ending` when given.
    std::size_t traceLinesOf(const std::string& kind, const std::string& ending = {}) const
    {
        const std::string word = " " + kind + " ";
        std::size_t count = 0;
        for (const std::string& line : linesWith(game->log(), "trace: frame ")) {
            const std::size_t space = line.find(' ', line.find("trace: frame ") + 13);
            count += space != std::string::npos && line.compare(space, word.size(), word) == 0
                    && line.ends_with(ending)
                ? 1
                : 0;
        }
        return count;
    }
    // Each "scene" line shows a new stage: the running scene or the screens on it changed.
    std::size_t stageLines() const { return traceLinesOf("scene"); }
    // Whether the latest stage shows the screen, by the trace.
    bool stageShows(const std::string& screen) const
    {
        const std::vector<std::string> lines = linesWith(game->log(), " screens ");
        for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
            if (line->find("trace: frame ") != std::string::npos) {
                std::string screens = line->substr(line->find(" screens ") + 9);
                screens = screens.substr(0, screens.find(' '));
                return ("," + screens + ",").find("," + screen + ",") != std::string::npos;
            }
        }
        return false;
    }
    std::size_t controlPresses() const { return traceLinesOf("control", " pressed"); }
    // pressWhenReady for a key whose answer the run does not probe at once (a
    // move inside a screen, or a key that is to change nothing): answered once
    // the trace shows the game took it. A check after it fails when the
    // screen dropped it.
    bool pressTaken(unsigned long key, const std::string& what, double seconds = 10.0)
    {
        return pressUntilMore(key, [this] { return controlPresses(); }, what, seconds);
    }
    // pressWhenReady for a key that changes the stage: answered once the
    // trace shows a new stage.
    bool pressToChangeStage(unsigned long key, const std::string& what, double seconds = 10.0)
    {
        return pressUntilMore(key, [this] { return stageLines(); }, what, seconds);
    }
    // Through the splash and the title to the main menu, play selected, once
    // its fade has ended and it takes input.
    bool reachMainMenu()
    {
        if (!game->waitFor([this] { return shows(kBanner, kTitleBanner); }, 180.0)) {
            return false;
        }
        if (!pressWhenReady(0xff0d /* Return */, [this] { return menuSelects(0); }, "title: Return", 60.0)) {
            return false;
        }
        return game->waitFor([this] { return takesInput(); }, 60.0);
    }
    void screenshot(const char* name) const
    {
        if (const char* folder = std::getenv("TOVSHOLT_SCREENSHOT_DIR")) {
            EXPECT_TRUE(game->screenshot(std::string(folder) + "/" + name));
        }
    }
    static void pause(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

    // Runs before the game starts, so a test can prepare its data folder (editSave).
    virtual void beforeStart() { }
    // "save.sav" of the data folder as the game reads and writes it (new when
    // absent): the edit runs on it, then it is saved. Not while the game writes it.
    void editSave(const std::function<void(dzSettingsFile&)>& edit)
    {
        ASSERT_TRUE(steam::Storefront::init(data.str()));
        dzSettingsManager::resetInstance();
        dzSettingsManager::getInstance()->addFile("save.sav", nullptr, true);
        dzSettingsFile* save = dzSettingsManager::getInstance()->getFile("save.sav");
        ASSERT_NE(save, nullptr);
        edit(*save);
        save->save();
        dzSettingsManager::resetInstance();
        steam::Storefront::shutdown();
    }

    TempDir data;
    TempDir out;
    // Set for the game besides the data folder; a fixture fills it in its constructor.
    GameRun::Environment environment;
    std::unique_ptr<GameRun> game;

private:
    // pressWhenReady answered once the count has grown past its value at the press.
    bool pressUntilMore(unsigned long key, const std::function<std::size_t()>& count, const std::string& what,
        double seconds)
    {
        std::size_t before = 0;
        return whenReady(
            [&] {
                before = count();
                game->tapKey(key);
            },
            [] { }, [&] { return count() > before; }, what, seconds, 60.0);
    }
    bool whenReady(const std::function<void()>& press, const std::function<void()>& letGo,
        const std::function<bool()>& condition, const std::string& what, double seconds, double readySeconds,
        const std::function<bool()>& ready = {})
    {
        if (!game->waitFor(ready ? ready : [this] { return takesInput(); }, readySeconds)) {
            ADD_FAILURE() << what << (ready ? ": the screen did not show" : ": the screen did not take input")
                          << " within " << readySeconds << " s";
            return false;
        }
        press();
        if (game->waitFor(condition, seconds)) {
            return true;
        }
        letGo();
        press();
        const bool second = game->waitFor(condition, seconds);
        letGo();
        ADD_FAILURE() << what
                      << (second ? ": the game dropped the first press, made while it took input; a second press "
                                   "was needed"
                                 : ": no answer to a press made while the screen took input, nor to a second");
        return false;
    }

    std::string _name;
};

} // namespace tvtest
