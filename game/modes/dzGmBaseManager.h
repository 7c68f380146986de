#pragma once

#include "engine/foundation/math/Vec2.h"
#include "game/modes/dzBaseManager.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

class dzGameModeManagerDelegate;
class dzRoundStateSource;
class dzTrapRounds;
class gbxPlayer;
class gbxWorld;

// Base of the game-mode managers. The scene constructs the manager, sets its
// scene, runs the kind's set-up (which stores world, entity world and players),
// sets the delegate and rail manager, starts it, updates it every fixed step
// while running and deletes it with the round. Every pointer refers to the
// scene's objects, which outlive the manager; none is owned.
//
// Cell indices name cells of the physics world's grid (row x cols + col, row 0
// at the bottom). Timers the manager schedules on the Director's scheduler
// use the manager as target: stop and the destructor cancel them.
class dzGmBaseManager : public dzBaseManager {
public:
    // Width at which the arena wraps horizontally.
    static constexpr float kArenaWidth = 960.0f;

    ~dzGmBaseManager() override;

    // Stores the three pointers and marks the manager initialised.
    virtual bool init(gbxWorld* world, dzEntityWorld* entities, std::vector<gbxPlayer*>* roundPlayers);
    // ended = false, running = true.
    virtual void start();
    // running = false and every timer of this manager cancelled.
    virtual void stop();
    // Counts play time, only while the scene is in state 3 (playing).
    virtual void update(float dt);
    virtual engine::Vec2 getStartPosition() { return startPosition; }
    // Reports the end of the round to the delegate once; later calls do
    // nothing. The running flag is left as it is.
    virtual void finish(bool won);

    // The first player whose index is playerIndex; null when none has it.
    gbxPlayer* findPlayer(int playerIndex) const;
    // Centre of the cell offset.x columns and offset.y rows from the cell,
    // in arena points. Nothing is range-checked: callers pass cells that
    // chooseSpawnCell returned.
    engine::Vec2 getCellPosition(int cellIndex, const engine::Vec2& offset) const;
    // Shuffles candidates in place (the game's random source), then returns
    // the first solid cell in the grid whose centre is at least minDistance
    // from every avoid point, also across the wrapped edge, and more than
    // minDistance from every occupied cell (which is never returned itself).
    // With an empty avoid list the first solid cell in the grid is taken.
    // When none passes, the last shuffled candidate that is in the grid and
    // solid is returned (distances relaxed); -1 (logged) when there is none
    // or the world has no grid.
    int chooseSpawnCell(const std::vector<engine::Vec2>& avoid, std::vector<int>& candidates,
        const std::set<int>* occupied, float minDistance) const;

    engine::Vec2 startPosition;
    std::vector<gbxPlayer*>* players = nullptr;
    gbxWorld* physicsWorld = nullptr;
    dzTrapRounds* railManager = nullptr;
    dzRoundStateSource* scene = nullptr;
    bool ended = false;
    bool running = false;
    bool initialised = false;
    float elapsed = 0.0f;
    dzGameModeManagerDelegate* delegate = nullptr;

protected:
    dzGmBaseManager() = default;

    // Runs the callback once after delay seconds on the Director's scheduler,
    // under the key with this manager as target (so stop, the destructor and
    // the scene's pause reach it). The same key replaces a pending call's
    // interval only, as the scheduler does.
    void scheduleOnce(const std::string& key, float delay, std::function<void()> callback);

private:
    bool isSpawnCell(int cell) const;
};
