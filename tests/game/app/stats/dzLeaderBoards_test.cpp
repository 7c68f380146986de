/*
 * Exercises the arena leaderboard set: building the boards for the global game setup's arena and
 * mode, opening and downloading them through the test storefront, and sending one score to every
 * board with a single completion. Storefront work only advances when its callbacks are pumped, so
 * each pump count encodes how many callback rounds a step needs: opening takes one round,
 * downloading another, and an upload two. The fixture destroys the singleton and resets the game
 * setup after each case so no state carries over. A last standalone case checks the display-name
 * sanitizer.
 */
#include "game/app/stats/dzLeaderBoards.h"

#include "engine/director/Director.h"
#include "engine/foundation/Scheduler.h"
#include "game/app/dzGameSetup.h"
#include "tests/game/app/settings/SettingsTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The four board keys an arcade arena gets; cases loop over them to check each board exists.
const std::vector<std::string> kKeys
    = { "arcade_friends", "arcade_global", "arcade_global_around_user", "arcade_national" };

// The arcade boards of an arena over a running storefront in Germany.
class LeaderBoardsTest : public tvtest::StorefrontTest {
protected:
    void SetUp() override
    {
        // The base setup runs first so the storefront exists before its country and persona are
        // set.
        tvtest::StorefrontTest::SetUp();
        // A two-letter country gives every default case a national board.
        steam::Storefront::get()->setIpCountry("DE");
        // The persona name lets cases find the local player's row by name.
        steam::Storefront::get()->setPersonaName(steam::Storefront::kLocalUserId, "Me");
        // Default is arena 0 in arcade; cases call setUp again before createArenaBoards to change
        // either.
        setUp(0, kDzGameModeArcade);
    }
    void TearDown() override
    {
        // Without this, the next case's getInstance would hand back this case's boards and state.
        dzLeaderBoards::destroyInstance();
        currentGameSetup = dzGameSetup();
        tvtest::StorefrontTest::TearDown();
    }

    void setUp(int arena, kDzGameMode mode)
    {
        currentGameSetup.arena = arena;
        currentGameSetup.gameMode = mode;
    }
    dzLeaderBoards* boards() { return dzLeaderBoards::getInstance(); }
    steam::UserStats& storefront() { return steam::Storefront::get()->userStats(); }
    // Each runCallbacks call delivers one round of pending storefront results.
    void pump(int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            steam::Storefront::get()->runCallbacks();
        }
    }
    // The uploads' outcomes, in order.
    std::function<void(bool)> recorder()
    {
        // Appending each flag lets a case check both how often the completion ran and with what
        // result.
        return [this](bool ok) { outcomes.push_back(ok); };
    }

    std::vector<bool> outcomes;
};

} // namespace

TEST_F(LeaderBoardsTest, OnlyArcadeHasBoards)
{
    // Versus gets no boards, so the set stays Idle and an upload reports false at once, before any
    // pump.
    setUp(0, kDzGameModeVersus);
    boards()->createArenaBoards();
    EXPECT_EQ(boards()->getState(), dzLeaderBoards::Idle);
    EXPECT_EQ(boards()->getBoard("arcade_global"), nullptr);
    boards()->uploadScore(10, recorder(), 0.0f);
    EXPECT_EQ(outcomes, std::vector<bool> { false });
}

TEST_F(LeaderBoardsTest, FourBoardsOfTheArenaOpenAndDownload)
{
    // Arena index 2 gives names ending in "Three"; arena 0 gives "ArcadeArenaOne".
    setUp(2, kDzGameModeArcade);
    boards()->createArenaBoards();
    EXPECT_EQ(boards()->getState(), dzLeaderBoards::Busy);
    for (const std::string& key : kKeys) {
        ASSERT_NE(boards()->getBoard(key), nullptr) << key;
    }
    EXPECT_EQ(boards()->getBoard("arcade_global")->getBoardName(), "ArcadeArenaThree");
    EXPECT_EQ(boards()->getBoard("arcade_national")->getBoardName(), "DE_Arcade_Arena_Three");
    EXPECT_EQ(boards()->getBoard("arcade_global_around_user")->getRequestType(), dzLeaderboard::AroundUser);
    EXPECT_EQ(boards()->getBoard("arcade_global_around_user")->getRange(), std::make_pair(-50, 50));
    EXPECT_EQ(boards()->getBoard("arcade_national")->getTitle(), "leaderboard_national_top_100");
    // The first round finishes the opens and makes the set Ready; the second finishes the
    // downloads.
    pump();
    EXPECT_EQ(boards()->getState(), dzLeaderBoards::Ready);
    pump();
    EXPECT_EQ(boards()->getBoard("arcade_friends")->getOperationState(), dzLeaderboard::Succeeded);
}

