#pragma once

#include "game/traps/rockets/dzTrapPojectileRocket.h"
#include "tests/game/traps/TrapTestSupport.h"

#include <vector>

namespace tvtest {

// The trap test with rockets to fire and find.
class RocketTest : public TrapTest {
protected:
    // A released rocket flying in the entity world.
    dzTrapPojectileRocket* fire(
        engine::Vec2 position, engine::Vec2 direction, float speed, float life, bool heat)
    {
        dzTrapPojectileRocket* rocket
            = dzTrapPojectileRocket::create(position, direction, &world, speed, life);
        rocket->setHeatSeeking(heat);
        entityWorld->trapsController.addTrapObject(rocket, dzTrapPojectileRocket::kRocketZ);
        rocket->setActive(true);
        entityWorld->trapsController.trackTrapObject(rocket);
        return rocket;
    }

    // The rockets in the layer.
    std::vector<dzTrapPojectileRocket*> rocketsOnLayer() const
    {
        return childrenOf<dzTrapPojectileRocket>(layer);
    }
};

} // namespace tvtest
