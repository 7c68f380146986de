/*
 * Emulates the storefront's stats, achievements and leaderboards for one local user, backed by a
 * JSON store file. The constructor loads the file into `_stored`. The game's calls read and change
 * `_local`, which `requestCurrentStats` fills from `_stored` and `storeStats` copies back and
 * writes. Every result is delivered later through the callback pump, after `_delay` pumps.
 * Leaderboard handles are 1-based indexes into `_boards`. Tests can queue an `Outcome` per call
 * kind and read `_stored` directly. File writes stop for good once the store is marked kept.
 */
#include "platform/steam/UserStats.h"

#include "platform/JsonText.h"
#include "base/LogText.h"
#include "platform/RegularFile.h"

#include <json/reader.h>
#include <json/writer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>

namespace steam {

namespace {

// How the JSON writer spells an infinite number, which its reader refuses.
constexpr std::string_view kInfinity = "1e+9999";

// The text with every infinite number made null, so that a store holding one
// (earlier versions wrote float stats beyond float range so) loses only that
// value.
std::string withoutInfinities(std::string text)
{
    // Each match is replaced, and the search resumes just past the inserted "null". For example,
    // "[-1e+9999,1]" matches at 2, starts at 1, and the eight characters "-1e+9999" become "null",
    // giving "[null,1]"; the search then goes on from index 5.
    for (std::size_t at = text.find(kInfinity); at != std::string::npos; at = text.find(kInfinity, at)) {
        // A leading minus belongs to the number, so it is replaced too rather than leaving
        // "-null".
        const std::size_t start = at > 0 && text[at - 1] == '-' ? at - 1 : at;
        text.replace(start, at + kInfinity.size() - start, "null");
        at = start + 4;
    }
    return text;
}

// The only top-level members the writer produces. A store whose top level holds anything else is
// not treated as this storefront's own (see `_storeOwn`).
constexpr const char* kStoreSections[] = { "stats", "floats", "achievements", "leaderboards" };

bool isStoreSection(const std::string& name)
{
    return std::find(std::begin(kStoreSections), std::end(kStoreSections), name) != std::end(kStoreSections);
}

// Why a parsed store cannot be read; empty when it can.
std::string storeDamage(const Json::Value& root)
{
    // Tested first because the loop below looks members up by name, which needs an object.
    if (!root.isObject()) {
        return "the document is not a JSON object";
    }
    for (const char* member : kStoreSections) {
        const Json::Value& value = root[member];
        // A missing section reads as null and is accepted; the loader then finds no members in it.
        if (!value.isNull() && !value.isObject()) {
            return std::string("\"") + member + "\" is not an object";
        }
    }
    return {};
}

} // namespace

UserStats::UserStats(CallbackPump& pump, std::string storePath, uint64_t gameId, uint64_t userId)
    : _pump(pump)
    , _storePath(std::move(storePath))
    , _gameId(gameId)
    , _userId(userId)
{
    // The store is read at once, but nothing can be read or changed until `requestCurrentStats`
    // delivers its callback.
    loadStore();
}

void UserStats::setStatsReceivedCallback(std::function<void(const UserStatsReceived&)> callback)
{
    _onReceived = std::move(callback);
}

void UserStats::setStatsStoredCallback(std::function<void(const UserStatsStored&)> callback)
{
    _onStored = std::move(callback);
}

// Pops the front of that kind's queue. With nothing queued it returns a default `Outcome`: not
// refused, no I/O failure, `kResultOK`.
UserStats::Outcome UserStats::nextOutcome(Call call)
{
    auto found = _outcomes.find(call);
    if (found == _outcomes.end() || found->second.empty()) {
        return {};
    }
    Outcome outcome = found->second.front();
    found->second.pop_front();
    return outcome;
}

void UserStats::injectOutcome(Call call, Outcome outcome)
{
    _outcomes[call].push_back(outcome);
}

bool UserStats::requestCurrentStats()
{
    const Outcome outcome = nextOutcome(Call::RequestStats);
    if (outcome.refused) {
        return false;
    }
    // The pump's handle is dropped, so this result cannot be cancelled; the callback runs after
    // `_delay` further pumps.
    _pump.post(
        [this, outcome] {
            if (outcome.result == kResultOK) {
                // A successful receive replaces the local copy with the stored one, discarding
                // unsent local changes. On failure `_received` keeps its earlier value, yet the
                // callback still runs with the failing result.
                _local = _stored;
                _received = true;
            }
            if (_onReceived) {
                _onReceived({ _gameId, outcome.result });
            }
        },
        _delay);
    return true;
}

bool UserStats::getStat(const std::string& name, int32_t& value) const
{
    if (!_received) {
        return false;
    }
    auto found = _local.ints.find(name);
    // A name never set yields 0 and still counts as success.
    value = found == _local.ints.end() ? 0 : found->second;
    return true;
}

bool UserStats::getStat(const std::string& name, float& value) const
{
    if (!_received) {
        return false;
    }
    auto found = _local.floats.find(name);
    value = found == _local.floats.end() ? 0.0f : found->second;
    return true;
}

bool UserStats::setStat(const std::string& name, int32_t value)
{
    if (!_received) {
        return false;
    }
    _local.ints[name] = value;
    // The `int32_t` is widened to `double` for the record, which holds it exactly.
    record(Record::Kind::Stat, name, value);
    return true;
}

bool UserStats::setStat(const std::string& name, float value)
{
    // The store could not hold it.
    if (!_received || !std::isfinite(value)) {
        return false;
    }
    _local.floats[name] = value;
    record(Record::Kind::Stat, name, value);
    return true;
}

bool UserStats::storeStats()
{
    if (!_received) {
        return false;
    }
    // The outcome is taken only after the received check, so a refused early call leaves the
    // queued outcome for the next one.
    const Outcome outcome = nextOutcome(Call::StoreStats);
    if (outcome.refused) {
        return false;
    }
    _pump.post(
        [this, outcome] {
            int result = outcome.result;
            if (result == kResultOK) {
                // Kept so that a failed write puts `_stored` back and reports `kResultFail`.
                // `_local` keeps the changes, so a later `storeStats` sends them again.
                const Values previous = _stored;
                _stored = _local;
                if (!writeStore()) {
                    _stored = previous;
                    result = kResultFail;
                }
            } else if (result == kResultInvalidParam) {
                // The storefront rejected a value and reverted the local copy.
                _local = _stored;
            }
            // Reports the possibly rewritten result, e.g. `kResultFail` after a failed write even
            // though the outcome said OK.
            if (_onStored) {
                _onStored({ _gameId, result });
            }
        },
        _delay);
    return true;
}

bool UserStats::getAchievement(const std::string& name, bool& achieved) const
{
    if (!_received) {
        return false;
    }
    auto found = _local.achievements.find(name);
    // An achievement that is missing reads as false with success.
    achieved = found != _local.achievements.end() && found->second;
    return true;
}

void UserStats::record(Record::Kind kind, const std::string& name, double value)
{
    // Nothing is buffered while recording is off; turning it on later does not recover earlier
    // calls.
    if (_recording) {
        _records.push_back({ kind, name, value });
    }
}

bool UserStats::setAchievement(const std::string& name)
{
    if (!_received) {
        return false;
    }
    // Only sets an achievement; nothing on the local copy clears one.
    _local.achievements[name] = true;
    record(Record::Kind::Achievement, name, 1.0);
    return true;
}

CallHandle UserStats::findOrCreateLeaderboard(const std::string& name, LeaderboardSort, LeaderboardDisplay,
    std::function<void(const LeaderboardFindResult&, bool ioFailure)> done)
{
    // A no-op stands in for an empty `done`, so the posted result can call it unconditionally.
    if (!done) {
        done = [](const LeaderboardFindResult&, bool) {};
    }
    const Outcome outcome = nextOutcome(Call::FindLeaderboard);
    // The queued outcome is consumed even when the empty name then refuses the call.
    if (outcome.refused || name.empty()) {
        return 0;
    }
    return _pump.post(
        [this, outcome, name, done = std::move(done)] {
            // A failed find reports handle 0 and not found.
            if (outcome.ioFailure || outcome.result != kResultOK) {
                done({ 0, false }, outcome.ioFailure);
                return;
            }
            auto found = std::find_if(
                _boards.begin(), _boards.end(), [&name](const Board& board) { return board.name == name; });
            // A new board exists in memory even if writing the store fails; the write's result is
            // ignored here.
            if (found == _boards.end()) {
                _boards.push_back({ name, {}, {} });
                writeStore();
                found = _boards.end() - 1;
            }
            // The handle is the board's index plus 1, keeping 0 for a refused call; the third
            // board gets handle 3.
            done({ static_cast<uint64_t>(found - _boards.begin()) + 1, true }, false);
        },
        _delay);
}

CallHandle UserStats::uploadLeaderboardScore(uint64_t board, LeaderboardUpload method, int32_t score,
    std::function<void(const LeaderboardScoreUploaded&, bool ioFailure)> done)
{
    if (!done) {
        done = [](const LeaderboardScoreUploaded&, bool) {};
    }
    const Outcome outcome = nextOutcome(Call::UploadScore);
    // Valid handles run from 1 to the number of boards; with two boards, handles 0 and 3 are
    // refused.
    if (outcome.refused || board == 0 || board > _boards.size()) {
        return 0;
    }
    // Recorded when sent, before the outcome is known, so the records also hold uploads whose
    // result later fails.
    record(Record::Kind::Upload, _boards[board - 1].name, score);
    return _pump.post(
        [this, outcome, board, method, score, done = std::move(done)] {
            if (outcome.ioFailure || outcome.result != kResultOK) {
                done({ false, board, score }, outcome.ioFailure);
                return;
            }
            auto& scores = _boards[board - 1].scores;
            auto found = scores.find(_userId);
            // KeepBest keeps an existing score that is at least the new one. Example: stored 500,
            // upload 400 keeps 500, yet reports success with score 400. ForceUpdate always
            // replaces the score.
            const bool keep
                = method == LeaderboardUpload::KeepBest && found != scores.end() && found->second >= score;
            bool success = true;
            if (!keep) {
                // Copied so a failed write restores the board's scores and reports failure.
                const auto previous = scores;
                scores[_userId] = score;
                if (!writeStore()) {
                    scores = previous;
                    success = false;
                }
            }
            done({ success, board, score }, false);
        },
        _delay);
}

CallHandle UserStats::downloadLeaderboardEntries(uint64_t board, LeaderboardRequest request, int rangeStart,
    int rangeEnd, std::function<void(const std::vector<LeaderboardEntry>&, bool ioFailure)> done)
{
    if (!done) {
        done = [](const std::vector<LeaderboardEntry>&, bool) {};
    }
    const Outcome outcome = nextOutcome(Call::DownloadEntries);
    if (outcome.refused || board == 0 || board > _boards.size()) {
        return 0;
    }
    return _pump.post(
        [this, outcome, board, request, rangeStart, rangeEnd, done = std::move(done)] {
            if (outcome.ioFailure || outcome.result != kResultOK) {
                // Both an I/O failure and a non-OK result come back as an empty list flagged as an
                // I/O failure.
                done({}, true);
                return;
            }
            const Board& source = _boards[board - 1];
            // Ranks are recomputed from the scores on every download.
            const std::vector<LeaderboardEntry> ranked = rankedEntries(source);
            // 0 means the user has no score on this board.
            int32_t userRank = 0;
            for (const LeaderboardEntry& entry : ranked) {
                if (entry.user == _userId) {
                    userRank = entry.globalRank;
                }
            }
            std::vector<LeaderboardEntry> rows;
            for (const LeaderboardEntry& entry : ranked) {
                bool wanted = false;
                switch (request) {
                case LeaderboardRequest::Global:
                    // A start below 1 counts as 1, so the range 0..10 yields ranks 1 to 10.
                    wanted = entry.globalRank >= std::max(1, rangeStart) && entry.globalRank <= rangeEnd;
                    break;
                case LeaderboardRequest::GlobalAroundUser:
                    // Offsets are relative to the user's rank: rank 5 with the range -2..2 yields
                    // ranks 3 to 7. A user without a score gets no rows.
                    wanted = userRank > 0 && entry.globalRank - userRank >= rangeStart
                        && entry.globalRank - userRank <= rangeEnd;
                    break;
                case LeaderboardRequest::Friends: {
                    auto isFriend = source.friends.find(entry.user);
                    // The user's own row plus every user flagged as a friend; the range plays no
                    // part.
                    wanted = entry.user == _userId || (isFriend != source.friends.end() && isFriend->second);
                    break;
                }
                }
                if (wanted) {
                    rows.push_back(entry);
                }
            }
            done(rows, false);
        },
        _delay);
}

// Sorts by score from highest to lowest, whatever sort the board was created with. Each row gets
// its own rank, even on ties. Ties keep ascending user-id order, because the map iterates by id
// and the sort is stable. For example, {3:100, 7:100, 9:200} ranks 9 first, 3 second and 7 third.
std::vector<LeaderboardEntry> UserStats::rankedEntries(const Board& board) const
{
    std::vector<LeaderboardEntry> ranked;
    for (const auto& [user, score] : board.scores) {
        ranked.push_back({ user, 0, score });
    }
    std::stable_sort(ranked.begin(), ranked.end(),
        [](const LeaderboardEntry& a, const LeaderboardEntry& b) { return a.score > b.score; });
    for (std::size_t i = 0; i < ranked.size(); ++i) {
        ranked[i].globalRank = static_cast<int32_t>(i) + 1;
    }
    return ranked;
}

// A test hook that bypasses the pump and the outcome queue and writes the store at once.
void UserStats::addLeaderboardEntry(const std::string& name, uint64_t user, int32_t score, bool isFriend)
{
    auto found = std::find_if(
        _boards.begin(), _boards.end(), [&name](const Board& board) { return board.name == name; });
    if (found == _boards.end()) {
        _boards.push_back({ name, {}, {} });
        found = _boards.end() - 1;
    }
    found->scores[user] = score;
    found->friends[user] = isFriend;
    writeStore();
}

// Reads `_stored`, the copy that is written to disk, not the game's `_local` copy.
int32_t UserStats::storedIntStat(const std::string& name) const
{
    auto found = _stored.ints.find(name);
    return found == _stored.ints.end() ? 0 : found->second;
}

bool UserStats::storedAchievement(const std::string& name) const
{
    auto found = _stored.achievements.find(name);
    return found != _stored.achievements.end() && found->second;
}

// Changes only the stored copy. The game sees the value after its next successful
// `requestCurrentStats`.
void UserStats::setStoredIntStat(const std::string& name, int32_t value)
{
    _stored.ints[name] = value;
    writeStore();
}

void UserStats::setStoredAchievement(const std::string& name, bool achieved)
{
    _stored.achievements[name] = achieved;
    writeStore();
}

void UserStats::loadStore()
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(_storePath, error);
    // A size error (for example, a missing file) is left for the read below to classify.
    if (!error && size > kMaxStoreBytes) {
        setStoreAside("it is " + std::to_string(size) + " bytes, larger than any real store");
        return;
    }
    std::string bytes;
    std::string reason;
    // The limit is one byte past the maximum, so a file that grew since its size was taken reads
    // as too large below rather than being cut short.
    switch (platform::readRegularFile(_storePath, kMaxStoreBytes + 1, &bytes, &reason)) {
    case platform::FileRead::Read:
        break;
    case platform::FileRead::Missing:
        // No store yet: the stats start empty, and the first write creates the file.
        return;
    case platform::FileRead::NotRegular:
        setStoreAside("it is not a regular file");
        return;
    case platform::FileRead::Failed:
        // Nothing says the store is damaged: writing a new one over it would lose it.
        _storeKept = true;
        base::logLine("UserStats: %s; it stays untouched and is not written, starting with empty stats",
            reason.c_str());
        return;
    }
    // It grew after its size was taken.
    if (bytes.size() > kMaxStoreBytes) {
        setStoreAside("it is larger than any real store");
        return;
    }
    Json::Value root;
    std::string damage;
    std::string ignored;
    // Parsed as is first. Only when that fails and the infinity spelling occurs is it parsed again
    // with nulls. If the retry also fails, `damage` keeps the first parse's reason.
    if (platform::parseJsonText(bytes, &root, &damage)
        || (bytes.find(kInfinity) != std::string::npos
            && platform::parseJsonText(withoutInfinities(bytes), &root, &ignored))) {
        damage = storeDamage(root);
    }
    if (!damage.empty()) {
        setStoreAside(damage);
        return;
    }
    // True only when every top-level member is one of the four sections; an empty object also
    // counts as own.
    _storeOwn = true;
    for (const std::string& name : root.getMemberNames()) {
        _storeOwn = _storeOwn && isStoreSection(name);
    }
    for (const std::string& name : root["stats"].getMemberNames()) {
        // A stat that is not an int is dropped without a log line, unlike floats.
        if (root["stats"][name].isInt()) {
            _stored.ints[name] = root["stats"][name].asInt();
        }
    }
    for (const std::string& name : root["floats"].getMemberNames()) {
        const Json::Value& value = root["floats"][name];
        // A null left by `withoutInfinities` fails `isNumeric`, and a number too large for `float`
        // fails `isfinite`; both are logged and dropped.
        if (value.isNumeric() && std::isfinite(value.asFloat())) {
            _stored.floats[name] = value.asFloat();
        } else {
            base::logLine("UserStats: the float stat '%s' in '%s' is not a float; dropped", name.c_str(),
                _storePath.c_str());
        }
    }
    for (const std::string& name : root["achievements"].getMemberNames()) {
        // A value that is not a bool is kept as an unearned achievement.
        _stored.achievements[name]
            = root["achievements"][name].isBool() && root["achievements"][name].asBool();
    }
    for (const std::string& name : root["leaderboards"].getMemberNames()) {
        Board board { name, {}, {} };
        for (const Json::Value& row : root["leaderboards"][name]) {
            // A row without an object shape, a string user and an int score is skipped alone; the
            // rest of the board is still read.
            if (!row.isObject() || !row["user"].isString() || !row["score"].isInt()) {
                continue;
            }
            // `strtoull` gives 0 for text that is not a number. If two rows name the same user,
            // the later one wins.
            const uint64_t user = std::strtoull(row["user"].asCString(), nullptr, 10);
            board.scores[user] = row["score"].asInt();
            board.friends[user] = row["friend"].isBool() && row["friend"].asBool();
        }
        _boards.push_back(std::move(board));
    }
}

