#pragma once

#include "game/app/stats/dzRemoteStats.h"

#include <cstdint>

// The stats backend over the storefront's user stats. Without a running
// storefront every request and store fails at once.
class dzRemoteStats_Steam : public dzRemoteStats {
public:
    explicit dzRemoteStats_Steam(dzStats* owner);
    ~dzRemoteStats_Steam() override;

    void requestStats(dzStatTable* table, std::function<void(bool)> done) override;
    void storeStats(std::function<void(bool)> done) override;
    void update() override;
    bool isAchieved(const std::string& name, bool& achieved) override;
    bool setAchievement(const std::string& name) override;

    // Whether the storefront's values have arrived since the last request.
    bool hasReceived() const { return _received; }

private:
    void onStatsReceived(uint64_t gameId, int result);
    void onStatsStored(uint64_t gameId, int result);
    void readStats();

    uint64_t _gameId = 0;
    bool _received = false;
    bool _requestPending = false;
    // A failed store was logged; cleared by the next one that succeeds.
    bool _storeFailureLogged = false;
};
