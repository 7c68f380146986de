#pragma once

#include "game/frontend/dzMenuBoard.h"

// The board of a won campaign challenge, built from the round that just ended and
// currentGameSetup. Confirm retries the round.
class dzMenuChallengeSucceeded : public dzMenuResultBoard {
public:
    static dzMenuChallengeSucceeded* create();

private:
    friend dzMenuChallengeSucceeded* createMenuBoard<dzMenuChallengeSucceeded>();
    dzMenuChallengeSucceeded() = default;
};
