#pragma once

#include "tests/support/GameRun.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace tvtest {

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

// The placeholder art's colours: the title movie's banner and a selected big
// button or arrow; where the banner shows on the title.
inline constexpr GameRun::Rgb kTitleBanner { 196, 48, 64 };
inline constexpr GameRun::Rgb kSelected { 240, 200, 40 };
inline constexpr Probe kBanner = pixelOf(300, 472);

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

// The real game started in a window (its "defaults.sav" asks for no full
// screen) with a data folder of its own; a failing run writes `failureShot`
// and prints the game's log.
class RunTest : public ::testing::Test {
protected:
    explicit RunTest(const char* failureShot)
        : _failureShot(failureShot)
    {
    }
    void SetUp() override
    {
        data.write("defaults.sav", R"({"fullscreenOn":false})");
        game = std::make_unique<GameRun>(
            TOVSHOLT_GAME, TOVSHOLT_BUILD_DIR, data.str(), out.str() + "game.log");
        ASSERT_TRUE(game->started());
        ASSERT_TRUE(game->waitForWindow("Tovsholt", 60.0));
    }
    void TearDown() override
    {
        if (HasFailure()) {
            screenshot(_failureShot);
            std::printf("--- game log ---\n%s\n", game->log().c_str());
        }
    }

    bool shows(const Probe& probe, const GameRun::Rgb& colour, int radius = 8) const
    {
        return game->showsAround(probe.x, probe.y, colour, radius);
    }
    // Writes the window into TOVSHOLT_SCREENSHOT_DIR when that is set.
    void screenshot(const char* name) const
    {
        if (const char* folder = std::getenv("TOVSHOLT_SCREENSHOT_DIR")) {
            EXPECT_TRUE(game->screenshot(std::string(folder) + "/" + name));
        }
    }
    static void pause(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

    TempDir data;
    TempDir out;
    std::unique_ptr<GameRun> game;

private:
    const char* _failureShot;
};

} // namespace tvtest
