#pragma once

#include "platform/steam/CallbackPump.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace steam {

// Result codes of the storefront's callbacks.
constexpr int kResultOK = 1;
constexpr int kResultFail = 2;
constexpr int kResultInvalidParam = 8;

struct UserStatsReceived {
    uint64_t gameId = 0;
    int result = kResultOK;
};

struct UserStatsStored {
    uint64_t gameId = 0;
    int result = kResultOK;
};

struct LeaderboardFindResult {
    uint64_t handle = 0;
    bool found = false;
};

struct LeaderboardScoreUploaded {
    bool success = false;
    uint64_t handle = 0;
    int32_t score = 0;
};

struct LeaderboardEntry {
    uint64_t user = 0;
    int32_t globalRank = 0;
    int32_t score = 0;
};

enum class LeaderboardSort { Ascending = 1, Descending = 2 };
enum class LeaderboardDisplay { Numeric = 1 };
enum class LeaderboardUpload { KeepBest = 1, ForceUpdate = 2 };
// Which rows a download asks for: the top of the board (range is a rank
// range from 1), the rows around the user (range is relative to the user's
// row), or the user's friends (range ignored).
enum class LeaderboardRequest { Global = 0, GlobalAroundUser = 1, Friends = 2 };

// The storefront's user stats, achievements and leaderboards for the one local
// user, kept in "storefront_stats.json" in the storage folder (written
// atomically after every change that the storefront accepts). A store that
// is not JSON of the expected shape, is larger than kMaxStoreBytes or is not a
// regular file (a FIFO, a socket, a link loop or a link to a device) is set aside as
// "storefront_stats.json.corrupt-<n>" with one log line, and the stats start
// empty; a single value of the wrong kind (a float beyond float range among
// them) is dropped alone. A damaged store that cannot be set aside, and a
// store that stands there but cannot be read (no permission, an I/O error),
// are kept untouched with one log line: the stats start empty and no change
// is written for the rest of the run. A change that would make the store
// larger than kMaxStoreBytes is not written: the store on disk stays as it
// was and the change fails as a failed write does. A store that is a link to
// a regular file is read through the link, and written through it when it
// held only this store's sections; a link to any other JSON is set aside
// with a log line and the store written in its place.
//
// As with the real client, results arrive later: the stats-received and
// stats-stored callbacks and every leaderboard call result are delivered by
// the storefront's callback pump (Storefront::runCallbacks). A call result is
// identified by its handle; cancelling it (CallbackPump::cancel) means its
// callback never runs. Main thread only.
class UserStats {
public:
    // Operations whose outcome tests can choose.
    enum class Call { RequestStats, StoreStats, FindLeaderboard, UploadScore, DownloadEntries };
    // refused: the call itself fails (false or handle 0); ioFailure: the call
    // result arrives with the I/O failure flag; result: the callback's result
    // code (stats) or the found / success flag being false when not OK.
    struct Outcome {
        bool refused = false;
        bool ioFailure = false;
        int result = kResultOK;
    };

    // A store larger than this is damaged when read and never written; real
    // ones are a few KiB.
    static constexpr std::size_t kMaxStoreBytes = std::size_t(1) << 20;

    UserStats(CallbackPump& pump, std::string storePath, uint64_t gameId, uint64_t userId);

    // Stats callbacks; each registration is replaced by the next one (an empty
    // function unregisters).
    void setStatsReceivedCallback(std::function<void(const UserStatsReceived&)> callback);
    void setStatsStoredCallback(std::function<void(const UserStatsStored&)> callback);

    // Asks for the user's stats; true when the request went out, and the
    // stats-received callback then follows. Values can be read once received.
    bool requestCurrentStats();
    bool statsReceived() const { return _received; }
    // False before the stats were received. A stat never set reads 0.
    bool getStat(const std::string& name, int32_t& value) const;
    bool getStat(const std::string& name, float& value) const;
    // Change the local copy; false before the stats were received (and for
    // a float that is not finite).
    bool setStat(const std::string& name, int32_t value);
    bool setStat(const std::string& name, float value);
    // Sends the local copy (stats and achievements); true when it went out, and
    // the stats-stored callback then follows.
    bool storeStats();

