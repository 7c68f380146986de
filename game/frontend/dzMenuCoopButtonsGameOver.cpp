#include "game/frontend/dzMenuCoopButtonsGameOver.h"

dzMenuCoopButtonsGameOver* dzMenuCoopButtonsGameOver::create()
{
    return createMenuBoard<dzMenuCoopButtonsGameOver>();
}
