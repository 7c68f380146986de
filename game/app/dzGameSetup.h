#pragma once

#include "engine/foundation/Value.h"

#include <cstdint>
#include <map>
#include <string>

enum kDzGameMode : int32_t {
    kDzGameModeArcade = 0,
    kDzGameModeCampaign = 1,
    kDzGameModeVersus = 2,
    kDzGameModeCoop = 3,
};

// The kind of campaign challenge or versus game; arcade and co-op ignore it.
enum kDzGameSubMode : int32_t {
    kDzGameSubModeBalloons = 0,
    kDzGameSubModeSpotlight = 1,
    kDzGameSubModeFollowUp = 2,
    kDzGameSubModeCauldrons = 3,
    kDzGameSubModeBarrels = 4,
    kDzGameSubModeBombs = 5,
    kDzGameSubModeVersusButtons = 6,
    kDzGameSubModeVersusBombs = 7,
    // A challenge of an unrecognised kind: no mode manager exists for it.
    kDzGameSubModeUnknown = 9,
};

// One round: arena (0 to 2), mode, sub-mode and named parameters. Keys of
// params: "identifier", "arenaBalancingFilePath", "progressionBalancingFilePath",
// "configFilePath" (strings), "numberOfPlayers", "challengeId", "challengeNum",
// "NumberOfButtons" (integers). A plain value type; main thread only.
struct dzGameSetup {
    int32_t arena = 0;
    kDzGameMode gameMode = kDzGameModeArcade;
    kDzGameSubMode gameSubMode = kDzGameSubModeBalloons;
    engine::ValueMap params;

    // Stores the three numbers and the four file and name parameters, then
    // sets "numberOfPlayers" to 2 for versus and co-op, else 1. Other
    // parameters already present stay.
    void set(int arena, kDzGameMode gameMode, kDzGameSubMode gameSubMode, const std::string& identifier,
        const std::string& arenaMapFile, const std::string& progressionFile, const std::string& configFile);
    void setNumberOfPlayers(int count);
    // Copies this record into currentGameSetup; the parameters are replaced
    // as a whole (keys this record lacks disappear there).
    void makeCurrent() const;

    // Readers of currentGameSetup; the empty string or 0 when the key is absent.
    static std::string getArenaBalancingFilePath();
    static std::string getProgressionBalancingFilePath();
    static std::string getConfigFilePath();
    static int getNumberOfPlayers();
};

// The round being set up or played: all numbers 0 and no parameters at start.
extern dzGameSetup currentGameSetup;

// The campaign's challenges by "challenge_" + n (n = arena * 10 + number),
// refilled as a whole by parseChallengesData.
extern std::map<std::string, dzGameSetup> challengeSetupTable;
