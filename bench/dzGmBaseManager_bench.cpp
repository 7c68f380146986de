#include "game/arena/dzArenaServices.h"
#include "game/arena/physics/gbxGrid.h"
#include "game/arena/physics/gbxWorld.h"
#include "game/modes/dzGmBaseManager.h"

#include <benchmark/benchmark.h>

#include <random>
#include <set>
#include <vector>

namespace {

class BenchManager : public dzGmBaseManager {
public:
    BenchManager() = default;
};

// 600 candidate cells (the whole grid, every other row solid), 50 occupied
// cells and two players; minDistance decides how many candidates fail before
// one passes (with the largest, none passes and the fallback is taken).
void chooseSpawnCell(benchmark::State& state)
{
    gbxGrid grid;
    grid.init(32, 32, 960, 640, 0, 0);
    std::vector<int32_t> cells(600, 0);
    for (int index = 0; index < 600; ++index) {
        cells[index] = (index / 30) % 2 == 0 ? 3 : 0;
    }
    grid.setCells(cells.data());
    gbxWorld world;
    world.grid = &grid;
    std::vector<gbxPlayer*> players;
    BenchManager manager;
    manager.init(&world, nullptr, &players);

    std::mt19937 random(7);
    dzArenaServices::get().random = [&random] { return static_cast<int>(random() & 0x7fffffff); };
    std::vector<int> candidates(600);
    for (int index = 0; index < 600; ++index) {
        candidates[index] = index;
    }
    std::set<int> occupied;
    while (occupied.size() < 50) {
        occupied.insert(static_cast<int>(random() % 600));
    }
    const std::vector<engine::Vec2> avoid { engine::Vec2(200, 300), engine::Vec2(700, 300) };
    const auto minDistance = static_cast<float>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(manager.chooseSpawnCell(avoid, candidates, &occupied, minDistance));
    }
    world.grid = nullptr;
    dzArenaServices::reset();
}
BENCHMARK(chooseSpawnCell)->Arg(50)->Arg(350)->Arg(2000);

} // namespace
