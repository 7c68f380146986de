#include "game/round/dzGameModeTable.h"

#include "game/app/dzGameSetup.h"
#include "game/modes/dzGmArcadeManager.h"

#include <utility>

namespace {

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
    Entry arcade;
    arcade.mode = kDzGameModeArcade;
    arcade.make = [] { return static_cast<dzGmBaseManager*>(new dzGmArcadeManager()); };
    arcade.setup = [](dzGmBaseManager& manager, gbxWorld* world, dzEntityWorld* entities,
                       std::vector<gbxPlayer*>* players, const std::string& configPath) {
        return static_cast<dzGmArcadeManager&>(manager).setupFromFile(world, entities, players, configPath);
    };
    return { arcade };
}
