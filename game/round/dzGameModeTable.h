#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class dzEntityWorld;
class dzGmBaseManager;
class gbxPlayer;
class gbxWorld;

// Which game-mode manager runs a round of a mode and sub-mode, and how it is
// set up from its configuration file. The round's scene looks the pair up,
// makes the manager, gives it the scene and runs the set-up. Tests replace
// the table with their own managers. Main thread only.
class dzGameModeTable {
public:
    // Sub-mode of an entry that serves every sub-mode of its mode.
    static constexpr int32_t kAnySubMode = -1;

    // A new manager (the caller owns it), not yet set up.
    using Make = std::function<dzGmBaseManager*()>;
    // The kind's set-up with the round's worlds, players and configuration
    // file; false when the round cannot run with it.
    using Setup = std::function<bool(dzGmBaseManager& manager, gbxWorld* world, dzEntityWorld* entities,
        std::vector<gbxPlayer*>* players, const std::string& configPath)>;

    struct Entry {
        int32_t mode = 0;
        int32_t subMode = kAnySubMode;
        Make make;
        Setup setup;
    };

    // The first entry of the mode whose sub-mode matches (or is any); null
    // when the pair has no manager.
    static const Entry* find(int32_t mode, int32_t subMode);
    // Replaces the table.
    static void set(std::vector<Entry> entries);
    // Puts the game's own table back.
    static void reset();
    // The managers the game has.
    static std::vector<Entry> gameEntries();
};
