#include "platform/steam/Storefront.h"

#include "tests/support/Sanitized.h"
#include "tests/support/HostileEntry.h"
#include "tests/support/NonRootChild.h"
#include "tests/support/SaveFaults.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

TEST(UserStats, StoredValuesOutliveTheStorefront)
{
    tvtest::TempDir folder;
    ASSERT_TRUE(steam::Storefront::init(folder.str()));
    steam::Storefront* storefront = steam::Storefront::get();
    steam::UserStats& stats = storefront->userStats();
    int received = 0;
    int storedResult = 0;
    stats.setStatsReceivedCallback([&](const steam::UserStatsReceived&) { ++received; });
    stats.setStatsStoredCallback([&](const steam::UserStatsStored& stored) { storedResult = stored.result; });

    int32_t value = -1;
    EXPECT_FALSE(stats.setStat("deaths", 3));
    ASSERT_TRUE(stats.requestCurrentStats());
    EXPECT_FALSE(stats.getStat("deaths", value));
    storefront->runCallbacks();
    EXPECT_EQ(received, 1);
    EXPECT_TRUE(stats.setStat("deaths", 3));
    EXPECT_TRUE(stats.setAchievement("win_dk"));
    ASSERT_TRUE(stats.storeStats());
    storefront->runCallbacks();
    EXPECT_EQ(storedResult, steam::kResultOK);

    uint64_t board = 0;
    stats.findOrCreateLeaderboard("Board", steam::LeaderboardSort::Descending,
        steam::LeaderboardDisplay::Numeric,
        [&board](const steam::LeaderboardFindResult& result, bool) { board = result.handle; });
    storefront->runCallbacks();
    ASSERT_NE(board, 0u);
    for (int32_t score : { 50, 20 }) {
        stats.uploadLeaderboardScore(board, steam::LeaderboardUpload::KeepBest, score, {});
    }
    EXPECT_EQ(stats.uploadLeaderboardScore(board + 1, steam::LeaderboardUpload::KeepBest, 1, {}), 0u);
    storefront->runCallbacks();

    ASSERT_TRUE(steam::Storefront::init(folder.str()));
    steam::UserStats& reopened = steam::Storefront::get()->userStats();
    EXPECT_EQ(reopened.storedIntStat("deaths"), 3);
    EXPECT_TRUE(reopened.storedAchievement("win_dk"));
    std::vector<steam::LeaderboardEntry> rows;
    reopened.findOrCreateLeaderboard("Board", steam::LeaderboardSort::Descending,
        steam::LeaderboardDisplay::Numeric, [&](const steam::LeaderboardFindResult& result, bool) {
            reopened.downloadLeaderboardEntries(result.handle, steam::LeaderboardRequest::Global, 1, 10,
                [&rows](const std::vector<steam::LeaderboardEntry>& entries, bool) { rows = entries; });
        });
    steam::Storefront::get()->runCallbacks();
    steam::Storefront::get()->runCallbacks();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].score, 50);
    EXPECT_EQ(rows[0].user, steam::Storefront::kLocalUserId);
    steam::Storefront::shutdown();
}

TEST(UserStats, RecordsWhatTheGameAskedWhileRecording)
{
    using Kind = steam::UserStats::Record::Kind;
    tvtest::TempDir folder;
    ASSERT_TRUE(steam::Storefront::init(folder.str()));
    steam::Storefront* storefront = steam::Storefront::get();
    steam::UserStats& stats = storefront->userStats();
    stats.setRecording(true);
    // Refused before the stats arrive: not recorded.
    EXPECT_FALSE(stats.setStat("deaths", 1));
    stats.requestCurrentStats();
    storefront->runCallbacks();
    stats.setStat("deaths", 2);
    stats.setStat("distance", 1.5f);
    stats.setAchievement("win_dk");
    uint64_t board = 0;
    stats.findOrCreateLeaderboard("Board", steam::LeaderboardSort::Descending,
        steam::LeaderboardDisplay::Numeric,
        [&board](const steam::LeaderboardFindResult& result, bool) { board = result.handle; });
    storefront->runCallbacks();
    stats.uploadLeaderboardScore(board, steam::LeaderboardUpload::KeepBest, 70, {});
    stats.uploadLeaderboardScore(board + 1, steam::LeaderboardUpload::KeepBest, 1, {});
    stats.setRecording(false);
    stats.setStat("deaths", 3);

    const std::vector<steam::UserStats::Record> expected = {
        { Kind::Stat, "deaths", 2.0 },
        { Kind::Stat, "distance", 1.5 },
        { Kind::Achievement, "win_dk", 1.0 },
        { Kind::Upload, "Board", 70.0 },
    };
    EXPECT_TRUE(stats.records() == expected);
    steam::Storefront::shutdown();
}

