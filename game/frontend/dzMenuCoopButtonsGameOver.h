#pragma once

#include "game/frontend/dzMenuBoard.h"

// The co-op round's result board, built from the round that just ended and
// currentGameSetup. Confirm retries the round.
class dzMenuCoopButtonsGameOver : public dzMenuResultBoard {
public:
    static dzMenuCoopButtonsGameOver* create();

private:
    friend dzMenuCoopButtonsGameOver* createMenuBoard<dzMenuCoopButtonsGameOver>();
    dzMenuCoopButtonsGameOver() = default;
};
