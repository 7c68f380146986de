#include "platform/steam/Storefront.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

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
