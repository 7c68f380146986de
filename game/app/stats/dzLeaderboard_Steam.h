#pragma once

#include "game/app/stats/dzLeaderboard.h"

#include <cstdint>

// A leaderboard view over the storefront's leaderboards. Without a running
// storefront opening fails at once.
class dzLeaderboard_Steam : public dzLeaderboard {
public:
    ~dzLeaderboard_Steam() override;

    void open(const std::string& boardName, int32_t requestType, OpenCompletion done) override;
    void uploadScore(int32_t score, UploadCompletion done) override;
    void downloadEntries(DownloadCompletion done) override;
    // Cancels a pending upload or download; a pending find stays.
    void dropCallbacks() override;
    bool isOpened() const override { return _findCall == 0; }

    uint64_t getHandle() const { return _handle; }

private:
    void cancel(uint64_t& call);

    uint64_t _findCall = 0;
    uint64_t _uploadCall = 0;
    uint64_t _downloadCall = 0;
    uint64_t _handle = 0;
    int32_t _pendingScore = 0;
};
