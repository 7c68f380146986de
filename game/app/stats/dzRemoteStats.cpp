/*
 * Keeps the stat table and completions for the storefront side without contacting any storefront.
 * Its requests never call their completions, and achievement queries always report false.
 */
#include "game/app/stats/dzRemoteStats.h"

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"

void dzRemoteStats::requestStats(dzStatTable* table, std::function<void(bool)> done)
{
    _table = table;
    _onReceived = std::move(done);
}

void dzRemoteStats::storeStats(std::function<void(bool)> done)
{
    _onStored = std::move(done);
}

void dzRemoteStats::notifyOpened(int32_t value)
{
    // The event carries the address of this call's own copy of the value, which stays valid only
    // while the dispatch runs.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        "event_dz_remote_stats_opened", &value);
}

bool dzRemoteStats::isAchieved(const std::string&, bool& achieved)
{
    achieved = false;
    return false;
}

bool dzRemoteStats::setAchievement(const std::string&)
{
    return false;
}
