#pragma once

#include "engine/foundation/math/Vec2.h"
#include "game/modes/dzBaseManager.h"

#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Sprite;
}

class dzGameModeManagerDelegate;
class dzPickupDelegate;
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
    // The cells of the grid's solid runs, in run order, without those in the
    // first and last columns (where the arena wraps): where pickups may stand.
    // Empty without a grid.
    std::vector<int> getInnerSolidCells() const;
    // The first round of traps: when the rails are not started yet, they are
    // marked started and send in their current round's carriers. True when
    // they were.
    bool startTrapRounds();
    // The traps' next round: the first one through startTrapRounds, later ones
    // through "event_new_round".
    void startNextTrapRound();
    // The spawn beam ("TVL_barrel_beam.png", scale 2, standing on its foot),
    // hidden in the entity world's pickups layer at z 3; null without that
    // layer.
    engine::Sprite* makeBeam() const;
    // The beam flashes at the point: at full size at once, then it narrows
    // to nothing in 0.2 s after 0.1 s. Nothing for a null beam.
    static void flashBeam(engine::Sprite* beam, const engine::Vec2& point);
    // For a manager that goes: every pickup of the entity world that reports
    // to the delegate forgets it, and those still waiting to appear call
    // nothing back when they do.
    void forgetPickups(const dzPickupDelegate* pickupDelegate) const;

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

    // A keyed callback of this manager on the Director's scheduler, run once
    // after delay seconds; the scene pauses it with the manager.
    void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
    void unscheduleOnce(const std::string& key);
    // Shuffles the items in place into a uniformly random order from the
    // game's random source.
    template <typename T> static void shuffle(std::vector<T>& items)
    {
        for (size_t i = 1; i < items.size(); ++i) {
            std::swap(items[i], items[randomBelow(i + 1)]);
        }
    }
    // A number from 0 to bound - 1 from the game's random source (its value
    // modulo bound); bound must be above 0.
    static size_t randomBelow(size_t bound);

private:
    bool isSpawnCell(int cell) const;
};