namespace {

std::string readText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

// A damaged store is kept aside, byte for byte, and the stats start empty; the
// next store writes a good file in its place.
TEST(UserStats, ADamagedStoreIsSetAsideAndTheStatsStartEmpty)
{
    const std::string deep = R"({"stats":)" + std::string(1100, '[') + std::string(1100, ']') + "}";
    for (const std::string& damaged : { std::string(R"({"stats":[]})"), std::string(R"({"floats":1})"),
             std::string(R"({"achievements":"won"})"), std::string(R"({"leaderboards":[{"user":"1"}]})"),
             std::string("[]"), std::string("{\"stats\":"), deep }) {
        tvtest::TempDir folder;
        folder.write("storefront_stats.json.corrupt-1", "older");
        folder.write("storefront_stats.json", damaged);
        ASSERT_TRUE(steam::Storefront::init(folder.str())) << damaged;
        steam::UserStats& stats = steam::Storefront::get()->userStats();
        EXPECT_EQ(stats.storedIntStat("deaths"), 0) << damaged;
        EXPECT_EQ(readText(folder.path() / "storefront_stats.json.corrupt-1"), "older");
        EXPECT_EQ(readText(folder.path() / "storefront_stats.json.corrupt-2"), damaged);

        stats.setStoredIntStat("deaths", 4);
        ASSERT_TRUE(steam::Storefront::init(folder.str()));
        EXPECT_EQ(steam::Storefront::get()->userStats().storedIntStat("deaths"), 4) << damaged;
        steam::Storefront::shutdown();
    }
}

// A value the store cannot hold is dropped alone: the rest of the store stays.
TEST(UserStats, FloatsBeyondFloatRangeAreDroppedAloneAndNeverWritten)
{
    tvtest::TempDir folder;
    // 1e300 is valid JSON beyond float range; "1e+9999" is what an earlier
    // writer made of it.
    folder.write("storefront_stats.json",
        R"({"stats":{"deaths":7},"floats":{"big":1e300,"old":1e+9999,"low":-1e+9999,"ok":2.5},)"
        R"("achievements":{"win_dk":true},"leaderboards":{}})");
    ASSERT_TRUE(steam::Storefront::init(folder.str()));
    steam::Storefront* storefront = steam::Storefront::get();
    steam::UserStats& stats = storefront->userStats();
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "storefront_stats.json.corrupt-1"));
    EXPECT_EQ(stats.storedIntStat("deaths"), 7);
    EXPECT_TRUE(stats.storedAchievement("win_dk"));
    ASSERT_TRUE(stats.requestCurrentStats());
    storefront->runCallbacks();
    float value = 0.0f;
    EXPECT_TRUE(stats.getStat("ok", value));
    EXPECT_EQ(value, 2.5f);
    for (const char* dropped : { "big", "old", "low" }) {
        EXPECT_TRUE(stats.getStat(dropped, value));
        EXPECT_EQ(value, 0.0f) << dropped;
    }

    EXPECT_FALSE(stats.setStat("inf", std::numeric_limits<float>::infinity()));
    EXPECT_TRUE(stats.setStat("max", std::numeric_limits<float>::max()));
    ASSERT_TRUE(stats.storeStats());
    storefront->runCallbacks();
    EXPECT_EQ(readText(folder.path() / "storefront_stats.json").find("9999"), std::string::npos);

    ASSERT_TRUE(steam::Storefront::init(folder.str()));
    steam::UserStats& reopened = steam::Storefront::get()->userStats();
    EXPECT_EQ(reopened.storedIntStat("deaths"), 7);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "storefront_stats.json.corrupt-1"));
    steam::Storefront::shutdown();
}

TEST(UserStats, AStoreBeyondTheSizeCapIsSetAsideUnread)
{
    tvtest::TempDir folder;
    folder.write("storefront_stats.json", "{");
    // Sparse: reading it whole would take a gigabyte.
    std::filesystem::resize_file(folder.path() / "storefront_stats.json", std::uintmax_t(1) << 30);
    ASSERT_TRUE(steam::Storefront::init(folder.str()));
    EXPECT_EQ(std::filesystem::file_size(folder.path() / "storefront_stats.json.corrupt-1"), std::uintmax_t(1) << 30);
    EXPECT_EQ(steam::Storefront::get()->userStats().storedIntStat("deaths"), 0);
    steam::Storefront::shutdown();
}

