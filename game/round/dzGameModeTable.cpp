/*
 * Keeps the game's mode table: a list of entries, built on first use, that map a mode and sub-mode
 * to a factory and a set-up call for a game-mode manager. find scans the list in order and returns
 * the first match, so an entry with the any sub-mode would shadow later entries of its mode. set
 * and reset swap the whole list. entryFor builds an entry whose set-up casts the base manager back
 * to its kind and calls that kind's setupFromFile; the versus-buttons entry wraps this set-up so
 * the match target is read only after a successful one.
 */
#include "game/round/dzGameModeTable.h"

#include "game/app/dzGameSetup.h"
#include "game/modes/dzGmArcadeManager.h"
#include "game/modes/dzGmBalloonManager.h"
#include "game/modes/dzGmBarrelsManager.h"
#include "game/modes/dzGmBombsManager.h"
#include "game/modes/dzGmCauldronManager.h"
#include "game/modes/dzGmCoopKofthManager.h"
#include "game/modes/dzGmFollowupManager.h"
#include "game/modes/dzGmSpotlightManager.h"
#include "game/modes/dzGmVersusBombsManager.h"
#include "game/modes/dzGmVersusButtonsManager.h"

#include <utility>

namespace {

// The entry of a manager whose set-up is its setupFromFile.
template <typename Manager>
dzGameModeTable::Entry entryFor(int32_t mode, int32_t subMode)
{
    dzGameModeTable::Entry entry;
    entry.mode = mode;
    entry.subMode = subMode;
    // The cast makes the lambda return the base pointer that Make expects; whoever calls make owns
    // the new manager.
    entry.make = [] { return static_cast<dzGmBaseManager*>(new Manager()); };
    entry.setup = [](dzGmBaseManager& manager, gbxWorld* world, dzEntityWorld* entities,
                      std::vector<gbxPlayer*>* players, const std::string& configPath) {
        // The downcast relies on the manager having come from this same entry's make, which
        // created a Manager.
        return static_cast<Manager&>(manager).setupFromFile(world, entities, players, configPath);
    };
    return entry;
}

std::vector<dzGameModeTable::Entry>& table()
{
    // A function-local static filled from gameEntries on first use, so find, set and reset all
    // work on this one vector.
    static std::vector<dzGameModeTable::Entry> entries = dzGameModeTable::gameEntries();
    return entries;
}

} // namespace

const dzGameModeTable::Entry* dzGameModeTable::find(int32_t mode, int32_t subMode)
{
    for (const Entry& entry : table()) {
        if (entry.mode == mode && (entry.subMode == kAnySubMode || entry.subMode == subMode)) {
            // Points into the table's vector; after set or reset replaces that vector, earlier
            // pointers must not be used.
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
    Entry versusButtons = entryFor<dzGmVersusButtonsManager>(kDzGameModeVersus, kDzGameSubModeVersusButtons);
    // The match goes to the game setup's number of buttons.
    versusButtons.setup = [setup = versusButtons.setup](dzGmBaseManager& manager, gbxWorld* world,
                              dzEntityWorld* entities, std::vector<gbxPlayer*>* players,
                              const std::string& configPath) {
        if (!setup(manager, world, entities, players, configPath)) {
            return false;
        }
        // This runs after setupFromFile because that set-up puts target back to 5; a value
        // assigned before it would be overwritten.
        static_cast<dzGmVersusButtonsManager&>(manager).target = dzGmVersusButtonsManager::getMatchTarget();
        return true;
    };
    // No two entries here share a mode and sub-mode, and each any-sub-mode entry is the only one
    // of its mode, so the first-match rule of find picks exactly one entry per pair.
    return { entryFor<dzGmArcadeManager>(kDzGameModeArcade, kAnySubMode),
        entryFor<dzGmBalloonManager>(kDzGameModeCampaign, kDzGameSubModeBalloons),
        entryFor<dzGmCauldronManager>(kDzGameModeCampaign, kDzGameSubModeCauldrons),
        entryFor<dzGmBarrelsManager>(kDzGameModeCampaign, kDzGameSubModeBarrels),
        entryFor<dzGmBombsManager>(kDzGameModeCampaign, kDzGameSubModeBombs),
        entryFor<dzGmSpotlightManager>(kDzGameModeCampaign, kDzGameSubModeSpotlight),
        entryFor<dzGmFollowupManager>(kDzGameModeCampaign, kDzGameSubModeFollowUp), versusButtons,
        entryFor<dzGmVersusBombsManager>(kDzGameModeVersus, kDzGameSubModeVersusBombs),
        entryFor<dzGmCoopKofthManager>(kDzGameModeCoop, kAnySubMode) };
}
