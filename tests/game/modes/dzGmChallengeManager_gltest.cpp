/*
 * Checks the campaign challenge manager against a real save file. A finish is expected to record
 * the delegate call, the sound, achievements, the completed challenge, the next arena's state and
 * shop card states, and the tests read the file back from disk to see what was written. The
 * fixture replaces the arena services' sound and achievement hooks with recorders and rebuilds an
 * empty save before each case. Its teardown resets every global it touched, from the game setup to
 * the stats, so cases do not leak into each other. play() fills the global game setup that the
 * tests set before calling finish().
 */
#include "game/modes/dzGmChallengeManager.h"

#include "engine/foundation/io/FileUtils.h"
#include "game/app/cards/dzCardCatalogue.h"
#include "game/app/data/dzChallengeData.h"
#include "game/app/dzGameSetup.h"
#include "game/app/settings/dzSettingsFile_Steam.h"
#include "game/app/stats/dzStats.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/physics/gbxGrid.h"
#include "game/arena/physics/gbxWorld.h"
#include "game/modes/dzGameModeManagerDelegate.h"
#include "tests/game/app/data/DataTestSupport.h"
#include "tests/game/app/settings/SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

// A manager the tests build directly; several tests make a fresh one so an earlier finish on
// another manager does not matter.
class TestChallenge : public dzGmChallengeManager {
public:
    TestChallenge() = default;
};

struct FinishRecorder : dzGameModeManagerDelegate {
    // Keeps the won flag of each finish in call order, so a test can see both how many finishes
    // were reported and which way; pickups are ignored.
    void gameModeDidFinish(dzGmBaseManager*, bool won) override { finishes.push_back(won); }
    void gameModeDidCollectPickup(dzGmBaseManager*, dzPickup*) override { }
    std::vector<bool> finishes;
};

// A challenge of the campaign over a secure "save.sav" in a fresh storefront,
// with the sounds and achievements recorded.
class ChallengeProgressTest : public tvtest::StorefrontTest {
protected:
    void SetUp() override
    {
        tvtest::StorefrontTest::SetUp();
        dzArenaServices::reset();
        // Each event path is appended in order, so a test compares the whole list and a second
        // sound would show up.
        dzArenaServices::get().playEvent = [this](const std::string& path) {
            sounds.push_back(path);
            return -1;
        };
        dzArenaServices::get().unlockAchievement = [this](int index) { achievements.push_back(index); };
        freshSave();
        grid.init(32, 32, 960, 640, 0, 0);
        world.grid = &grid;
        manager.delegate = &recorder;
    }

    void TearDown() override
    {
        // play() writes the global game setup, so it is put back to a default one for the next
        // test.
        currentGameSetup = dzGameSetup();
        dzArenaServices::reset();
        dzSettingsManager::resetInstance();
        // Reloaded after the settings are reset, so card states set by this test do not carry over
        // into the next.
        dzCardCatalogue::getInstance()->loadStates();
        dzStats::resetInstance(false);
        tvtest::StorefrontTest::TearDown();
    }

    // An empty "save.sav" (the copy too) with the catalogue read from it.
    void freshSave()
    {
        dzSettingsManager::resetInstance();
        // Both the save and its backup are removed, so neither a previous test's file nor its copy
        // can be read back into the new save.
        std::filesystem::remove(stored("save.sav"));
        std::filesystem::remove(stored("save.sav.bak"));
        save = add("save.sav", true);
        ASSERT_NE(save, nullptr);
        dzStats::resetInstance(false);
        // The catalogue reads its card states from the new empty save, so every card starts from
        // its default state.
        dzCardCatalogue::getInstance()->loadStates();
    }

    // What "save.sav" holds on disk.
    Json::Value onDisk()
    {
        // A separate settings file loaded from disk, so anything finish() left only in memory is
        // not seen here.
        dzSettingsFile_Steam copy;
        copy.load("save.sav", nullptr, true);
        return copy.getRoot();
    }

    static void play(int arena, int challengeNum)
    {
        currentGameSetup.arena = arena;
        currentGameSetup.params["challengeNum"] = engine::Value(challengeNum);
    }

