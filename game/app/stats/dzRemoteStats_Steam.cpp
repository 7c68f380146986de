/*
 * Connects the stat table to the storefront's user stats. The constructor registers received and
 * stored handlers, and the destructor clears them. update pumps the storefront's callbacks, which
 * is where onStatsReceived and onStatsStored run. Received values are copied into the table's
 * remote records. storeStats writes those records back only after a receive has succeeded.
 * Completions are called through report and kept afterwards, so a later event can call the same
 * completion again.
 */
#include "game/app/stats/dzRemoteStats_Steam.h"

#include "engine/foundation/Log.h"
#include "platform/steam/Storefront.h"

namespace {

// Gives null when no storefront is running; every caller checks for that.
steam::UserStats* userStats()
{
    steam::Storefront* storefront = steam::Storefront::get();
    return storefront != nullptr ? &storefront->userStats() : nullptr;
}

void report(const std::function<void(bool)>& done, bool ok)
{
    if (done) {
        done(ok);
    }
}

} // namespace

dzRemoteStats_Steam::dzRemoteStats_Steam(dzStats* owner)
    : dzRemoteStats(owner)
{
    steam::Storefront* storefront = steam::Storefront::get();
    if (storefront == nullptr) {
        engine::logMessage("stats: no storefront running; remote stats and achievements are off");
        return;
    }
    // Only the low 24 bits of the app id are compared with the game id of incoming events. For
    // example, app id 0x12345678 gives 0x345678.
    _gameId = storefront->appId() & 0xffffffu;
    storefront->userStats().setStatsReceivedCallback([this](const steam::UserStatsReceived& received) {
        onStatsReceived(received.gameId, received.result);
    });
    storefront->userStats().setStatsStoredCallback(
        [this](const steam::UserStatsStored& stored) { onStatsStored(stored.gameId, stored.result); });
}

dzRemoteStats_Steam::~dzRemoteStats_Steam()
{
    if (steam::UserStats* stats = userStats()) {
        stats->setStatsReceivedCallback({});
        stats->setStatsStoredCallback({});
    }
}

void dzRemoteStats_Steam::requestStats(dzStatTable* table, std::function<void(bool)> done)
{
    dzRemoteStats::requestStats(table, std::move(done));
    // Blocks storeStats until these fresh stats have arrived.
    _received = false;
    steam::UserStats* stats = userStats();
    // Pending only if the storefront accepted the request; a refusal reports false at once.
    _requestPending = stats != nullptr && stats->requestCurrentStats();
    if (!_requestPending) {
        engine::logMessage("stats: the storefront refused the request for the stats");
        report(_onReceived, false);
    }
}

// Reads only remote records that hold an integer or float. The record's current type decides which
// getStat is called. A failed read keeps the old value.
void dzRemoteStats_Steam::readStats()
{
    steam::UserStats* stats = userStats();
    if (stats == nullptr || _table == nullptr) {
        return;
    }
    for (dzStatRecord& record : *_table) {
        if (record.storage != dzStatRecord::Remote) {
            continue;
        }
        if (record.value.getType() == engine::Value::Type::INTEGER) {
            int32_t value = 0;
            if (stats->getStat(record.name, value)) {
                record.value = value;
            }
        } else if (record.value.getType() == engine::Value::Type::FLOAT) {
            float value = 0.0f;
            if (stats->getStat(record.name, value)) {
                record.value = value;
            }
        }
    }
}

void dzRemoteStats_Steam::onStatsReceived(uint64_t gameId, int result)
{
    // Events for another game id are ignored without touching the pending flag or the completion.
    if (gameId != _gameId) {
        return;
    }
    _requestPending = false;
    if (result != steam::kResultOK) {
        engine::logMessage("stats: the storefront's stats did not arrive (result %d)", result);
        report(_onReceived, false);
        return;
    }
    // Marking the stats as received is what unlocks storeStats.
    _received = true;
    readStats();
    report(_onReceived, true);
}

void dzRemoteStats_Steam::storeStats(std::function<void(bool)> done)
{
    dzRemoteStats::storeStats(std::move(done));
    steam::UserStats* stats = userStats();
    if (stats == nullptr || _table == nullptr) {
        report(_onStored, false);
        return;
    }
    // Before the storefront's values arrived the records hold only this
    // session's counts; storing them would overwrite the player's totals.
    if (!_received) {
        if (!_requestPending) {
            // Asks again unless a request is already out, so a later store can succeed once the
            // stats arrive.
            _requestPending = stats->requestCurrentStats();
        }
        engine::logMessage("stats: not stored, the storefront's stats have not arrived yet");
        report(_onStored, false);
        return;
    }
    for (const dzStatRecord& record : *_table) {
        if (record.storage != dzStatRecord::Remote) {
            continue;
        }
        if (record.value.getType() == engine::Value::Type::INTEGER) {
            stats->setStat(record.name, static_cast<int32_t>(record.value.asInt()));
        } else if (record.value.getType() == engine::Value::Type::FLOAT) {
            stats->setStat(record.name, record.value.asFloat());
        }
    }
    // If the storefront accepts the store, the outcome arrives later through onStatsStored.
    if (!stats->storeStats()) {
        engine::logMessage("stats: the storefront refused to store the stats");
        report(_onStored, false);
    }
}

void dzRemoteStats_Steam::onStatsStored(uint64_t gameId, int result)
{
    if (gameId != _gameId) {
        return;
    }
    if (result == steam::kResultOK) {
        // A success re-arms the failure log for the next failure.
        _storeFailureLogged = false;
        report(_onStored, true);
        return;
    }
    // Logged once until a store succeeds: a folder that cannot be written fails every store.
    if (!_storeFailureLogged) {
        engine::logMessage("stats: the storefront did not store the stats (result %d)", result);
        _storeFailureLogged = true;
    }
    if (result == steam::kResultInvalidParam) {
        // The storefront reverted a value it rejected: take its values again.
        readStats();
    }
    report(_onStored, false);
}

void dzRemoteStats_Steam::update()
{
    // Without a storefront nothing is pumped, so no stats callback ever runs.
    if (steam::Storefront* storefront = steam::Storefront::get()) {
        storefront->runCallbacks();
    }
}

bool dzRemoteStats_Steam::isAchieved(const std::string& name, bool& achieved)
{
    steam::UserStats* stats = userStats();
    // achieved is cleared first, so it reads false when there is no storefront or the query fails.
    achieved = false;
    return stats != nullptr && stats->getAchievement(name, achieved);
}

bool dzRemoteStats_Steam::setAchievement(const std::string& name)
{
    steam::UserStats* stats = userStats();
    return stats != nullptr && stats->setAchievement(name);
}
