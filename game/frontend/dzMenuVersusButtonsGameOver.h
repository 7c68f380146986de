#pragma once

#include "game/frontend/dzMenuBoard.h"

// The versus-buttons match's result board, built from the round that just ended and
// currentGameSetup. Confirm retries the round.
class dzMenuVersusButtonsGameOver : public dzMenuResultBoard {
public:
    static dzMenuVersusButtonsGameOver* create();

private:
    friend dzMenuVersusButtonsGameOver* createMenuBoard<dzMenuVersusButtonsGameOver>();
    dzMenuVersusButtonsGameOver() = default;
};
