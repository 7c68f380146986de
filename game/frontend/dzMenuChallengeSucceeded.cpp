#include "game/frontend/dzMenuChallengeSucceeded.h"

dzMenuChallengeSucceeded* dzMenuChallengeSucceeded::create()
{
    return createMenuBoard<dzMenuChallengeSucceeded>();
}