namespace {

// The size of the store the storefront writes for "deaths" and one more stat
// whose name is `padding` characters long.
std::uintmax_t storeSizeWithPadding(std::size_t padding)
{
    tvtest::TempDir folder;
    EXPECT_TRUE(steam::Storefront::init(folder.str()));
    steam::UserStats& stats = steam::Storefront::get()->userStats();
    stats.setStoredIntStat("deaths", 9);
    stats.setStoredIntStat(std::string(padding, 'p'), 0);
    steam::Storefront::shutdown();
    return std::filesystem::file_size(folder.path() / "storefront_stats.json");
}

// Starts the storefront over the folder and has its stats received, as the
// game does; the result of each store then goes to `storedResult`.
steam::UserStats& receivedStats(const tvtest::TempDir& folder, int& storedResult)
{
    EXPECT_TRUE(steam::Storefront::init(folder.str()));
    steam::Storefront* storefront = steam::Storefront::get();
    steam::UserStats& stats = storefront->userStats();
    stats.setStatsStoredCallback(
        [&storedResult](const steam::UserStatsStored& stored) { storedResult = stored.result; });
    EXPECT_TRUE(stats.requestCurrentStats());
    storefront->runCallbacks();
    return stats;
}

// Stores a change as the game does, which is to fail with one log line; what
// the storefront logged.
std::string logOfAFailedStore(const tvtest::TempDir& folder)
{
    testing::internal::CaptureStderr();
    int storedResult = 0;
    steam::UserStats& stats = receivedStats(folder, storedResult);
    EXPECT_TRUE(stats.setStat("deaths", 1));
    EXPECT_TRUE(stats.storeStats());
    steam::Storefront::get()->runCallbacks();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(storedResult, steam::kResultFail);
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    return log;
}

} // namespace

// A store at the cap is read; the change that would take it one byte past the
// cap is not written, fails as a failed write does, and a restart finds the
// stats as they were.
TEST(UserStats, AChangeThatWouldOutgrowTheSizeCapIsNotWritten)
{
    const std::uintmax_t bare = storeSizeWithPadding(1) - 1;
    tvtest::TempDir folder;
    const std::filesystem::path store = folder.path() / "storefront_stats.json";
    ASSERT_TRUE(steam::Storefront::init(folder.str()));
    steam::Storefront::get()->userStats().setStoredIntStat("deaths", 9);
    steam::Storefront::get()->userStats().setStoredIntStat(
        std::string(steam::UserStats::kMaxStoreBytes - bare, 'p'), 0);
    const std::string atTheCap = readText(store);
    ASSERT_EQ(atTheCap.size(), steam::UserStats::kMaxStoreBytes);

    int storedResult = 0;
    steam::UserStats& stats = receivedStats(folder, storedResult);
    int32_t deaths = 0;
    ASSERT_TRUE(stats.getStat("deaths", deaths));
    ASSERT_EQ(deaths, 9);
    ASSERT_TRUE(stats.setStat("deaths", 10));
    ASSERT_TRUE(stats.storeStats());
    testing::internal::CaptureStderr();
    steam::Storefront::get()->runCallbacks();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(storedResult, steam::kResultFail);
    EXPECT_EQ(stats.storedIntStat("deaths"), 9);
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("would be 1048577 bytes"), std::string::npos) << log;
    // Compared whole: a megabyte is not printed when they differ.
    EXPECT_TRUE(readText(store) == atTheCap);

    ASSERT_TRUE(steam::Storefront::init(folder.str()));
    EXPECT_EQ(steam::Storefront::get()->userStats().storedIntStat("deaths"), 9);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "storefront_stats.json.corrupt-1"));
    steam::Storefront::shutdown();
}

// A store that cannot be written, cut short as on a full disk or its rename
// failing, fails as a failed write does and leaves the folder as it was: the
// last good store byte for byte, no temporary left behind.
TEST(UserStats, AFailedStoreLeavesTheLastGoodStoreAndNoTemporary)
{
    for (const tvtest::SaveFault& fault : tvtest::kSaveFaults) {
        SCOPED_TRACE(fault.what);
        tvtest::TempDir folder;
        ASSERT_TRUE(steam::Storefront::init(folder.str()));
        steam::Storefront::get()->userStats().setStoredIntStat("deaths", 9);
        steam::Storefront::get()->userStats().setStoredIntStat(std::string(2 * tvtest::kCutShortAt, 'p'), 0);
        int storedResult = 0;
        steam::UserStats& stats = receivedStats(folder, storedResult);
        ASSERT_TRUE(stats.setStat("deaths", 10));
        const auto store = [&] {
            EXPECT_TRUE(stats.storeStats());
            steam::Storefront::get()->runCallbacks();
            EXPECT_EQ(storedResult, steam::kResultFail);
            EXPECT_EQ(stats.storedIntStat("deaths"), 9);
            return storedResult == steam::kResultOK;
        };
        EXPECT_TRUE(tvtest::saveFailsCleanly(fault, folder.path() / "storefront_stats.json", store));
        steam::Storefront::shutdown();
    }
}

