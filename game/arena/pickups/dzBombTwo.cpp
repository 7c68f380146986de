#include "game/arena/pickups/dzBombTwo.h"

dzBombTwo* dzBombTwo::create(gbxWorld* world)
{
    auto* bomb = new dzBombTwo();
    if (!bomb->initWithFrameName("TVL_bomb_01.png", world)) {
        delete bomb;
        return nullptr;
    }
    bomb->type = kDzPickupBombTwo;
    bomb->autorelease();
    return bomb;
}
