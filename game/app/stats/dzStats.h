#pragma once

#include "game/app/stats/dzRemoteStats.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The stats, achievements and coin balance. Thirteen integer stats, all 0 at
// start: twelve remote ones and "total_currency" (local). A change marks the
// store dirty and the next update() saves: remote stats to the storefront,
// local ones into "save.sav", which is written. Remote stats are stored only
// after the storefront's values were received, so a store never replaces the
// player's totals with the counts of one session. Main thread only.
class dzStats {
public:
    static constexpr int kAchievementCount = 24;

    // The store, created on first use (which loads it).
    static dzStats* getInstance();
    // For tests: replaces the store by a new one, loaded at once, with the
    // storefront backend or without any.
    static dzStats* resetInstance(bool withStorefront);

    dzStats() = default;
    virtual ~dzStats() = default;

    // Every frame: pumps the storefront's callbacks, then saves when dirty.
    virtual void update(float dt);
    // Requests the remote stats and reads the local ones from "save.sav".
    virtual void load();
    // Stores the stats and writes "save.sav"; true when the file was written.
    virtual bool save();
    // Fills the table, creates the storefront backend and loads.
    virtual bool init();

    // Saves now when a change is waiting: call once at shutdown so the last
    // frame's changes are not lost.
    void flush();

    // Null when no stat has that name.
    dzStatRecord* findStat(const std::string& name);
    // Adds to an integer, float or double stat, marks dirty and notifies.
    // An unknown name is ignored with a log line.
    void addToStat(const std::string& name, const engine::Value& delta);
    // Dispatches "hey" with the record as user data.
    void notifyStatChanged(dzStatRecord* record);
    // Sets the achievement unless already achieved, and marks dirty.
    void setAchievement(const std::string& apiName);

    void markDirty() { _dirty = true; }
    bool isDirty() const { return _dirty; }
    dzStatTable& getTable() { return _table; }
    dzRemoteStats* getRemote() { return _remote.get(); }

private:
    bool _dirty = false;
    std::unique_ptr<dzRemoteStats> _remote;
    dzStatTable _table;
    bool _withStorefront = true;
};

// The achievement API name of index 0..23; null outside.
const char* achievementName(int index);
// Sets the achievement of index 0..23; others are ignored with a log line.
void unlockAchievement(int index);

// The coin balance: the stat "total_currency".
int getTotalCurrency();
// Sets the balance; nothing when it is unchanged, else marks the store dirty
// and notifies.
void setTotalCurrency(int coins);

// a + b held at the int range: counts and coin sums never wrap.
int addSaturating(int a, int b);