namespace {

// Caps the memory of a death test's child, so that reading a device that never
// ends fails fast; the sanitizers need address space of their own.
void limitChildMemory()
{
#if !TV_TEST_SANITIZED
    const rlimit limit { rlim_t(1) << 30, rlim_t(1) << 30 };
    setrlimit(RLIMIT_AS, &limit);
#endif
}

} // namespace

// What stands under the store's name holds no store: a link to a device that
// never ends, a FIFO nobody writes to, a link loop or a socket. The storefront
// opens it in a child process that an alarm stops, so a read that blocks or
// never ends fails the test instead of hanging it.
TEST(UserStats, AStoreThatIsNotARegularFileIsSetAsideInOneLine)
{
    // The child shares the folder made here.
    GTEST_FLAG_SET(death_test_style, "fast");
    const struct {
        const char* kind;
        std::filesystem::file_type type;
        const char* linkTarget;
    } rows[] = {
        { "link to /dev/zero", std::filesystem::file_type::symlink, "/dev/zero" },
        { "FIFO", std::filesystem::file_type::fifo, "" },
        { "link loop", std::filesystem::file_type::symlink, "" },
        { "socket", std::filesystem::file_type::socket, "" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        tvtest::TempDir folder;
        const std::filesystem::path store = folder.path() / "storefront_stats.json";
        ASSERT_TRUE(tvtest::plantHostileEntry(store, row.type, row.linkTarget));
        ASSERT_EXIT(
            {
                alarm(10);
                limitChildMemory();
                const bool opened = steam::Storefront::init(folder.str());
                std::exit(opened && steam::Storefront::get()->userStats().storedIntStat("deaths") == 0 ? 0 : 1);
            },
            testing::ExitedWithCode(0),
            "^UserStats: '[^\n]*storefront_stats.json' is damaged \\(it is not a regular file\\); kept as "
            "'[^\n]*storefront_stats.json.corrupt-1', starting with empty stats\n$");
        EXPECT_EQ(std::filesystem::symlink_status(folder.path() / "storefront_stats.json.corrupt-1").type(), row.type);
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(store)));

        // Play goes on: the next change writes a store of its own.
        ASSERT_TRUE(steam::Storefront::init(folder.str()));
        steam::Storefront::get()->userStats().setStoredIntStat("deaths", 2);
        ASSERT_TRUE(steam::Storefront::init(folder.str()));
        EXPECT_EQ(steam::Storefront::get()->userStats().storedIntStat("deaths"), 2);
        steam::Storefront::shutdown();
    }
}

// A store that stands there but cannot be read still holds the player's stats:
// it is kept as it is, with one log line, and no change is written over it for
// the rest of the run. Once it can be read again, the stats are all there. Run
// as a user other than root, whom a missing permission stops.
TEST(UserStats, AStoreThatCannotBeReadIsKeptAndNeverWrittenOver)
{
    const std::string kept = R"({"stats":{"deaths":1200},"achievements":{"win_dk":true}})";
    tvtest::TempDir folder;
    const std::filesystem::path store = folder.path() / "storefront_stats.json";
    EXPECT_TRUE(tvtest::runAsNonRoot({ folder.path() }, [&] {
        folder.write("storefront_stats.json", kept);
        std::filesystem::permissions(store, std::filesystem::perms::none);
        const std::string log = logOfAFailedStore(folder);
        EXPECT_NE(log.find("Permission denied; it stays untouched and is not written"), std::string::npos) << log;

        std::filesystem::permissions(store, std::filesystem::perms::owner_read);
        EXPECT_EQ(readText(store), kept);
        ASSERT_TRUE(steam::Storefront::init(folder.str()));
        EXPECT_EQ(steam::Storefront::get()->userStats().storedIntStat("deaths"), 1200);
        EXPECT_TRUE(steam::Storefront::get()->userStats().storedAchievement("win_dk"));
        EXPECT_FALSE(
            std::filesystem::exists(std::filesystem::symlink_status(folder.path() / "storefront_stats.json.tmp")));
        steam::Storefront::shutdown();
    }));
}

