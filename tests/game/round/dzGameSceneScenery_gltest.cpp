// Each arena's scenery on screen behind a versus round with two players:
// pixel probes on the colour-coded skies, which show where no layer, prop or
// platform covers them, and the players' legs against the wall behind them.
// With TOVSHOLT_SCREENSHOT_DIR set each arena is also written there as a PNG
// file.
#include "game/arena/audience/dzAudience.h"
#include "game/arena/audience/dzAudienceStrip.h"
#include "game/arena/background/dzBackground.h"
#include "game/arena/pickups/dzPickup.h"
#include "game/arena/physics/gbxMovableObject.h"
#include "game/arena/player/gbxPlayer.h"
#include "game/round/dzGameScene.h"
#include "tests/engine/scenegraph/DrawingTestSupport.h"
#include "tests/game/round/SceneTestSupport.h"
#include "tests/support/Contrast.h"
#include "tests/support/Palette.h"
#include "tests/support/WindowPng.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

class SceneryOnScreenTest : public tvtest::SceneTest { };

// Day blue, evening orange, valley purple.
bool isDaySky(const tvtest::Rgba& pixel)
{
    return pixel[2] > pixel[0] + 40 && pixel[1] > pixel[0] + 20;
}
bool isDuskSky(const tvtest::Rgba& pixel)
{
    return pixel[0] > pixel[2] + 80 && pixel[0] > pixel[1] + 40;
}
bool isValleySky(const tvtest::Rgba& pixel)
{
    return pixel[2] > pixel[1] + 40 && pixel[0] > pixel[1] + 10;
}

} // namespace

TEST_F(SceneryOnScreenTest, EachArenaShowsItsOwnSkyBehindAFullCrowd)
{
    struct Case {
        int arena;
        const char* screenshot;
        // A point of the background (its own units) where only the sky shows.
        engine::Vec2 skyPoint;
        bool (*isSky)(const tvtest::Rgba&);
        int spectators;
    };
    const Case cases[] = {
        { 0, "arena_one.png", engine::Vec2(90.0f, 75.0f), isDaySky, 150 },
        { 1, "arena_two.png", engine::Vec2(90.0f, 40.0f), isDuskSky, 110 },
        { 2, "arena_three.png", engine::Vec2(90.0f, 40.0f), isValleySky, 60 },
    };
    for (const Case& arena : cases) {
        SCOPED_TRACE(arena.screenshot);
        dzGameScene* round = startRound(setupFor(arena.arena, kDzGameModeVersus), true);
        ASSERT_NE(round, nullptr);
        dzBackground* background = round->getBackground();
        ASSERT_NE(background, nullptr);
        background->setAudienceFill(1.0f);
        int spectators = 0;
        for (dzAudienceStrip* row : background->audience->strips) {
            spectators += row->placed;
        }
        EXPECT_EQ(spectators, arena.spectators);
        frames(30);
        if (const char* folder = std::getenv("TOVSHOLT_SCREENSHOT_DIR")) {
            EXPECT_TRUE(tvtest::saveWindowPng(std::string(folder) + "/" + arena.screenshot, 960, 640));
        }
        // The window shows the arena's 960 points, one pixel each.
        const engine::Vec2 point
            = round->arenaRoot->convertToNodeSpace(background->convertToWorldSpace(arena.skyPoint));
        const tvtest::Rgba seen = tvtest::pixelAt(static_cast<int>(point.x), static_cast<int>(point.y));
        EXPECT_TRUE(arena.isSky(seen)) << "at " << point.x << "," << point.y << ": " << int(seen[0]) << ","
                                       << int(seen[1]) << "," << int(seen[2]);
    }
}

// Both players stand on the upper left platform, clear of the poles and the
// crowd, once the see-through look of their entrance has passed. Each row of
// their legs on screen has the wall beside it on either side, at 3:1 or more.
TEST_F(SceneryOnScreenTest, BothPlayersLegsReadAgainstEachArenasWall)
{
    const char* screenshots[] = { "players_arena_one.png", "players_arena_two.png", "players_arena_three.png" };
    const float standingX[] = { 320.0f, 430.0f };
    for (int arena = 0; arena < 3; ++arena) {
        SCOPED_TRACE(screenshots[arena]);
        dzGameScene* round = startRound(setupFor(arena, kDzGameModeVersus), true);
        ASSERT_NE(round, nullptr);
        ASSERT_EQ(round->players.size(), 2u);
        // Past the players' entrance at their spawns.
        frames(60);
        for (int i = 0; i < 2; ++i) {
            runner->placePlayer(i, engine::Vec2(standingX[i], 560.0f));
        }
        ASSERT_TRUE(runner->runUntil(
            [&] {
                return std::all_of(round->players.begin(), round->players.end(),
                    [](gbxPlayer* player) { return player->body && player->body->onGround; });
            },
            120));
        frames(240);
        if (const char* folder = std::getenv("TOVSHOLT_SCREENSHOT_DIR")) {
            EXPECT_TRUE(tvtest::saveWindowPng(std::string(folder) + "/" + screenshots[arena], 960, 640));
        }
        for (gbxPlayer* player : round->players) {
            const tvtest::Rgba legs
                = tvtest::rgba(player->playerIndex == 0 ? resgen::kPlayerOneLegs : resgen::kPlayerTwoLegs);
            const engine::Vec2 at = round->arenaRoot->convertToNodeSpace(
                player->getParent()->convertToWorldSpace(player->getPosition()));
            int rows = 0;
            double weakest = 21.0;
            for (int y = static_cast<int>(at.y) - 40; y < static_cast<int>(at.y) + 10; ++y) {
                int left = -1;
                int right = -1;
                for (int x = static_cast<int>(at.x) - 30; x < static_cast<int>(at.x) + 30; ++x) {
                    if (tvtest::pixelAt(x, y) == legs) {
                        left = left < 0 ? x : left;
                        right = x;
                    }
                }
                if (left < 0) {
                    continue;
                }
                ++rows;
                for (int beside : { left - 1, right + 1 }) {
                    weakest = std::min(weakest, tvtest::contrastRatio(legs, tvtest::pixelAt(beside, y)));
                }
            }
            EXPECT_GE(rows, 6) << "player " << player->playerIndex << "'s legs on screen";
            EXPECT_GE(weakest, 3.0) << "player " << player->playerIndex << "'s legs against the wall";
        }
    }
}
