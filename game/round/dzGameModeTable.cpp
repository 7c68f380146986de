#include "game/round/dzGameModeTable.h"

#include "game/app/dzGameSetup.h"
#include "game/modes/dzGmArcadeManager.h"
#include "game/modes/dzGmBarrelsManager.h"
#include "game/modes/dzGmFollowupManager.h"
#include "game/modes/dzGmSpotlightManager.h"

#include <utility>

namespace {

// The entry of a manager whose set-up is its setupFromFile.
template <typename Manager>
dzGameModeTable::Entry entryFor(int32_t mode, int32_t subMode)
{
    dzGameModeTable::Entry entry;
    entry.mode = mode;
    entry.subMode = subMode;
    entry.make = [] { return static_cast<dzGmBaseManager*>(new Manager()); };
    entry.setup = [](dzGmBaseManager& manager, gbxWorld* world, dzEntityWorld* entities,
                      std::vector<gbxPlayer*>* players, const std::string& configPath) {
        return static_cast<Manager&>(manager).setupFromFile(world, entities, players, configPath);
    };
    return entry;
}

std::vector<dzGameModeTable::Entry>& table()
{
    static std::vector<dzGameModeTable::Entry> entries = dzGameModeTable::gameEntries();
    return entries;
}

} // namespace

const dzGameModeTable::Entry* dzGameModeTable::find(int32_t mode, int32_t subMode)
{
    for (const Entry& entry : table()) {
        if (entry.mode == mode && (entry.subMode == kAnySubMode || entry.subMode == subMode)) {
            return &entry;
        }
    }
    return nullptr;
}

void dzGameModeTable::set(std::vector<Entry> entries)
{
    table() = std::move(entries);
}

void dzGameModeTable::reset()
{
    table() = gameEntries();
}

std::vector<dzGameModeTable::Entry> dzGameModeTable::gameEntries()
{
    return {
        entryFor<dzGmArcadeManager>(kDzGameModeArcade, kAnySubMode),
        entryFor<dzGmBarrelsManager>(kDzGameModeCampaign, kDzGameSubModeBarrels),
        entryFor<dzGmSpotlightManager>(kDzGameModeCampaign, kDzGameSubModeSpotlight),
        entryFor<dzGmFollowupManager>(kDzGameModeCampaign, kDzGameSubModeFollowUp),
    };
}