    bool getAchievement(const std::string& name, bool& achieved) const;
    bool setAchievement(const std::string& name);

    // Leaderboard calls; handle 0 when the call was refused. `done` may be empty.
    CallHandle findOrCreateLeaderboard(const std::string& name, LeaderboardSort sort,
        LeaderboardDisplay display, std::function<void(const LeaderboardFindResult&, bool ioFailure)> done);
    CallHandle uploadLeaderboardScore(uint64_t board, LeaderboardUpload method, int32_t score,
        std::function<void(const LeaderboardScoreUploaded&, bool ioFailure)> done);
    CallHandle downloadLeaderboardEntries(uint64_t board, LeaderboardRequest request, int rangeStart,
        int rangeEnd, std::function<void(const std::vector<LeaderboardEntry>&, bool ioFailure)> done);

    // What the game asked of the storefront, in call order: accepted stat
    // changes (int stats exactly, float stats widened), achievements set and
    // score uploads sent (name: the board's name). Kept only while recording.
    struct Record {
        enum class Kind { Stat, Achievement, Upload };
        Kind kind = Kind::Stat;
        std::string name;
        double value = 0.0;

        bool operator==(const Record&) const = default;
    };
    void setRecording(bool on) { _recording = on; }
    const std::vector<Record>& records() const { return _records; }

    // Test hooks: the next call of that kind gets this outcome (queued per
    // kind); every result waits this many further pumps.
    void injectOutcome(Call call, Outcome outcome);
    void setDelay(int pumps) { _delay = pumps; }
    // Adds or replaces another user's score on a board (created when missing).
    void addLeaderboardEntry(const std::string& board, uint64_t user, int32_t score, bool isFriend);
    // Stored values as the storefront holds them (after a store).
    int32_t storedIntStat(const std::string& name) const;
    bool storedAchievement(const std::string& name) const;
    void setStoredIntStat(const std::string& name, int32_t value);
    void setStoredAchievement(const std::string& name, bool achieved);

private:
    struct Board {
        std::string name;
        std::map<uint64_t, int32_t> scores;
        std::map<uint64_t, bool> friends;
    };
    struct Values {
        std::map<std::string, int32_t> ints;
        std::map<std::string, float> floats;
        std::map<std::string, bool> achievements;
    };

    Outcome nextOutcome(Call call);
    void record(Record::Kind kind, const std::string& name, double value);
    std::vector<LeaderboardEntry> rankedEntries(const Board& board) const;
    // A store that is not JSON or whose sections are not objects is renamed
    // "<store>.corrupt-<n>" (never deleted) and the stats start empty.
    void loadStore();
    // A store that cannot be set aside is kept: it is never written.
    void setStoreAside(const std::string& damage);
    // Writes the store unless it would exceed kMaxStoreBytes or is kept; a
    // failure is logged once, until a write succeeds again.
    bool writeStore() const;

    CallbackPump& _pump;
    std::string _storePath;
    // The store could not be read, or was damaged and could not be set
    // aside: it is never written.
    bool _storeKept = false;
    // What was read was a store of this storefront's own sections: a link it
    // was read through is written through.
    bool _storeOwn = false;
    mutable bool _storeUnwritable = false;
    // Lines about writes already logged.
    mutable std::set<std::string> _notes;
    uint64_t _gameId;
    uint64_t _userId;
    std::function<void(const UserStatsReceived&)> _onReceived;
    std::function<void(const UserStatsStored&)> _onStored;
    Values _stored;
    Values _local;
    bool _received = false;
    std::vector<Board> _boards;
    std::map<Call, std::deque<Outcome>> _outcomes;
    int _delay = 0;
    bool _recording = false;
    std::vector<Record> _records;
};

} // namespace steam
