/*
 * Holds the round being set up and the campaign's challenge table, and reads the current round's
 * string and integer parameters. set and setNumberOfPlayers fill any record, and makeCurrent
 * copies a record into currentGameSetup. The static getters read only currentGameSetup, so a
 * record's parameters reach them only after makeCurrent.
 */
#include "game/app/dzGameSetup.h"

dzGameSetup currentGameSetup;
std::map<std::string, dzGameSetup> challengeSetupTable;

namespace {

const engine::Value* findCurrentParam(const char* key)
{
    const auto found = currentGameSetup.params.find(key);
    // Null for an absent key, so callers can tell absence from a stored value.
    return found == currentGameSetup.params.end() ? nullptr : &found->second;
}

std::string currentString(const char* key)
{
    const engine::Value* value = findCurrentParam(key);
    // The empty string when the key was never set.
    return value != nullptr ? value->asString() : std::string();
}

} // namespace

void dzGameSetup::set(int arenaIndex, kDzGameMode mode, kDzGameSubMode subMode, const std::string& identifier,
    const std::string& arenaMapFile, const std::string& progressionFile, const std::string& configFile)
{
    arena = arenaIndex;
    gameMode = mode;
    gameSubMode = subMode;
    params["identifier"] = engine::Value(identifier);
    params["arenaBalancingFilePath"] = engine::Value(arenaMapFile);
    params["progressionBalancingFilePath"] = engine::Value(progressionFile);
    params["configFilePath"] = engine::Value(configFile);
    // Versus and co-op rounds have two players; arcade and campaign have one.
    const bool twoPlayers = mode == kDzGameModeVersus || mode == kDzGameModeCoop;
    setNumberOfPlayers(twoPlayers ? 2 : 1);
}

void dzGameSetup::setNumberOfPlayers(int count)
{
    params["numberOfPlayers"] = engine::Value(count);
}

void dzGameSetup::makeCurrent() const
{
    currentGameSetup.arena = arena;
    currentGameSetup.gameMode = gameMode;
    currentGameSetup.gameSubMode = gameSubMode;
    // currentGameSetup.makeCurrent() would assign the map to itself, so the copy is skipped then;
    // the three plain fields are harmless self-assignments.
    if (this != &currentGameSetup) {
        currentGameSetup.params = params;
    }
}

std::string dzGameSetup::getArenaBalancingFilePath()
{
    return currentString("arenaBalancingFilePath");
}

std::string dzGameSetup::getProgressionBalancingFilePath()
{
    return currentString("progressionBalancingFilePath");
}

std::string dzGameSetup::getConfigFilePath()
{
    return currentString("configFilePath");
}

int dzGameSetup::getNumberOfPlayers()
{
    const engine::Value* value = findCurrentParam("numberOfPlayers");
    // 0 when "numberOfPlayers" was never set, as before any set or makeCurrent call.
    return value != nullptr ? value->asInt() : 0;
}
