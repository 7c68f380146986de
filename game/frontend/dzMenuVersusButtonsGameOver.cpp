#include "game/frontend/dzMenuVersusButtonsGameOver.h"

dzMenuVersusButtonsGameOver* dzMenuVersusButtonsGameOver::create()
{
    return createMenuBoard<dzMenuVersusButtonsGameOver>();
}
