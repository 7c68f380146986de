#pragma once

#include "engine/foundation/io/FileUtils.h"
#include "engine/scenegraph/SpriteFrameCache.h"
#include "game/app/data/dzCartDefinition.h"
#include "game/arena/physics/gbxGrid.h"
#include "game/traps/dzTrapCarrier.h"
#include "game/traps/dzTrapCarrierFactory.h"
#include "game/traps/rockets/dzTrapPojectileRocket.h"
#include "tests/game/arena/ArenaResourceTest.h"
#include "tests/game/arena/ArenaTestSupport.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace tvtest {

// The arena test on the generated resources with the in-game sheet, a
// sound recorder (handles from 1 up), a shake recorder and an empty 30 x 20
// grid of 32-point cells under the physics world.
class RocketTest : public ArenaTest {
protected:
    void SetUp() override
    {
        ArenaTest::SetUp();
        useInGameResources();
        dzArenaServices::get().playEvent = [this](const std::string& path) {
            played.push_back(path);
            return ++lastHandle;
        };
        dzArenaServices::get().stopEvent = [this](int32_t handle) { stopped.push_back(handle); };
        entityWorld->startShake
            = [this](float duration, int32_t amplitude) { shakes.emplace_back(duration, amplitude); };
        dzArenaServices::get().random = [this] {
            if (draws.empty()) {
                return nextDraw++;
            }
            const int value = draws.front();
            draws.pop_front();
            return value;
        };
        grid.init(32, 32, 960, 640, 0, 0);
        world.grid = &grid;
        dzTrapCarrierFactory::install();
    }

    void TearDown() override
    {
        dzTrapsController::carrierFactory = nullptr;
        ArenaTest::TearDown();
        engine::FileUtils::getInstance()->setSearchPaths({});
    }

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

    // A carrier of the kind from the factory, on its rail's way in, with its
    // parameters at every level.
    dzTrapCarrier* spawn(
        kDzTrapType type, const std::map<std::string, float>& parameters, int32_t isBottom, int32_t level = 0)
    {
        carts[type] = cartOf(type, parameters);
        const dzCarrierSpawnInfo info { &carts[type], level, isBottom };
        return static_cast<dzTrapCarrier*>(entityWorld->trapsController.spawnCarrier(&info));
    }

    // Steps the entity world until the carrier's phase is the one asked for.
    int stepUntilPhase(dzTrapCarrier* carrier, int32_t phase, int limit = 600)
    {
        int steps = 0;
        while (carrier->phase != phase && steps < limit) {
            step();
            ++steps;
        }
        EXPECT_EQ(carrier->phase, phase);
        return steps;
    }

    // The rockets in the layer.
    std::vector<dzTrapPojectileRocket*> rocketsOnLayer() const
    {
        std::vector<dzTrapPojectileRocket*> rockets;
        for (engine::Node* child : layer->getChildren()) {
            if (auto* rocket = dynamic_cast<dzTrapPojectileRocket*>(child)) {
                rockets.push_back(rocket);
            }
        }
        return rockets;
    }

    int countPlayed(const std::string& path) const
    {
        int count = 0;
        for (const std::string& event : played) {
            count += event == path ? 1 : 0;
        }
        return count;
    }

    // Cart parameters by name, one level each.
    static dzCartDefinition cartOf(kDzTrapType type, const std::map<std::string, float>& parameters)
    {
        dzCartDefinition cart;
        cart.type = type;
        for (const auto& [name, value] : parameters) {
            cart.parameters[name] = { value, value, value, value, value };
        }
        return cart;
    }

    gbxGrid grid;
    std::map<kDzTrapType, dzCartDefinition> carts;
    // Scripted random draws; once they run out the source counts up from 0.
    std::deque<int> draws;
    int nextDraw = 0;
    std::vector<std::string> played;
    std::vector<int32_t> stopped;
    std::vector<std::pair<float, int32_t>> shakes;
    int32_t lastHandle = 0;
};

} // namespace tvtest
