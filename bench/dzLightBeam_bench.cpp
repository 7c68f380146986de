// One update of the spotlight's beam at its widest (960 points: a raycast per
// 1-point column and its strips rebuilt) over a crowded level, where the floor
// under the light changes often. Needs a display for the in-game sheet (run
// under xvfb-run without one).
#include "bench/BenchAssets.h"
#include "bench/BenchWindow.h"
#include "bench/DenseLevel.h"
#include "engine/foundation/AutoreleasePool.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/physics/gbxGrid.h"
#include "game/arena/physics/gbxWorld.h"
#include "game/arena/pickups/dzLightBeam.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr float kStep = 1.0f / 60.0f;

void lightBeamUpdate(benchmark::State& state)
{
    if (!tvbench::benchWindow()) {
        state.SkipWithError("no display");
        return;
    }
    tvbench::registerGameAssets();
    std::mt19937 random(25);
    dzArenaServices::get().random = [&random] { return static_cast<int>(random() & 0x7fffffff); };
    gbxGrid grid;
    tvbench::makeDenseLevel(grid, random);
    gbxWorld world;
    world.grid = &grid;

    dzLightBeam* beam = dzLightBeam::create(engine::Vec2(480.0f, 640.0f), &world);
    beam->retain();
    beam->width = static_cast<float>(state.range(0));
    beam->moveSpeed = 90.0f;
    for (auto _ : state) {
        beam->update(kStep);
        benchmark::DoNotOptimize(beam->visibleStrips);
    }
    state.counters["strips"] = static_cast<double>(beam->visibleStrips);
    beam->release();
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    dzArenaServices::reset();
}
BENCHMARK(lightBeamUpdate)->Arg(960)->Arg(120)->Unit(benchmark::kMicrosecond);

} // namespace
