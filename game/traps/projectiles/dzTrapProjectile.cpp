/*
 * Shared behaviour of carrier-released projectiles. Init stamps the trap-projectile kind after the
 * trap init succeeds. The screen-edge indicator is made at most once and handed to the entity
 * world. Leaving the scene flags that indicator removed before the trap's own exit, so the marker
 * lets go of a node that is going away.
 */
#include "game/traps/projectiles/dzTrapProjectile.h"

#include "game/arena/entities/dzEntityWorld.h"
#include "game/arena/physics/gbxMovableObject.h"
#include "game/traps/projectiles/dzWarningIndicator.h"

namespace {

constexpr int32_t kIndicatorZ = 44;

} // namespace

bool dzTrapProjectile::initWithFrameName(const std::string& frameName, gbxWorld* world)
{
    if (!dzTrap::initWithFrameName(frameName, world)) {
        return false;
    }
    kind = kDzEntityKindTrapProjectile;
    return true;
}

void dzTrapProjectile::showWarningIndicator()
{
    // An indicator that already exists, or no entity world or layer to hold one, ends the call
    // here, so repeated calls never add a second marker.
    if (warningIndicator || !entityWorld || !entityWorld->layer) {
        return;
    }
    dzWarningIndicator* indicator = dzWarningIndicator::create();
    if (!indicator) {
        return;
    }
    indicator->setTrackedNode(this);
    entityWorld->addEntity(indicator, kIndicatorZ);
    warningIndicator = indicator;
}

engine::Vec2 dzTrapProjectile::directionToBody(const gbxMovableObject* other) const
{
    if (!body || !other) {
        return engine::Vec2();
    }
    return (other->position - body->position).getNormalized();
}

void dzTrapProjectile::onExit()
{
    if (warningIndicator) {
        warningIndicator->setRemoved(true);
        warningIndicator = nullptr;
    }
    dzTrap::onExit();
}
