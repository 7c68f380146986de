#pragma once

#include "engine/foundation/Value.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One named stat: a remote one lives in the storefront's user stats, a local
// one in "save.sav" under its name.
struct dzStatRecord {
    enum Storage : int32_t { Remote = 0, Local = 1 };

    std::string name;
    engine::Value value;
    int32_t storage = Remote;
};

using dzStatTable = std::vector<dzStatRecord>;

class dzStats;

// The storefront side of the stats. The base keeps the table, the owner and
// the completions and talks to no storefront.
class dzRemoteStats {
public:
    explicit dzRemoteStats(dzStats* owner)
        : _owner(owner)
    {
    }
    virtual ~dzRemoteStats() = default;

    // Asks for the remote stats; they are copied into the table's remote
    // records when they arrive, then `done` (may be empty) gets the outcome.
    virtual void requestStats(dzStatTable* table, std::function<void(bool)> done);
    // Sends the remote records (and set achievements); `done` gets the outcome.
    virtual void storeStats(std::function<void(bool)> done);
    // Once per frame: the storefront's callback pump.
    virtual void update() { }
    // Dispatches "event_dz_remote_stats_opened" with a pointer to the value.
    virtual void notifyOpened(int32_t value);
    // Achievements by API name: whether achieved (false when unknown), and
    // setting one; false when the storefront refused.
    virtual bool isAchieved(const std::string& name, bool& achieved);
    virtual bool setAchievement(const std::string& name);

protected:
    dzStatTable* _table = nullptr;
    dzStats* _owner = nullptr;
    std::function<void(bool)> _onReceived;
    std::function<void(bool)> _onStored;
};