    // Collects names rather than counting, so a test can compare the exact set of cards an arena
    // opened.
    static std::set<std::string> cardsOfArena(int arena, int state)
    {
        std::set<std::string> names;
        for (const dzCardCatalogueEntry* entry : dzCardCatalogue::getInstance()->getAllEntries()) {
            if (entry->arena == arena && entry->state == state) {
                names.insert(entry->name);
            }
        }
        return names;
    }

    dzSettingsFile* save = nullptr;
    gbxGrid grid;
    gbxWorld world;
    std::vector<gbxPlayer*> players;
    TestChallenge manager;
    FinishRecorder recorder;
    std::vector<std::string> sounds;
    std::vector<int> achievements;
};

TEST_F(ChallengeProgressTest, AWinIsRecordedAndSavedWithTheNextArenaItsCardsAndTheAchievements)
{
    const std::set<std::string> arenaTwoCards
        = { "barrels", "invisible", "vertical_loop", "wings", "cyclops" };
    const std::set<std::string> arenaThreeCards = { "shockwave", "invincible", "shield" };
    struct Case {
        int arena;
        int challengeNum;
        // The stored state of the next arena before the win (-1: none stored).
        int nextStateBefore;
        std::vector<int> achievements;
        int nextStateAfter;
    };
    // Read a row as arena, challenge, stored next-arena state, expected achievements, expected
    // next-arena state. For example { 0, 10, 2, { 6 }, 2 }: winning challenge 10 of arena 0 while
    // arena 1 is stored as 2 leaves it at 2 rather than lowering it to 1. Rows with -1 last expect
    // no key for the next arena at all.
    const Case cases[] = {
        { 0, 10, 0, { 6 }, 1 },
        { 0, 10, 2, { 6 }, 2 },
        { 1, 10, -1, { 6, 7 }, 1 },
        { 2, 10, -1, { 8 }, -1 },
        { 0, 5, -1, { 22 }, -1 },
        { 0, 8, -1, { 21 }, -1 },
        { 1, 3, -1, { 3 }, -1 },
        { 2, 8, -1, { 23 }, -1 },
        { 1, 4, -1, {}, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("arena " + std::to_string(c.arena) + ", challenge " + std::to_string(c.challengeNum));
        // Each case starts from an empty save, so one case's completed challenges and arena states
        // cannot satisfy the next.
        freshSave();
        // For arena 2 this is the name of an arena 3, whose key must then stay absent.
        const std::string next = dzGmChallengeManager::arenaName(c.arena + 1);
        if (c.nextStateBefore >= 0) {
            save->setInt(next, c.nextStateBefore, true);
        }
        TestChallenge challenge;
        challenge.delegate = &recorder;
        recorder.finishes.clear();
        sounds.clear();
        achievements.clear();
        play(c.arena, c.challengeNum);

        challenge.finish(true);

        // The completed-challenge number used in the key, e.g. arena 1, challenge 3 gives 13.
        const int n = c.arena * 10 + c.challengeNum;
        EXPECT_EQ(recorder.finishes, std::vector<bool> { true });
        EXPECT_EQ(sounds, std::vector<std::string> { "event:/Campaign/campaignWon" });
        EXPECT_EQ(achievements, c.achievements);
        EXPECT_TRUE(dzGmChallengeManager::isChallengeCompleted(n));
        const Json::Value stored = onDisk();
        EXPECT_TRUE(stored["challenge_completed_" + std::to_string(n)].asBool());
        // The key must be written exactly when a state is expected, so a stray write for the third
        // arena fails here.
        EXPECT_EQ(stored.isMember(next), c.nextStateAfter >= 0);
        if (c.nextStateAfter >= 0) {
            EXPECT_EQ(stored[next].asInt(), c.nextStateAfter);
            EXPECT_EQ(dzGmChallengeManager::getArenaState(c.arena + 1), c.nextStateAfter);
        }
        // Only the tenth challenge of the first two arenas opens the next arena's shop cards.
        const bool opensArenaTwo = c.arena == 0 && c.challengeNum == 10;
        const bool opensArenaThree = c.arena == 1 && c.challengeNum == 10;
        // Checked in every case, so a challenge other than the tenth that opened cards would fail
        // too.
        EXPECT_EQ(cardsOfArena(1, dzCardCatalogueEntry::Available).size(),
            opensArenaTwo ? arenaTwoCards.size() : 0u);
        EXPECT_EQ(cardsOfArena(2, dzCardCatalogueEntry::Available).size(),
            opensArenaThree ? arenaThreeCards.size() : 0u);
        if (opensArenaTwo) {
            EXPECT_EQ(cardsOfArena(1, dzCardCatalogueEntry::Available), arenaTwoCards);
            EXPECT_EQ(stored["wings"].asInt(), dzCardCatalogueEntry::Available);
        }
        if (opensArenaThree) {
            EXPECT_EQ(stored["shield"].asInt(), dzCardCatalogueEntry::Available);
        }
    }
}

TEST_F(ChallengeProgressTest, UnlockingOpensALockedArenaOnceAndKeepsBoughtCards)
{
    // Marked bought before the unlock, to see that unlocking does not downgrade it.
    dzCardCatalogue::getInstance()->findEntry("wings")->state = dzCardCatalogueEntry::Bought;
    dzGmChallengeManager::unlockArena(1);
    EXPECT_EQ(dzGmChallengeManager::getArenaState(1), 1);
    // A stored 2 is set before the second unlock, which must leave it unchanged.
    save->setInt("Arena_Two", 2);
    dzGmChallengeManager::unlockArena(1);
    EXPECT_EQ(dzGmChallengeManager::getArenaState(1), 2) << "a shown arena stays shown";
    EXPECT_EQ(save->getInt("wings", -1), dzCardCatalogueEntry::Bought);
    EXPECT_EQ(save->getInt("cyclops", -1), dzCardCatalogueEntry::Available);
    // The first arena reads as 2 without any stored key, and nothing writes one.
    EXPECT_EQ(dzGmChallengeManager::getArenaState(0), 2);
    EXPECT_FALSE(save->hasKey("Arena_One"));
}

TEST_F(ChallengeProgressTest, ALossRecordsAndSavesNothingAndOnlyTheFirstFinishCounts)
{
    // A byte snapshot, so any write of the file at all, even an identical rewrite of content, is
    // caught by comparison.
    const std::string before = tvtest::readBytes(stored("save.sav"));
    play(0, 10);
    manager.finish(false);
    // The second call on the same manager must add no finish, sound or save.
    manager.finish(true);
    EXPECT_EQ(recorder.finishes, std::vector<bool> { false });
    EXPECT_EQ(sounds, std::vector<std::string> { "event:/Campaign/campaignLost" });
    EXPECT_TRUE(achievements.empty());
    EXPECT_FALSE(dzGmChallengeManager::isChallengeCompleted(10));
    EXPECT_EQ(dzGmChallengeManager::getArenaState(1), 0);
    EXPECT_EQ(tvtest::readBytes(stored("save.sav")), before);

    // A new manager with the same game setup still in place shows that the loss was not blocking
    // the challenge itself.
    TestChallenge won;
    won.delegate = &recorder;
    won.finish(true);
    won.finish(false);
    EXPECT_EQ(recorder.finishes, (std::vector<bool> { false, true }));
    EXPECT_EQ(sounds.back(), "event:/Campaign/campaignWon");
}

TEST_F(ChallengeProgressTest, AWinThatCannotBeSavedIsLoggedAndTheNextSaveWritesIt)
{
    // Saved first so the file exists and its bytes can be compared after the failed write.
    save->save();
    const std::string before = tvtest::readBytes(stored("save.sav"));
    play(0, 10);
    // Only one write fails, so the later save() below goes through.
    storage().failNextWrites(1);
    tvtest::LogCapture log;
    manager.finish(true);
    EXPECT_NE(log.text().find("challenge 10 is won but 'save.sav' could not be written"), std::string::npos)
        << log.text();
    // One save was tried: it failed, and nothing else wrote the file.
    EXPECT_EQ(tvtest::readBytes(stored("save.sav")), before);
    // The win is still recorded in memory although the write failed, which is what lets the next
    // save write it.
    EXPECT_TRUE(dzGmChallengeManager::isChallengeCompleted(10));

    save->save();
    const Json::Value stored = onDisk();
    EXPECT_TRUE(stored["challenge_completed_10"].asBool());
    EXPECT_EQ(stored["Arena_Two"].asInt(), 1);
}

TEST_F(ChallengeProgressTest, WithoutASaveFileNothingIsRecordedAndEveryArenaButTheFirstIsLocked)
{
    // With the settings instance reset and no save added, there is nowhere to record completions.
    dzSettingsManager::resetInstance();
    play(0, 10);
    manager.finish(true);
    dzGmChallengeManager::markChallengeCompleted(3);
    EXPECT_FALSE(dzGmChallengeManager::isChallengeCompleted(10));
    EXPECT_FALSE(dzGmChallengeManager::isChallengeCompleted(3));
    EXPECT_EQ(dzGmChallengeManager::getArenaState(0), 2);
    EXPECT_EQ(dzGmChallengeManager::getArenaState(1), 0);
    // The achievement is still reported without a save file.
    EXPECT_EQ(achievements, std::vector<int> { 6 });
    EXPECT_FALSE(std::filesystem::exists(stored("save.sav")));
}

TEST_F(ChallengeProgressTest, InitStandsTheDirectorOnItsCellAndNamesTheConversation)
{
    // The conversation key below is built from this id.
    currentGameSetup.params["challengeId"] = engine::Value(7);
    Json::Value config;
    config["director_idx"] = 309;
    // The director cell from the config becomes the start position.
    ASSERT_TRUE(manager.initWithConfig(&world, nullptr, &players, config));
    EXPECT_TRUE(manager.initialised);
    EXPECT_TRUE(manager.getStartPosition().equals(grid.getCellCenter(309)));
    EXPECT_EQ(manager.challengeId, 7);
    EXPECT_EQ(manager.getConversationKey(), "convo_campaign_7");

    gbxWorld withoutGrid;
    TestChallenge other;
    tvtest::LogCapture log;
    // A world with no grid makes init fail and log.
    EXPECT_FALSE(other.initWithConfig(&withoutGrid, nullptr, &players, config));
    EXPECT_NE(log.text().find("no grid"), std::string::npos);
}

TEST_F(ChallengeProgressTest, ChallengeSetupsComeFromTheTableWithTheirNumber)
{
    // A small table with two entries, keyed challenge_ plus arena*10 + challenge number.
    ASSERT_TRUE(parseChallengesData(R"({
        "challenge_12": {"arena": "two", "gameSubMode": "challenge_barrels", "configFileName": "c12.dat"},
        "challenge_3": {"arena": "one", "gameSubMode": "challenge_bombs"}})"));
    // Arena 1, challenge 2 looks up challenge_12.
    dzGameSetup* setup = dzGmChallengeManager::getChallengeSetup(1, 2);
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->arena, 1);
    EXPECT_EQ(setup->gameSubMode, kDzGameSubModeBarrels);
    EXPECT_EQ(setup->params["challengeNum"].asInt(), 2);
    EXPECT_EQ(setup->params["challengeId"].asInt(), 12);
    EXPECT_EQ(setup->params["configFilePath"].asString(), "c12.dat");

    tvtest::LogCapture log;
    // Arena 2, challenge 10 would be challenge_30, which this table lacks, so null is returned
    // with a log.
    EXPECT_EQ(dzGmChallengeManager::getChallengeSetup(2, 10), nullptr);
    EXPECT_NE(log.text().find("no challenge 10 of arena 2"), std::string::npos) << log.text();

    // The shipped table, read once.
    engine::FileUtils::getInstance()->setSearchPaths({ std::string(TOVSHOLT_RESOURCES_DIR) + "/balancing/" });
    dzGmChallengeManager::loadChallenges();
    EXPECT_EQ(challengeSetupTable.size(), 30u);
    // Loading again after the erase must not bring the entry back.
    challengeSetupTable.erase("challenge_30");
    dzGmChallengeManager::loadChallenges();
    EXPECT_EQ(challengeSetupTable.count("challenge_30"), 0u);
    // With the search paths cleared the table already in memory still answers.
    engine::FileUtils::getInstance()->setSearchPaths({});
    ASSERT_NE(dzGmChallengeManager::getChallengeSetup(0, 1), nullptr);
    EXPECT_EQ(dzGmChallengeManager::getChallengeSetup(0, 1)->gameSubMode, kDzGameSubModeBarrels);
}

} // namespace
