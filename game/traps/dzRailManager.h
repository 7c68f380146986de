#pragma once

#include "game/modes/dzBaseManager.h"

#include <cstdint>
#include <string>

// Trap rounds: which carriers ride the top and bottom rails each round, sent
// in once the rails are empty. Held by value by the round's scene, which
// initialises it after the entity world and updates it once per fixed step.
class dzRailManager : public dzBaseManager {
public:
    dzRailManager() = default;
    ~dzRailManager() override;

    void init(dzEntityWorld* world, const std::string& progressionPath);
    void update(float dt);
    void spawnCarriersForRound(int32_t round);

    // Dispatch "event_new_round" / "event_dimiss_all_cards" with no user data.
    static void requestNewRound();
    static void requestDismissAllCarts();

    bool isStarted() const { return started; }
    void markStarted() { started = true; }
    int32_t getRound() const { return round; }

    bool spawnRequested = false;
    int32_t round = 1;
    bool started = false;
};
