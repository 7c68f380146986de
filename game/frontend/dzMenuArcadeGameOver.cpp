#include "game/frontend/dzMenuArcadeGameOver.h"

dzMenuArcadeGameOver* dzMenuArcadeGameOver::create(dzGmBaseManager* /*arcadeManager*/, bool reopened)
{
    dzMenuArcadeGameOver* board = createMenuBoard<dzMenuArcadeGameOver>();
    if (board) {
        board->reopened = reopened;
    }
    return board;
}
