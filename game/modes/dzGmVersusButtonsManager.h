#pragma once

#include "game/modes/dzGmFloorButtonsManager.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {
class Label;
}

class dzHUDCounter;

// Versus buttons: two players race for one floor button at a time. Both
// start caged; a countdown of 3, 2, 1, "GO!" frees them and starts the trap
// rounds. Standing on the button runs the fill clock, which keeps its value
// between pressers; a full clock captures the button for its presser: "+1"
// above him, the button's icon flying to his counter, the count awarded, the
// button exploded and a new one 0.5 s later at another cell. Every second
// capture of the match is a new trap round ("event_new_round"); each capture
// that leaves a count at the target reports the end of the round to the
// delegate (the scene acts on the first report). Players have unlimited lives.
//
// The scene sets scene, calls setupFromFile, stores the match target, sets
// delegate and rail manager, starts the manager and updates it every fixed
// step. The counts live in playerWins, which outlives the round for the
// versus board. Main thread only.
class dzGmVersusButtonsManager : public dzGmFloorButtonsManager {
public:
    static constexpr int32_t kDefaultTarget = 5;
    // Where the first button stands: the arena's top centre.
    static constexpr float kFirstButtonX = 480.0f;
    static constexpr float kFirstButtonY = 540.0f;

    // Captured buttons by player index; emptied by every set-up.
    static std::map<int32_t, int32_t> playerWins;
    // The player's count, entered as 0 when absent.
    static int& getPlayerWins(const int& playerIndex);
    // The player's entry, or playerWins' end when absent.
    static std::map<int32_t, int32_t>::iterator findPlayerWins(const int& playerIndex);
    // The sum of all counts.
    static int getTotalWins();
    // "NumberOfButtons" of the current game setup; the default target (logged)
    // when it is missing or not above 0.
    static int32_t getMatchTarget();

    dzGmVersusButtonsManager() = default;
    // Stops the countdown and lets go of its label.
    ~dzGmVersusButtonsManager() override;

    // Target 5 and the counts emptied; the configuration, the players'
    // settings, start points and cages, the two counters ("0/" and the
    // target), the candidate cells. Always true.
    virtual bool setupFromFile(gbxWorld* world, dzEntityWorld* entities,
        std::vector<gbxPlayer*>* roundPlayers, const std::string& configPath);
    // The countdown label, the countdown and the first button.
    void start() override;
    // Running off, callbacks cancelled, the buttons removed; every player
    // keeps one last life without respawn, and all but those at the target
    // are killed. Nothing in the game calls it.
    void stop() override;
    // Play time, then the held button's fill and capture.
    void update(float dt) override;

    // One step of the countdown: 3, 2, 1 a second each, then "GO!", which
    // frees the players and starts the trap rounds.
    void countdownTick();
    // A button of anybody's at the position (no cell) or, without
    // usePosition, on a cell away from both players; after delay seconds
    // when that is above 0.
    void spawnButton(const engine::Vec2& position, bool usePosition, float delay);
    // The player's count + 1, shown on his counter.
    void awardButton(int playerIndex);

    int32_t countdownValue = 0;
    // Retained while the manager lives.
    engine::Label* countdownLabel = nullptr;
    int32_t target = kDefaultTarget;
    dzHUDCounter* counterOne = nullptr;
    dzHUDCounter* counterTwo = nullptr;

protected:
    // At a new cell.
    void replaceButton(const dzButton& lost) override;

private:
    void buildCounters();
    void capture(dzButton* button);
    void showPlusOne(int32_t playerIndex);
    void flyIcon(const engine::Vec2& from, int32_t playerIndex);
    dzHUDCounter* counterOf(int32_t playerIndex) const;
};
