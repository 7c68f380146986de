// Feeds arbitrary bytes to the storefront stand-in as its store
// "storefront_stats.json": the stats are received, changed and stored, a
// score is uploaded and the board read back, and a second start reads what
// the first one wrote.

#include "fuzz/FuzzSupport.h"
#include "platform/steam/CallbackPump.h"
#include "platform/steam/UserStats.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr uint64_t kGameId = 0x5a17c0;
constexpr uint64_t kUserId = 76561190000000001ull;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Each run starts from an empty scratch folder, so no stats file left by an earlier input is
    // read.
    fuzz::clearScratchFolder();
    const std::string path = fuzz::writeScratchFile("storefront_stats.json", data, size);
    {
        // The first pump and stats live in this block so both are destroyed before the second
        // start below constructs its own over the same path.
        steam::CallbackPump pump;
        steam::UserStats stats(pump, path, kGameId, kUserId);
        fuzz::check(stats.requestCurrentStats(), "the stats request goes out");
        // Running the pump delivers the reply to requestCurrentStats; the getStat check below
        // depends on it having arrived.
        pump.run();
        int32_t coins = 0;
        float seconds = 0.0f;
        fuzz::check(stats.getStat("total_currency", coins) && stats.getStat("time_played", seconds),
            "received stats can be read");
        stats.setStat("total_currency", 7);
        stats.setStat("time_played", seconds + 1.0f);
        bool achieved = false;
        stats.getAchievement("first_win", achieved);
        stats.setAchievement("first_win");
        stats.storeStats();
        uint64_t board = 0;
        stats.findOrCreateLeaderboard("arcade_arena_1", steam::LeaderboardSort::Descending,
            steam::LeaderboardDisplay::Numeric,
            [&board](const steam::LeaderboardFindResult& result, bool) { board = result.handle; });
        // The find callback writes the handle into board, so the pump must run before the upload
        // uses it; without a reply, board stays 0.
        pump.run();
        stats.uploadLeaderboardScore(board, steam::LeaderboardUpload::KeepBest, 1234, {});
        // The three downloads ask for five entries either side of the user, global ranks 1 to 10
        // and the friends list, all answered by the next pump run.
        stats.downloadLeaderboardEntries(board, steam::LeaderboardRequest::GlobalAroundUser, -5, 5, {});
        stats.downloadLeaderboardEntries(board, steam::LeaderboardRequest::Global, 1, 10, {});
        stats.downloadLeaderboardEntries(board, steam::LeaderboardRequest::Friends, 0, 0, {});
        pump.run();
    }
    steam::CallbackPump pump;
    steam::UserStats again(pump, path, kGameId, kUserId);
    // 7 is the value set above, so this passes only if storeStats wrote it and the new instance
    // read it back from the file.
    fuzz::check(again.storedIntStat("total_currency") == 7, "a stored stat is read back");
    fuzz::check(again.storedAchievement("first_win"), "a stored achievement is read back");
    return 0;
}
