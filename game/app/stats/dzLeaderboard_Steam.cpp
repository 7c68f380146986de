/*
 * Drives one leaderboard view through the storefront's find, upload and download calls. Each call
 * kind keeps a pending call id, where zero means none. Each operation stores its completion
 * through the base, cancels an earlier call of the same kind and starts a new one. If no id
 * results, because there is no storefront, no handle or the storefront refused, the operation
 * completes at once with false. A call's callback clears its id before completing. The destructor
 * cancels all three calls, because their callbacks capture this.
 */
#include "game/app/stats/dzLeaderboard_Steam.h"

#include "engine/foundation/Log.h"
#include "platform/steam/Storefront.h"

namespace {

// Global, and any value that is neither Friends nor AroundUser, map to the storefront's Global
// request.
steam::LeaderboardRequest requestOf(int32_t requestType)
{
    switch (requestType) {
    case dzLeaderboard::Friends:
        return steam::LeaderboardRequest::Friends;
    case dzLeaderboard::AroundUser:
        return steam::LeaderboardRequest::GlobalAroundUser;
    default:
        return steam::LeaderboardRequest::Global;
    }
}

} // namespace

dzLeaderboard_Steam::~dzLeaderboard_Steam()
{
    cancel(_findCall);
    cancel(_uploadCall);
    cancel(_downloadCall);
}

// Clears the id even when no storefront is running, so the board never waits on that call again.
void dzLeaderboard_Steam::cancel(uint64_t& call)
{
    if (call != 0) {
        if (steam::Storefront* storefront = steam::Storefront::get()) {
            storefront->pump().cancel(call);
        }
        call = 0;
    }
}

void dzLeaderboard_Steam::open(const std::string& boardName, int32_t requestType, OpenCompletion done)
{
    dzLeaderboard::open(boardName, requestType, std::move(done));
    // A second open drops the earlier lookup, and with it that lookup's callback.
    cancel(_findCall);
    steam::Storefront* storefront = steam::Storefront::get();
    if (storefront != nullptr) {
        _findCall = storefront->userStats().findOrCreateLeaderboard(boardName,
            steam::LeaderboardSort::Descending, steam::LeaderboardDisplay::Numeric,
            [this](const steam::LeaderboardFindResult& result, bool ioFailure) {
                _findCall = 0;
                // The board counts as opened only if the storefront found or created it and no I/O
                // failure occurred.
                const bool ok = result.found && !ioFailure;
                if (ok) {
                    // On failure the earlier handle stays, which is 0 for a fresh board. Later
                    // uploads and downloads then fail at once.
                    _handle = result.handle;
                } else {
                    engine::logMessage("leaderboard '%s' cannot be opened", _boardName.c_str());
                    _operationState = Idle;
                }
                completeOnce(_onOpened, this, ok);
            });
    }
    // Id 0 here means no lookup was started, so the open completion runs inside open with false.
    if (_findCall == 0) {
        engine::logMessage("leaderboard '%s': the storefront refused to look it up", boardName.c_str());
        _operationState = Idle;
        completeOnce(_onOpened, this, false);
    }
}

void dzLeaderboard_Steam::uploadScore(int32_t score, UploadCompletion done)
{
    dzLeaderboard::uploadScore(score, std::move(done));
    cancel(_uploadCall);
    steam::Storefront* storefront = steam::Storefront::get();
    // Uploads need the handle from a successful open.
    if (_handle != 0 && storefront != nullptr) {
        _operationState = Uploading;
        // The score is kept only for the failure log in the callback.
        _pendingScore = score;
        _uploadCall
            = storefront->userStats().uploadLeaderboardScore(_handle, steam::LeaderboardUpload::KeepBest,
                score, [this](const steam::LeaderboardScoreUploaded& result, bool ioFailure) {
                    _uploadCall = 0;
                    const bool ok = result.success && !ioFailure;
                    _operationState = ok ? Succeeded : Idle;
                    if (!ok) {
                        engine::logMessage("leaderboard '%s': the score %d was not uploaded",
                            _boardName.c_str(), _pendingScore);
                    }
                    completeOnce(_onUploaded, this, ok);
                });
    }
    // With no call started, the upload fails at once inside uploadScore.
    if (_uploadCall == 0) {
        _operationState = Idle;
        completeOnce(_onUploaded, this, false);
    }
}

void dzLeaderboard_Steam::downloadEntries(DownloadCompletion done)
{
    dzLeaderboard::downloadEntries(std::move(done));
    cancel(_downloadCall);
    steam::Storefront* storefront = steam::Storefront::get();
    if (_handle != 0 && storefront != nullptr) {
        _operationState = Downloading;
        _downloadCall = storefront->userStats().downloadLeaderboardEntries(_handle, requestOf(_requestType),
            _rangeStart, _rangeEnd, [this](const std::vector<steam::LeaderboardEntry>& rows, bool ioFailure) {
                _downloadCall = 0;
                // An I/O failure leaves the previous rows untouched and passes null instead of the
                // entries.
                if (ioFailure) {
                    _operationState = Idle;
                    completeOnce(_onDownloaded, this, static_cast<const std::vector<Entry>*>(nullptr), false);
                    return;
                }
                steam::Storefront* storefront = steam::Storefront::get();
                // The rows are replaced. Each entry's index is its position in this download.
                _entries.clear();
                for (const steam::LeaderboardEntry& row : rows) {
                    Entry entry;
                    entry.name = leaderboardDisplayName(storefront->personaName(row.user));
                    entry.score = row.score;
                    entry.globalRank = row.globalRank;
                    entry.index = static_cast<int32_t>(_entries.size());
                    // The player's own row is also copied to _userEntry for direct access.
                    entry.isCurrentUser = row.user == storefront->userId();
                    if (entry.isCurrentUser) {
                        _hasUserEntry = true;
                        _userEntry = entry;
                    }
                    _entries.push_back(std::move(entry));
                }
                _operationState = Succeeded;
                // The completion receives a pointer to the board's own entries, so the pointer
                // reflects whatever a later download writes there.
                completeOnce(_onDownloaded, this, static_cast<const std::vector<Entry>*>(&_entries), true);
            });
    }
    if (_downloadCall == 0) {
        _operationState = Idle;
        completeOnce(_onDownloaded, this, static_cast<const std::vector<Entry>*>(nullptr), false);
    }
}

// The calls are cancelled first so their callbacks cannot run after the completions are cleared. A
// pending find is left alone.
void dzLeaderboard_Steam::dropCallbacks()
{
    cancel(_uploadCall);
    cancel(_downloadCall);
    dzLeaderboard::dropCallbacks();
}
