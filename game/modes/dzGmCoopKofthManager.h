#pragma once

#include "game/modes/dzGmFloorButtonsManager.h"

#include <cstdint>
#include <string>
#include <vector>

class dzHUDCounter;

// Co-op buttons: each player has a floor button of his own colour (type 0
// for player one, 1 for player two) on a cell away from him. While exactly two
// buttons stand and both are held, the shared fill clock runs (it keeps its
// value when someone steps off); a full clock removes both buttons, scores a
// point and brings a new button for each player 0.5 s later. Every second
// point is a new trap round ("event_new_round"). Players have unlimited lives;
// once every player is dead at the same time, the manager reports the end of
// the round to the delegate on every step (the scene acts on the first).
//
// The scene sets scene, calls setupFromFile, sets delegate and rail manager,
// starts the manager and updates it every fixed step. The score lives in
// score, which outlives the round for the co-op board. Main thread only.
class dzGmCoopKofthManager : public dzGmFloorButtonsManager {
public:
    // The points of the current co-op round; 0 after every set-up.
    static int32_t score;

    dzGmCoopKofthManager() = default;

    // Score 0; the configuration, the players' settings and start points, the
    // candidate cells and the score counter ("0"). Always true.
    virtual bool setupFromFile(gbxWorld* world, dzEntityWorld* entities,
        std::vector<gbxPlayer*>* roundPlayers, const std::string& configPath);
    // The trap rounds start, and every player gets a button of his own.
    void start() override;
    // Running off, callbacks cancelled, the buttons removed, every player
    // killed without respawn. Nothing in the game calls it.
    void stop() override;
    // Play time, the end test, the shared fill clock and the point.
    void update(float dt) override;

    // A button of the type on a cell away from its owner (the player of that
    // index), now or after delay seconds, with the spawn sound.
    void spawnButton(int type, float delay);

    dzHUDCounter* scoreCounter = nullptr;

protected:
    // For the same player.
    void replaceButton(const dzButton& lost) override;

private:
    bool allPlayersDead() const;
    void scorePoint();
};
