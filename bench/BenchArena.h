#pragma once

// An arena without its scene for the benchmarks of a round's fixed step: the
// body world over a 30 x 20 grid of 32-point cells (gravity 45 a step), an
// entered layer, the entity world bound to both and the players on the
// layer. step() runs the body world, then the entity world, as the round's
// scene does.
#include "engine/scenegraph/Node.h"
#include "game/app/data/dzCartDefinition.h"
#include "game/arena/entities/dzEntityWorld.h"
#include "game/arena/physics/gbxGrid.h"
#include "game/arena/physics/gbxWorld.h"
#include "game/arena/player/gbxPlayer.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace tvbench {

// A cart of the type with one value (level 0) for each parameter.
inline dzCartDefinition cartOf(
    kDzTrapType type, std::initializer_list<std::pair<const char*, float>> parameters)
{
    dzCartDefinition made;
    made.type = type;
    for (const auto& [name, value] : parameters) {
        made.parameters[name] = { value };
    }
    return made;
}

struct BenchArena {
    static constexpr float kStep = 1.0f / 60.0f;

    // cells: 600 values, row 0 at the bottom; a player of each index starts
    // at its point.
    BenchArena(const std::vector<int32_t>& cells, std::initializer_list<engine::Vec2> playerStarts)
    {
        grid.init(32, 32, 960, 640, 0, 0);
        grid.setCells(cells.data());
        world.grid = &grid;
        world.gravity = 45.0f;
        layer = engine::Node::create();
        layer->retain();
        layer->onEnter();
        entityWorld.init(layer, &world, nullptr);
        int32_t index = 0;
        for (const engine::Vec2& start : playerStarts) {
            gbxPlayer* player = gbxPlayer::create(&world, index++, start);
            player->setEntityWorld(&entityWorld);
            layer->addChild(player, 10);
            players.push_back(player);
        }
    }

    ~BenchArena()
    {
        entityWorld.trapsController.clear();
        layer->onExit();
        layer->removeAllChildrenWithCleanup(true);
        layer->release();
        world.grid = nullptr;
    }

    BenchArena(const BenchArena&) = delete;
    BenchArena& operator=(const BenchArena&) = delete;

    void step()
    {
        world.step(kStep);
        entityWorld.update(players, kStep);
    }

    gbxGrid grid;
    gbxWorld world;
    engine::Node* layer = nullptr;
    dzEntityWorld entityWorld;
    std::vector<gbxPlayer*> players;
};

} // namespace tvbench
