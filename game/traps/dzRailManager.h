#pragma once

#include "game/app/data/dzCartDefinition.h"
#include "game/modes/dzBaseManager.h"
#include "game/modes/dzTrapRounds.h"
#include "game/traps/dzTrapPlan.h"

#include <cstdint>
#include <string>

namespace engine {
class EventCustom;
class EventListenerCustom;
} // namespace engine

// User data of "event_spawn_trap": which kind at which level on which rail.
struct dzSpawnTrapRequest {
    // 1 bottom rail, 0 top rail.
    int32_t isBottom = 0;
    // kDzTrapType.
    int32_t type = kDzTrapTypeNone;
    int32_t level = 0;
};

// Trap rounds: which carriers ride the top and bottom rails each round, sent
// in once the rails are empty. Held by value by the round's scene, which
// initialises it after the entity world and updates it once per fixed step
// after the entity world's.
//
// Round events heard on the director's dispatcher at fixed priority -1, each
// ignored until a game-mode manager marks the rails started:
// "event_new_round" (next round), "event_prev_round" (previous round),
// "event_n_round" (an int32_t round number as user data; none is ignored,
// logged) send every trap object away and ask for a spawn;
// "event_dimiss_all_cards" only sends them away. "event_spawn_trap" (a
// dzSpawnTrapRequest; none is ignored, logged) spawns that carrier at once,
// started or not. Round numbers never fall below 1. A kind without a cart
// spawns nothing (logged). Main thread only.
class dzRailManager : public dzBaseManager, public dzTrapRounds {
public:
    dzRailManager() = default;
    // Removes the listeners.
    ~dzRailManager() override;
    dzRailManager(const dzRailManager&) = delete;
    dzRailManager& operator=(const dzRailManager&) = delete;

    // Stores the entity world (not owned), starts over at round 1, not
    // started, nothing requested; reads "TVL_carts.dat", the progression and
    // "TVL_exclusions.dat"; installs the carrier factory; registers the five
    // listeners once.
    void init(dzEntityWorld* world, const std::string& progressionPath);
    // Spawns the current round's pair when one is requested and no carrier is
    // left in the traps controller's live list.
    void update(float dt);
    // Sends in the plan's top and bottom pick for the round; clears the
    // request.
    void spawnCarriersForRound(int32_t round) override;

    bool isStarted() const override { return started; }
    void markStarted() override { started = true; }
    int32_t getRound() const override { return round; }

    engine::EventListenerCustom* newRoundListener = nullptr;
    engine::EventListenerCustom* prevRoundListener = nullptr;
    engine::EventListenerCustom* nRoundListener = nullptr;
    engine::EventListenerCustom* spawnTrapListener = nullptr;
    engine::EventListenerCustom* dismissAllListener = nullptr;
    dzCartTable carts;
    dzTrapPlan plan;
    bool spawnRequested = false;
    int32_t round = 1;
    bool started = false;

private:
    void addListeners();
    // Round change: the new round (at least 1), everything sent away, a spawn
    // requested. Nothing until started.
    void changeRound(int64_t newRound);
    void dismissAll();
    void onSpawnTrap(engine::EventCustom* event);
    void onNthRound(engine::EventCustom* event);
    // Spawns the kind's carrier on the rail; a kind without a cart is logged.
    void spawn(int32_t type, int32_t level, int32_t isBottom);
};
