/*
 * Tests how dzHubGameSetup maps an arena, mode, sub-mode and number to a game setup, and how
 * dzStartGame turns away pairs outside its tables. paramsOf turns each parameter into a string, so
 * a whole parameter map can be compared with one equality. The table shows that versus copies the
 * number into NumberOfButtons, while arcade and coop add no such parameter. For bad input, each
 * failed start logs one line and leaves the current setup's identifier unchanged.
 */
#include "game/frontend/dzStartGame.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// The parameters as strings, integers written as their decimal.
std::map<std::string, std::string> paramsOf(const dzGameSetup& setup)
{
    std::map<std::string, std::string> params;
    for (const auto& [key, value] : setup.params) {
        // asString writes integers as decimal, so a button count of 5 compares as "5".
        params[key] = value.asString();
    }
    return params;
}

TEST(dzStartGameTest, EachModeAndArenaGetsItsFilesAndPlayers)
{
    struct Case {
        int arena;
        kDzGameMode mode;
        kDzGameSubMode subMode;
        int number;
        std::map<std::string, std::string> params;
    };
    const Case cases[] = {
        { 1, kDzGameModeArcade, kDzGameSubModeUnknown, 0,
            { { "identifier", "ARCADE_ARENA_TWO" }, { "arenaBalancingFilePath", "TVL_level_24.dat" },
                { "progressionBalancingFilePath", "TVL_progression_71.dat" },
                { "configFilePath", "TVL_config_coin_7.dat" }, { "numberOfPlayers", "1" } } },
        { 0, kDzGameModeArcade, kDzGameSubModeUnknown, 0,
            { { "identifier", "ARCADE_ARENA_ONE" }, { "arenaBalancingFilePath", "TVL_level_1.dat" },
                { "progressionBalancingFilePath", "TVL_progression_69.dat" },
                { "configFilePath", "TVL_config_coin_6.dat" }, { "numberOfPlayers", "1" } } },
        { 2, kDzGameModeArcade, kDzGameSubModeUnknown, 0,
            { { "identifier", "ARCADE_ARENA_THREE" }, { "arenaBalancingFilePath", "TVL_level_8.dat" },
                { "progressionBalancingFilePath", "TVL_progression_72.dat" },
                { "configFilePath", "TVL_config_coin_8.dat" }, { "numberOfPlayers", "1" } } },
        { 2, kDzGameModeVersus, kDzGameSubModeVersusButtons, 5,
            { { "identifier", "VERSUS_ARENA_THREE" }, { "arenaBalancingFilePath", "TVL_level_8.dat" },
                { "progressionBalancingFilePath", "TVL_progression_68.dat" },
                { "configFilePath", "TVL_config_versus_buttons_3.dat" }, { "numberOfPlayers", "2" },
                { "NumberOfButtons", "5" } } },
        { 0, kDzGameModeVersus, kDzGameSubModeVersusButtons, 3,
            { { "identifier", "VERSUS_ARENA_ONE" }, { "arenaBalancingFilePath", "TVL_level_1.dat" },
                { "progressionBalancingFilePath", "TVL_progression_68.dat" },
                { "configFilePath", "TVL_config_versus_buttons_3.dat" }, { "numberOfPlayers", "2" },
                { "NumberOfButtons", "3" } } },
        { 1, kDzGameModeCoop, kDzGameSubModeCoop, 4,
            { { "identifier", "COOP_ARENA_TWO" }, { "arenaBalancingFilePath", "TVL_level_24.dat" },
                { "progressionBalancingFilePath", "TVL_progression_59.dat" },
                { "configFilePath", "TVL_config_coop_buttons_2.dat" }, { "numberOfPlayers", "2" } } },
    };
    for (const Case& c : cases) {
        // Every listed pair must give a setup whose arena, mode and sub-mode match what was passed
        // in.
        const std::optional<dzGameSetup> setup = dzHubGameSetup(c.arena, c.mode, c.subMode, c.number);
        ASSERT_TRUE(setup.has_value()) << c.arena << " " << c.mode;
        EXPECT_EQ(setup->arena, c.arena);
        EXPECT_EQ(setup->gameMode, c.mode);
        EXPECT_EQ(setup->gameSubMode, c.subMode);
        EXPECT_EQ(paramsOf(*setup), c.params) << c.arena << " " << c.mode;
    }
}

TEST(dzStartGameTest, ArenasAndModesOutsideTheTablesStartNothing)
{
    struct Case {
        int arena;
        int mode;
    };
    // Arenas -1, 3 and 7 and modes -1 and 4 lie outside the tables.
    const Case cases[] = { { -1, 0 }, { 3, 0 }, { 0, -1 }, { 0, 4 }, { 7, 2 } };
    currentGameSetup = dzGameSetup();
    // A marker that a failed start must leave in place.
    currentGameSetup.params["identifier"] = engine::Value("KEPT");
    for (const Case& c : cases) {
        tvtest::LogCapture log;
        // Each rejection logs "startGame: no round" exactly once, and the setup function returns
        // nothing for the same input.
        EXPECT_FALSE(dzStartGame(c.arena, static_cast<kDzGameMode>(c.mode), kDzGameSubModeUnknown, 0));
        EXPECT_EQ(log.count("startGame: no round"), 1) << c.arena << " " << c.mode;
        EXPECT_FALSE(dzHubGameSetup(c.arena, static_cast<kDzGameMode>(c.mode), kDzGameSubModeUnknown, 0));
    }
    EXPECT_FALSE(dzHubGameSetup(0, kDzGameModeCampaign, kDzGameSubModeUnknown, 2)) << "the challenge table's";
    EXPECT_EQ(currentGameSetup.params.at("identifier").asString(), "KEPT");
}

} // namespace
