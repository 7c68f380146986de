#pragma once

#include "engine/foundation/io/FileUtils.h"
#include "engine/scenegraph/SpriteFrameCache.h"
#include "game/app/data/dzCartDefinition.h"
#include "game/arena/physics/gbxGrid.h"
#include "game/traps/dzTrapCarrier.h"
#include "game/traps/dzTrapCarrierFactory.h"
#include "tests/game/arena/ArenaResourceTest.h"
#include "tests/game/arena/ArenaTestSupport.h"
#include "tests/support/NodeSearch.h"

#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tvtest {

// The arena test on the generated resources with the in-game sheet, a
// sound recorder (handles from 1 up; stops, parameters and volumes too),
// shake recorders, scripted random draws and an empty 30 x 20 grid of
// 32-point cells under the physics world (gravity 45 per step). The carrier
// factory is installed. Folders that use it define TOVSHOLT_RESOURCES_DIR and
// depend on the resources target.
class TrapTest : public ArenaTest {
protected:
    struct ParameterCall {
        int32_t handle;
        std::string name;
        float value;
    };

    void SetUp() override
    {
        ArenaTest::SetUp();
        useInGameResources();
        dzArenaServices& services = dzArenaServices::get();
        services.playEvent = [this](const std::string& path) {
            played.push_back(path);
            handles[++lastHandle] = path;
            return lastHandle;
        };
        services.stopEvent = [this](int32_t handle) { stopped.push_back(handle); };
        services.setEventParameter = [this](int32_t handle, const dzAudioParameter& parameter) {
            parameters.push_back({ handle, parameter.name, parameter.value });
        };
        services.setEventVolume = [this](int32_t handle, float volume) {
            parameters.push_back({ handle, "volume", volume });
        };
        entityWorld->startShake
            = [this](float duration, int32_t amplitude) { shakes.emplace_back(duration, amplitude); };
        entityWorld->startVerticalShake
            = [this](float duration, int32_t amplitude) { verticalShakes.emplace_back(duration, amplitude); };
        services.random = [this] {
            if (draws.empty()) {
                return nextDraw++;
            }
            const int value = draws.front();
            draws.pop_front();
            return value;
        };
        grid.init(32, 32, 960, 640, 0, 0);
        world.grid = &grid;
        world.gravity = 45.0f;
        dzTrapCarrierFactory::install();
    }

    void TearDown() override
    {
        dzTrapsController::carrierFactory = nullptr;
        ArenaTest::TearDown();
        engine::FileUtils::getInstance()->setSearchPaths({});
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

    // One fixed step as the round's scene runs it: the bodies, then the
    // entity world.
    void physicsStep()
    {
        world.step(kArenaStep);
        step();
    }

    // Solid platform cells from column first to last (inclusive) in a row.
    void solidRow(int32_t row, int32_t first, int32_t last)
    {
        for (int32_t col = first; col <= last; ++col) {
            grid.cells[static_cast<size_t>(row * grid.cols + col)] = kGbxCellSolid;
        }
    }

    int countPlayed(const std::string& path) const
    {
        int count = 0;
        for (const std::string& event : played) {
            count += event == path ? 1 : 0;
        }
        return count;
    }

    // The values set on the handle's parameter, in order.
    std::vector<float> parameterValues(int32_t handle, const std::string& name) const
    {
        std::vector<float> values;
        for (const ParameterCall& call : parameters) {
            if (call.handle == handle && call.name == name) {
                values.push_back(call.value);
            }
        }
        return values;
    }

    // Whether the trap object is in the entity world's live list.
    bool isLive(const dzTrap* trap) const
    {
        const auto& live = entityWorld->trapsController.liveObjects;
        return std::find(live.begin(), live.end(), trap) != live.end();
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
    // Event path by handle.
    std::map<int32_t, std::string> handles;
    std::vector<int32_t> stopped;
    std::vector<ParameterCall> parameters;
    std::vector<std::pair<float, int32_t>> shakes;
    std::vector<std::pair<float, int32_t>> verticalShakes;
    int32_t lastHandle = 0;
};

} // namespace tvtest