void UserStats::setStoreAside(const std::string& damage)
{
    // An empty name means the store could not be set aside.
    const std::string aside = platform::setAside(_storePath);
    if (aside.empty()) {
        // Writing a new store over it would lose what it holds.
        _storeKept = true;
        base::logLine(
            "UserStats: '%s' is damaged (%s) and cannot be set aside; it stays untouched and is not written, "
            "starting with empty stats",
            _storePath.c_str(), damage.c_str());
        return;
    }
    base::logLine("UserStats: '%s' is damaged (%s); kept as '%s', starting with empty stats",
        _storePath.c_str(), damage.c_str(), aside.c_str());
}

// Rebuilt in full from `_stored` and `_boards` on each call; `_local` is never written.
bool UserStats::writeStore() const
{
    Json::Value root(Json::objectValue);
    root["stats"] = Json::Value(Json::objectValue);
    root["floats"] = Json::Value(Json::objectValue);
    root["achievements"] = Json::Value(Json::objectValue);
    root["leaderboards"] = Json::Value(Json::objectValue);
    for (const auto& [name, value] : _stored.ints) {
        root["stats"][name] = value;
    }
    for (const auto& [name, value] : _stored.floats) {
        // The reader refuses what the writer makes of a value beyond the range.
        if (std::isfinite(value)) {
            root["floats"][name] = value;
        }
    }
    for (const auto& [name, value] : _stored.achievements) {
        root["achievements"][name] = value;
    }
    for (const Board& board : _boards) {
        Json::Value rows(Json::arrayValue);
        for (const auto& [user, score] : board.scores) {
            Json::Value row(Json::objectValue);
            // A decimal string, the only form the loader accepts for a user.
            row["user"] = std::to_string(user);
            row["score"] = score;
            auto isFriend = board.friends.find(user);
            row["friend"] = isFriend != board.friends.end() && isFriend->second;
            rows.append(row);
        }
        root["leaderboards"][board.name] = rows;
    }
    Json::StreamWriterBuilder builder;
    builder["indentation"] = " ";
    const std::string text = Json::writeString(builder, root) + "\n";
    // A kept store is never written, and this failure is neither logged nor counted in
    // `_storeUnwritable`.
    if (_storeKept) {
        return false;
    }
    std::string reason;
    // A store the reader would set aside is not written: the last good one stays.
    const bool fits = text.size() <= kMaxStoreBytes;
    if (!fits) {
        reason = "'" + _storePath + "' would be " + std::to_string(text.size()) + " bytes, more than the "
            + std::to_string(kMaxStoreBytes) + " it may hold; not written";
    }
    platform::WriteOptions options;
    // The write follows a link only when the store that was read held only this storefront's
    // sections.
    options.throughLink = _storeOwn;
    options.note = [this](const std::string& line) {
        // `_notes` makes each distinct note log once for the life of this object.
        if (_notes.insert(line).second) {
            base::logLine("UserStats: %s", line.c_str());
        }
    };
    // An oversized document skips the write entirely and uses the reason built above.
    const bool written = fits && platform::writeFileAtomically(_storePath, text.data(), text.size(), &reason, options);
    // Logged only when a write fails after a success (or on the first failure). A success clears
    // `_storeUnwritable`, so the next failure is logged again.
    if (!written && !_storeUnwritable) {
        base::logLine("UserStats: %s; its later failed writes are not logged", reason.c_str());
    }
    _storeUnwritable = !written;
    return written;
}

} // namespace steam
