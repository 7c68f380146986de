/*
 * Exercises parseChallengesData, which fills the shared challengeSetupTable with one dzGameSetup
 * per challenge_<number> member. The arena name becomes an index, the sub-mode name a
 * kDzGameSubMode, and the mode is set to campaign. The file names, identifier, player count and
 * challenge number go into params. An entry with a bad name, arena or sub-mode is skipped with one
 * log line, and each parse replaces the whole table. Because the table is global, the fixture
 * clears it after every test so no test sees another's entries.
 */
#include "game/app/data/dzChallengeData.h"

#include "game/app/dzGameSetup.h"
#include "tests/game/app/data/DataTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

class ChallengeDataTest : public ::testing::Test {
protected:
    void TearDown() override { challengeSetupTable.clear(); }
};

TEST_F(ChallengeDataTest, EachChallengeBecomesACampaignSetup)
{
    ASSERT_TRUE(parseChallengesData(R"({"challenge_23": {
        "identifier": "THREE_BOMBS", "arena": "three", "gameSubMode": "challenge_bombs",
        "levelFileName": "TVL_level_8.dat", "progressionFileName": "TVL_progression_23.dat",
        "configFileName": "TVL_config_challenge_23.dat"}})"));
    ASSERT_EQ(challengeSetupTable.size(), 1u);
    const dzGameSetup& setup = challengeSetupTable.at("challenge_23");
    // Arena "three" maps to index 2; the names one, two and three give 0, 1 and 2 in the next
    // test.
    EXPECT_EQ(setup.arena, 2);
    EXPECT_EQ(setup.gameMode, kDzGameModeCampaign);
    EXPECT_EQ(setup.gameSubMode, kDzGameSubModeBombs);
    EXPECT_EQ(setup.params.at("identifier").asString(), "THREE_BOMBS");
    EXPECT_EQ(setup.params.at("arenaBalancingFilePath").asString(), "TVL_level_8.dat");
    EXPECT_EQ(setup.params.at("progressionBalancingFilePath").asString(), "TVL_progression_23.dat");
    EXPECT_EQ(setup.params.at("configFilePath").asString(), "TVL_config_challenge_23.dat");
    // The text gives no player count; the setup still carries 1.
    EXPECT_EQ(setup.params.at("numberOfPlayers").asInt(), 1);
    // challengeId is the number after "challenge_" in the member name, 23 here.
    EXPECT_EQ(setup.params.at("challengeId").asInt(), 23);
}

TEST_F(ChallengeDataTest, ArenasAndSubModesMapByExactName)
{
    struct Case {
        const char* arena;
        const char* subMode;
        int expectedArena;
        kDzGameSubMode expectedSubMode;
    };
    const Case cases[] = {
        { "one", "challenge_balloons", 0, kDzGameSubModeBalloons },
        { "two", "challenge_spotlight", 1, kDzGameSubModeSpotlight },
        { "three", "challenge_followup", 2, kDzGameSubModeFollowUp },
        { "one", "challenge_cauldrons", 0, kDzGameSubModeCauldrons },
        { "one", "challenge_barrels", 0, kDzGameSubModeBarrels },
    };
    for (const Case& c : cases) {
        // Every pass can reuse the name challenge_5 because each parse replaces the table, so at()
        // only sees the current case.
        const std::string text = std::string(R"({"challenge_5": {"arena": ")") + c.arena
            + R"(", "gameSubMode": ")" + c.subMode + R"("}})";
        ASSERT_TRUE(parseChallengesData(text.c_str())) << text;
        const dzGameSetup& setup = challengeSetupTable.at("challenge_5");
        EXPECT_EQ(setup.arena, c.expectedArena) << c.arena;
        EXPECT_EQ(setup.gameSubMode, c.expectedSubMode) << c.subMode;
    }
}

// Bad names, arenas and sub-modes are skipped, never stored as -1 or 9.
TEST_F(ChallengeDataTest, ChallengesThatNameNothingKnownAreSkipped)
{
    tvtest::LogCapture log;
    ASSERT_TRUE(parseChallengesData(R"({
        "challenge_1": {"arena": "one", "gameSubMode": "challenge_bombs"},
        "challenge_2": {"arena": "Two", "gameSubMode": "challenge_bombs"},
        "challenge_3": {"arena": "two", "gameSubMode": "challenge_lasers"},
        "challenge": {"arena": "two", "gameSubMode": "challenge_bombs"},
        "challenge_x": {"arena": "two", "gameSubMode": "challenge_bombs"},
        "challenge_4_5": {"arena": "two", "gameSubMode": "challenge_bombs"},
        "trial_6": {"arena": "two", "gameSubMode": "challenge_bombs"},
        "challenge_99999": {"arena": "two", "gameSubMode": "challenge_bombs"}
    })",
        "TVL_challenges.dat"));
    // Only challenge_1 survives: "Two" fails on case, challenge_lasers is not a known sub-mode,
    // and the other member names are all rejected, challenge_99999 included.
    ASSERT_EQ(challengeSetupTable.size(), 1u);
    EXPECT_EQ(challengeSetupTable.count("challenge_1"), 1u);
    // There are seven log lines, one per skipped entry, and each names the source file passed as
    // the second argument.
    EXPECT_EQ(log.lines.size(), 7u);
    EXPECT_THAT(
        log.text(), testing::HasSubstr("'TVL_challenges.dat': challenge 'challenge_2' skipped (arena 'Two'"));
    EXPECT_THAT(log.text(), testing::HasSubstr("sub-mode 'challenge_lasers'"));
}

TEST_F(ChallengeDataTest, ASecondTextReplacesTheWholeTable)
{
    ASSERT_TRUE(parseChallengesData(R"({"challenge_1": {"arena": "one", "gameSubMode": "challenge_bombs"},
                                        "challenge_2": {"arena": "one", "gameSubMode": "challenge_bombs"}})"));
    // The second parse does not add to challenge_1 and challenge_2; it leaves only challenge_12.
    ASSERT_TRUE(
        parseChallengesData(R"({"challenge_12": {"arena": "two", "gameSubMode": "challenge_barrels"}})"));
    ASSERT_EQ(challengeSetupTable.size(), 1u);
    EXPECT_EQ(challengeSetupTable.at("challenge_12").params.at("challengeId").asInt(), 12);
}

} // namespace
