/*
 * Advances a trap's retarget clock up to its interval and measures its distance to a point.
 */
#include "game/arena/traps/dzTrap.h"

void dzTrap::update(float dt)
{
    if (retargetInterval > retargetClock) {
        retargetClock += dt;
    }
    dzSpriteEntity::update(dt);
}

float dzTrap::distanceTo(const engine::Vec2& point)
{
    return getPosition().getDistance(point);
}