TEST_F(LeaderBoardsTest, WithoutATwoLetterCountryThereIsNoNationalBoard)
{
    // The director's console takes the log sink when it is made: make it first.
    engine::Director::getInstance();
    // Counts log lines by text for the checks after the loop.
    tvtest::LogCapture log;
    // None of these is accepted as a two-letter code, yet the global board is still built each
    // time.
    for (const char* country : { "", "D", "D1", "DEU",
             "\xc3\x9c"
             "X" }) {
        steam::Storefront::get()->setIpCountry(country);
        boards()->createArenaBoards();
        EXPECT_EQ(boards()->getBoard("arcade_national"), nullptr) << country;
        EXPECT_NE(boards()->getBoard("arcade_global"), nullptr) << country;
    }
    // No country is no news; a text that is no code is said once.
    EXPECT_EQ(log.count("no country code"), 1);
    EXPECT_EQ(log.count("'D' is no country code"), 1);
}

TEST_F(LeaderBoardsTest, UploadReachesEveryBoardAndCompletesOnceAfterTheLastDownload)
{
    // Seeds a score of 500 on arena 0's global board before it opens, so the download includes it.
    storefront().addLeaderboardEntry("ArcadeArenaOne", 7, 500, false);
    boards()->createArenaBoards();
    pump(2);
    boards()->uploadScore(300, recorder(), 0.0f);
    // An upload puts the set back to Busy until the completion runs.
    EXPECT_EQ(boards()->getState(), dzLeaderBoards::Busy);
    pump();
    // One round is not enough: the completion waits for the download that follows the upload.
    EXPECT_TRUE(outcomes.empty());
    pump();
    EXPECT_EQ(outcomes, std::vector<bool> { true });
    EXPECT_EQ(boards()->getState(), dzLeaderBoards::Ready);

    const dzLeaderboard* global = boards()->getBoard("arcade_global");
    // Rows come in score order: 500 first, then the player's 300 at index 1 with global rank 2.
    ASSERT_EQ(global->getEntries().size(), 2u);
    EXPECT_EQ(global->getEntries()[0].score, 500);
    EXPECT_FALSE(global->getEntries()[0].isCurrentUser);
    EXPECT_EQ(global->getEntries()[1].name, "Me");
    EXPECT_EQ(global->getEntries()[1].globalRank, 2);
    EXPECT_EQ(global->getEntries()[1].index, 1);
    EXPECT_TRUE(global->hasUserEntry());
    EXPECT_EQ(global->getUserEntry().score, 300);
    // The seeded row does not appear on the friends board, leaving only the player.
    EXPECT_EQ(boards()->getBoard("arcade_friends")->getEntries().size(), 1u);
}

TEST_F(LeaderBoardsTest, ScoreUploadedWhileTheBoardsOpenIsSentWhenTheyHave)
{
    // A delay of one round holds results back, so the upload arrives while the boards are still
    // opening and is sent once they have.
    storefront().setDelay(1);
    boards()->createArenaBoards();
    boards()->uploadScore(120, recorder(), 0.0f);
    pump(10);
    EXPECT_EQ(outcomes, std::vector<bool> { true });
    EXPECT_EQ(boards()->getBoard("arcade_national")->getUserEntry().score, 120);
}

TEST_F(LeaderBoardsTest, SecondUploadWhileOneRunsFailsAtOnce)
{
    boards()->createArenaBoards();
    pump(2);
    boards()->uploadScore(1, recorder(), 0.0f);
    // A second upload while one runs reports false at once; the first later reports true and its
    // score is kept.
    boards()->uploadScore(2, recorder(), 0.0f);
    EXPECT_EQ(outcomes, std::vector<bool> { false });
    pump(2);
    EXPECT_EQ(outcomes, (std::vector<bool> { false, true }));
    EXPECT_EQ(boards()->getScore(), 1);
}

TEST_F(LeaderBoardsTest, DelayedUploadStartsAfterItsDelay)
{
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    boards()->createArenaBoards();
    pump(2);
    // The 1.0 s delay runs on the engine scheduler, not on storefront rounds.
    boards()->uploadScore(55, recorder(), 1.0f);
    const dzLeaderboard* global = boards()->getBoard("arcade_global");
    // A new timer's first update only starts it; the delay counts from there.
    scheduler->update(0.016f);
    scheduler->update(0.5f);
    // After start, 0.5 + 0.4 = 0.9 s is under the delay, so the board still shows its download
    // result.
    scheduler->update(0.4f);
    EXPECT_EQ(global->getOperationState(), dzLeaderboard::Succeeded);
    // 0.9 + 0.2 = 1.1 s passes the delay and the upload begins.
    scheduler->update(0.2f);
    EXPECT_EQ(global->getOperationState(), dzLeaderboard::Uploading);
    pump(2);
    EXPECT_EQ(outcomes, std::vector<bool> { true });
}

