#pragma once

#include "game/frontend/dzMenuBoard.h"

class dzGmBaseManager;

// The arcade round's result board. Confirm retries the round.
class dzMenuArcadeGameOver : public dzMenuResultBoard {
public:
    // The manager is read while the board is built and not kept; reopened is
    // true when the board comes back from the leaderboards.
    static dzMenuArcadeGameOver* create(dzGmBaseManager* arcadeManager, bool reopened);

    bool reopened = false;

private:
    friend dzMenuArcadeGameOver* createMenuBoard<dzMenuArcadeGameOver>();
    dzMenuArcadeGameOver() = default;
};
