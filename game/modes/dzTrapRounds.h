#pragma once

#include <cstdint>

// The rails as a game-mode manager sees them. A manager that starts the first
// round of traps marks the rails started and asks for that round's carriers;
// later rounds go through "event_new_round". The rail manager implements it;
// managers hold it without owning it.
class dzTrapRounds {
public:
    // Dispatch "event_new_round" / "event_dimiss_all_cards" with no user data,
    // which the rail manager hears once a manager has started it.
    static void requestNewRound();
    static void requestDismissAllCarts();

    virtual bool isStarted() const = 0;
    virtual void markStarted() = 0;
    virtual int32_t getRound() const = 0;
    // Sends in the round's top and bottom carriers.
    virtual void spawnCarriersForRound(int32_t round) = 0;

protected:
    ~dzTrapRounds() = default;
};