TEST_F(LeaderBoardsTest, FailedUploadIsNotReportedAsSuccess)
{
    boards()->createArenaBoards();
    pump(2);
    // The next UploadScore call fails; the completion gets false and the set ends Failed.
    storefront().injectOutcome(steam::UserStats::Call::UploadScore, { false, false, steam::kResultFail });
    boards()->uploadScore(10, recorder(), 0.0f);
    pump(2);
    EXPECT_EQ(outcomes, std::vector<bool> { false });
    EXPECT_EQ(boards()->getState(), dzLeaderBoards::Failed);
}

// The scene uploads the arcade score without a completion: every way an
// upload can end must then simply skip it.
TEST_F(LeaderBoardsTest, AnUploadWithoutACompletionEndsQuietly)
{
    // With no boards an upload fails at once and marks the set Failed; removeAllBoards clears that
    // before the next part.
    boards()->uploadScore(5, nullptr, 0.0f);
    EXPECT_EQ(boards()->getState(), dzLeaderBoards::Failed);
    boards()->removeAllBoards();

    boards()->createArenaBoards();
    boards()->uploadScore(6, nullptr, 0.0f);
    // Dropped because upload 6 is still running, so the stored score stays 6.
    boards()->uploadScore(7, nullptr, 0.0f);
    pump(4);
    EXPECT_EQ(boards()->getState(), dzLeaderBoards::Ready);
    EXPECT_EQ(boards()->getScore(), 6);

    storefront().injectOutcome(steam::UserStats::Call::UploadScore, { false, false, steam::kResultFail });
    boards()->uploadScore(8, nullptr, 0.0f);
    pump(2);
    EXPECT_EQ(boards()->getState(), dzLeaderBoards::Failed);
}

TEST_F(LeaderBoardsTest, BoardThatFailsToOpenFailsTheSetButOthersStillTakeUploads)
{
    // One board fails to open, so the set is Failed and the upload reports false, though the other
    // boards still record the score.
    storefront().injectOutcome(steam::UserStats::Call::FindLeaderboard, { false, true, steam::kResultOK });
    boards()->createArenaBoards();
    pump(2);
    EXPECT_EQ(boards()->getState(), dzLeaderBoards::Failed);
    boards()->uploadScore(10, recorder(), 0.0f);
    pump(2);
    EXPECT_EQ(outcomes, std::vector<bool> { false });
    EXPECT_EQ(boards()->getState(), dzLeaderBoards::Failed);
    EXPECT_EQ(boards()->getBoard("arcade_national")->getUserEntry().score, 10);
}

TEST_F(LeaderBoardsTest, CancellingKeepsPendingOpens)
{
    boards()->createArenaBoards();
    // Opens already in flight survive the cancel, so the set still reaches Ready and uploads
    // succeed.
    boards()->cancelRequests();
    pump(2);
    EXPECT_EQ(boards()->getState(), dzLeaderBoards::Ready);
    boards()->uploadScore(10, recorder(), 0.0f);
    pump(2);
    EXPECT_EQ(outcomes, std::vector<bool> { true });
}

TEST_F(LeaderBoardsTest, PlayerRowIsKeptWhenALaterDownloadLacksIt)
{
    boards()->createArenaBoards();
    pump(2);
    boards()->uploadScore(10, recorder(), 0.0f);
    pump(2);
    storefront().addLeaderboardEntry("ArcadeArenaOne", 7, 500, false);
    dzLeaderboard* global = boards()->getBoard("arcade_global");
    // A range of {1, 1} downloads only the top row, the seeded 500, yet the player's earlier row
    // is kept as the user entry.
    global->setRange({ 1, 1 });
    global->downloadEntries({});
    pump();
    ASSERT_EQ(global->getEntries().size(), 1u);
    EXPECT_FALSE(global->getEntries()[0].isCurrentUser);
    EXPECT_TRUE(global->hasUserEntry());
    EXPECT_EQ(global->getUserEntry().score, 10);
}

TEST(LeaderboardDisplayName, IsValidUtf8WithoutControlsAndBounded)
{
    EXPECT_EQ(leaderboardDisplayName("Anna"), "Anna");
    EXPECT_EQ(leaderboardDisplayName("J\xc3\xbcrgen"), "J\xc3\xbcrgen");
    EXPECT_EQ(leaderboardDisplayName("a\nb\tc\x7f"), "abc");
    EXPECT_EQ(leaderboardDisplayName("bad\xff\xc3"), "bad??");
    EXPECT_EQ(leaderboardDisplayName("\xc0\xaf"), "??"); // overlong '/'
    EXPECT_EQ(leaderboardDisplayName("\xed\xa0\x80"), "???"); // surrogate
    EXPECT_EQ(leaderboardDisplayName("\xf0\x9f\x98\x80!"), "\xf0\x9f\x98\x80!");
    EXPECT_EQ(leaderboardDisplayName(std::string(100, 'x')), std::string(32, 'x'));
}
