#pragma once

#include "game/modes/dzGmBaseManager.h"

#include <string>
#include <vector>

// Versus bombs: both players drop bombs of their own at a fixed interval
// (they burst into homing rockets) and have three lives each; the trap rounds
// start with play. The round ends when at most one player is left who is not
// dead for good: the survivor's win (none when both went down together) is
// recorded in the versus counts the board reads, and the end is reported once
// through finish.
//
// The scene sets scene, calls setupFromFile, sets delegate and rail manager,
// starts the manager and updates it every fixed step. Main thread only.
class dzGmVersusBombsManager : public dzGmBaseManager {
public:
    static constexpr float kLives = 3.0f;

    dzGmVersusBombsManager() = default;

    // The counts emptied; every player drops bombs with the configuration's
    // interval and fuse, takes its respawn protection, collision and stun and
    // has three lives. The players keep their places. Always true.
    virtual bool setupFromFile(gbxWorld* world, dzEntityWorld* entities,
        std::vector<gbxPlayer*>* roundPlayers, const std::string& configPath);
    // ended off, running on, and the trap rounds start.
    void start() override;
    // The end test; play time is not counted.
    void update(float dt) override;

private:
    // Whether the player is dead with no respawn to come.
    static bool isOut(const gbxPlayer* player);
};
