#pragma once

#include "engine/foundation/Ref.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// One view of a storefront leaderboard: its name, which rows to download and
// the rows last downloaded. The base keeps the completions and talks to no
// storefront. Completions run on the main thread, from the storefront's
// callback pump or at once when the board cannot act.
class dzLeaderboard : public engine::Ref {
public:
    struct Entry {
        std::string name;
        int32_t score = 0;
        int32_t globalRank = -1;
        int32_t index = 0;
        bool isCurrentUser = false;
    };
    enum RequestType : int32_t { Global = 0, Friends = 1, AroundUser = 2 };
    enum OperationState : int32_t { Idle = 0, Downloading = 1, Uploading = 2, Succeeded = 3 };

    using OpenCompletion = std::function<void(dzLeaderboard*, bool)>;
    using UploadCompletion = std::function<void(dzLeaderboard*, bool)>;
    using DownloadCompletion = std::function<void(dzLeaderboard*, const std::vector<Entry>*, bool)>;

    ~dzLeaderboard() override = default;

    virtual void open(const std::string& boardName, int32_t requestType, OpenCompletion done);
    virtual void setTitle(const std::string& title) { _title = title; }
    virtual void uploadScore(int32_t score, UploadCompletion done);
    virtual void downloadEntries(DownloadCompletion done);
    virtual void setRange(std::pair<int32_t, int32_t> range);
    // Forgets the upload and download completions (a pending open stays).
    virtual void dropCallbacks();
    virtual void setRequestType(int32_t requestType) { _requestType = requestType; }

    // Whether opening has ended (found or failed).
    virtual bool isOpened() const { return true; }

    const std::string& getBoardName() const { return _boardName; }
    const std::string& getTitle() const { return _title; }
    int32_t getRequestType() const { return _requestType; }
    int32_t getOperationState() const { return _operationState; }
    const std::vector<Entry>& getEntries() const { return _entries; }
    bool hasUserEntry() const { return _hasUserEntry; }
    const Entry& getUserEntry() const { return _userEntry; }
    std::pair<int32_t, int32_t> getRange() const { return { _rangeStart, _rangeEnd }; }

protected:
    std::string _boardName;
    std::string _title;
    int32_t _requestType = Global;
    int32_t _operationState = Idle;
    std::vector<Entry> _entries;
    Entry _userEntry;
    int32_t _rangeStart = 0;
    int32_t _rangeEnd = 1;
    bool _hasUserEntry = false;
    UploadCompletion _onUploaded;
    OpenCompletion _onOpened;
    DownloadCompletion _onDownloaded;
};

// A name as a leaderboard shows it: valid UTF-8 (bad bytes become '?'),
// control characters removed, at most 32 characters.
std::string leaderboardDisplayName(const std::string& name);

// Empties a completion slot, then calls what it held (if anything), so a
// completion that starts the next operation may fill the slot again.
template <typename Completion, typename... Args> void completeOnce(Completion& slot, Args... args)
{
    Completion done = std::move(slot);
    slot = nullptr;
    if (done) {
        done(args...);
    }
}
