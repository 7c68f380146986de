/*
 * dzGameSetup::set records arena, mode, submode and five parameters, among them an identifier, a
 * player count derived from the mode, and three file names. makeCurrent copies the record into the
 * global currentGameSetup, which the static getters read.
 */
#include "game/app/dzGameSetup.h"

#include <gtest/gtest.h>

namespace {

// currentGameSetup is global, so it is reset on both sides of each test to keep tests independent.
class GameSetupTest : public ::testing::Test {
protected:
    void SetUp() override { currentGameSetup = dzGameSetup(); }
    void TearDown() override { currentGameSetup = dzGameSetup(); }
};

TEST_F(GameSetupTest, SetStoresFilesAndPlayerCountByMode)
{
    struct Case {
        kDzGameMode mode;
        kDzGameSubMode subMode;
        int players;
    };
    // The player count follows the mode alone: 1 for arcade and campaign, 2 for versus and coop,
    // even when campaign uses a versus submode.
    const Case cases[] = {
        { kDzGameModeArcade, kDzGameSubModeBalloons, 1 },
        { kDzGameModeCampaign, kDzGameSubModeVersusButtons, 1 },
        { kDzGameModeVersus, kDzGameSubModeVersusBombs, 2 },
        { kDzGameModeCoop, kDzGameSubModeBalloons, 2 },
    };
    for (const Case& c : cases) {
        dzGameSetup setup;
        setup.set(2, c.mode, c.subMode, "ARCADE_ARENA_THREE", "TVL_level_8.dat", "TVL_progression_72.dat",
            "TVL_config_coin_8.dat");
        EXPECT_EQ(setup.arena, 2);
        EXPECT_EQ(setup.gameMode, c.mode);
        EXPECT_EQ(setup.gameSubMode, c.subMode);
        EXPECT_EQ(setup.params.at("identifier").asString(), "ARCADE_ARENA_THREE");
        EXPECT_EQ(setup.params.at("numberOfPlayers").asInt(), c.players) << "mode " << c.mode;

        setup.makeCurrent();
        EXPECT_EQ(dzGameSetup::getArenaBalancingFilePath(), "TVL_level_8.dat");
        EXPECT_EQ(dzGameSetup::getProgressionBalancingFilePath(), "TVL_progression_72.dat");
        EXPECT_EQ(dzGameSetup::getConfigFilePath(), "TVL_config_coin_8.dat");
        EXPECT_EQ(dzGameSetup::getNumberOfPlayers(), c.players);
    }
}

TEST_F(GameSetupTest, SetKeepsOtherParameters)
{
    dzGameSetup setup;
    setup.params["NumberOfButtons"] = engine::Value(5);
    setup.params["challengeId"] = engine::Value(23);
    setup.set(0, kDzGameModeVersus, kDzGameSubModeVersusButtons, "VERSUS", "a.dat", "b.dat", "c.dat");
    EXPECT_EQ(setup.params.at("NumberOfButtons").asInt(), 5);
    EXPECT_EQ(setup.params.at("challengeId").asInt(), 23);
    // 2 existing parameters plus the 5 that set writes give 7.
    EXPECT_EQ(setup.params.size(), 7u);
}

TEST_F(GameSetupTest, MakeCurrentReplacesTheWholeParameterMap)
{
    dzGameSetup versus;
    versus.set(1, kDzGameModeVersus, kDzGameSubModeVersusButtons, "VERSUS", "a.dat", "b.dat", "c.dat");
    versus.params["NumberOfButtons"] = engine::Value(3);
    versus.makeCurrent();
    EXPECT_EQ(currentGameSetup.params.count("NumberOfButtons"), 1u);

    dzGameSetup arcade;
    arcade.set(0, kDzGameModeArcade, kDzGameSubModeBalloons, "ARCADE", "d.dat", "e.dat", "f.dat");
    arcade.makeCurrent();
    EXPECT_EQ(currentGameSetup.arena, 0);
    EXPECT_EQ(currentGameSetup.gameMode, kDzGameModeArcade);
    // makeCurrent assigns the whole map, so the button count from the versus setup does not
    // survive.
    EXPECT_EQ(currentGameSetup.params.count("NumberOfButtons"), 0u);
    EXPECT_EQ(dzGameSetup::getNumberOfPlayers(), 1);

    // Making the global current from itself keeps its 5 parameters and its files.
    currentGameSetup.makeCurrent();
    EXPECT_EQ(currentGameSetup.params.size(), 5u);
    EXPECT_EQ(dzGameSetup::getConfigFilePath(), "f.dat");
}

TEST_F(GameSetupTest, ReadersOfAnEmptyRecordGiveEmptyValuesWithoutInserting)
{
    EXPECT_EQ(dzGameSetup::getArenaBalancingFilePath(), "");
    EXPECT_EQ(dzGameSetup::getNumberOfPlayers(), 0);
    // The getters use a lookup that does not insert, so reading an empty record leaves params
    // empty.
    EXPECT_TRUE(currentGameSetup.params.empty());
}

} // namespace
