#include "game/traps/projectiles/dzTrapProjectile.h"

bool dzTrapProjectile::initWithFrameName(const std::string& frameName, gbxWorld* world)
{
    if (!dzTrap::initWithFrameName(frameName, world)) {
        return false;
    }
    kind = kDzEntityKindTrapProjectile;
    return true;
}