// A damaged store that cannot be set aside (every set-aside name taken) is
// never written over: the change fails and the store keeps its bytes.
TEST(UserStats, ADamagedStoreThatCannotBeSetAsideIsNeverWrittenOver)
{
    tvtest::TempDir folder;
    const std::string damaged = R"({"stats":[1200]})";
    folder.write("storefront_stats.json", damaged);
    for (int n = 1; n <= 1000; ++n) {
        folder.write("storefront_stats.json.corrupt-" + std::to_string(n), "");
    }
    const std::string log = logOfAFailedStore(folder);
    EXPECT_NE(log.find("cannot be set aside; it stays untouched and is not written"), std::string::npos) << log;
    EXPECT_EQ(readText(folder.path() / "storefront_stats.json"), damaged);
    steam::Storefront::shutdown();
}

// A store read through a link is written through it only when it held this
// storefront's own sections; a link to any other JSON (an editor's settings)
// is set aside with a line, the outside file keeps its text and the store is
// written in the link's place.
TEST(UserStats, AStoreIsWrittenThroughALinkOnlyWhenItWasItsOwn)
{
    for (const std::string& outsideText :
        { std::string(R"({"stats":{"deaths":3}})"), std::string("{\n  \"editor.fontSize\": 14\n}\n") }) {
        const bool own = outsideText.find("stats") != std::string::npos;
        SCOPED_TRACE(own ? "own store" : "foreign JSON");
        tvtest::TempDir folder;
        tvtest::TempDir elsewhere;
        const std::string outside = elsewhere.write("settings.json", outsideText);
        const std::filesystem::path store = folder.path() / "storefront_stats.json";
        std::filesystem::create_symlink(outside, store);
        testing::internal::CaptureStderr();
        ASSERT_TRUE(steam::Storefront::init(folder.str()));
        steam::Storefront::get()->userStats().setStoredIntStat("deaths", 4);
        const std::string log = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(steam::Storefront::init(folder.str()));
        EXPECT_EQ(steam::Storefront::get()->userStats().storedIntStat("deaths"), 4);
        if (own) {
            EXPECT_TRUE(std::filesystem::is_symlink(store));
            EXPECT_EQ(log, "");
        } else {
            EXPECT_EQ(readText(outside), outsideText);
            EXPECT_EQ(std::filesystem::symlink_status(store).type(), std::filesystem::file_type::regular);
            EXPECT_EQ(std::filesystem::read_symlink(folder.path() / "storefront_stats.json.corrupt-1"), outside);
            EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
            EXPECT_NE(log.find("is not known to hold it; the link is kept as"), std::string::npos) << log;
        }
        steam::Storefront::shutdown();
    }
}

// Whatever stands at the store's temporary name (a FIFO, a link to a file
// elsewhere, a folder) is set aside in one line and the write goes through:
// it never waits on it nor writes through it. The writes run in a child
// process that an alarm stops; this process only looks.
TEST(UserStats, ATemporaryThatIsNotAFileNeitherBlocksNorRedirectsAWrite)
{
    // The child shares the folders made here.
    GTEST_FLAG_SET(death_test_style, "fast");
    for (const tvtest::HostileEntry& c : tvtest::kHostileEntries) {
        SCOPED_TRACE(c.kind);
        tvtest::TempDir folder;
        tvtest::TempDir elsewhere;
        const std::string outside = elsewhere.write("notes.txt", "the player's own notes");
        const std::filesystem::path temporary = folder.path() / "storefront_stats.json.tmp";
        ASSERT_TRUE(tvtest::plantHostileEntry(temporary, c.type, outside));
        EXPECT_EXIT(
            {
                alarm(10);
                steam::Storefront::init(folder.str());
                steam::Storefront::get()->userStats().setStoredIntStat("deaths", 5);
                steam::Storefront::init(folder.str());
                std::exit(steam::Storefront::get()->userStats().storedIntStat("deaths") == 5 ? 0 : 1);
            },
            testing::ExitedWithCode(0),
            "^UserStats: '[^\n]*storefront_stats.json.tmp' is " + std::string(c.kind)
                + ", not a file; kept as '[^\n]*storefront_stats.json.tmp.corrupt-1'\n$");
        EXPECT_EQ(readText(outside), "the player's own notes");
        EXPECT_EQ(std::filesystem::symlink_status(folder.path() / "storefront_stats.json.tmp.corrupt-1").type(),
            c.type);
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(temporary)));
    }
}
