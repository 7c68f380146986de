// The water traps: a 5 s spurt of the water cannon, one drop a step from a
// side nozzle or two from the centre one, as the round's scene steps it (the
// body world, then the entity world with the drops and their pushes against
// two players), with the growth of the body pool the drops draw from; and one
// step of the water surface's simulation and mesh, which must allocate
// nothing. The cannon needs a display for the sheet (run under xvfb-run
// without one); the surface step needs none.
#include "bench/BenchArena.h"
#include "bench/BenchAssets.h"
#include "bench/BenchWindow.h"
#include "engine/foundation/AutoreleasePool.h"
#include "game/arena/dzArenaServices.h"
#include "game/traps/dzTrapCarrierFactory.h"
#include "game/traps/water/dzTrapCarrierWaterCannon.h"
#include "game/traps/water/dzWaterSimulation.h"
#include "tests/support/NewCalls.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

constexpr float kSpurtSeconds = 5.0f;
constexpr int kSpurtSteps = 300;

std::vector<int32_t> floorWithAGap()
{
    std::vector<int32_t> cells(600, 0);
    for (int32_t col = 0; col < 30; ++col) {
        if (col < 24 || col > 26) {
            cells[static_cast<size_t>(2 * 30 + col)] = 3;
        }
    }
    return cells;
}

// A floor with a gap right of the centre, where the drops that roll along it
// fall out; two players in the jets' way; a cannon pouring from the nozzle
// into a drop layer of its own.
struct CannonRound : tvbench::BenchArena {
    explicit CannonRound(int32_t nozzle)
        : BenchArena(floorWithAGap(), { engine::Vec2(134.0f, 130.0f), engine::Vec2(484.0f, 130.0f) })
    {
        dropLayer = engine::Node::create();
        layer->addChild(dropLayer);
        entityWorld.trapsController.waterDropLayer = dropLayer;

        const dzCarrierSpawnInfo info { &cannonCart, 0, 0 };
        cannon = static_cast<dzTrapCarrierWaterCannon*>(entityWorld.trapsController.spawnCarrier(&info));
        cannon->moveState = kDzCarrierActive;
        cannon->setPositionY(640.0f);
        cannon->nozzle = nozzle;
        cannon->phase = kDzCarrierAttack;
        cannon->onAttackPhase();
        createdBefore = world.createdCount;
    }

    engine::Node* dropLayer = nullptr;
    dzTrapCarrierWaterCannon* cannon = nullptr;
    int32_t createdBefore = 0;
    dzCartDefinition cannonCart = tvbench::cartOf(kDzTrapTypeWaterCannon,
        { { "carrierSpurtDuration", kSpurtSeconds }, { "carrierBreakDuration", 2.0f },
            { "objectJetPower", 300.0f } });
};

void cannonSpurt(benchmark::State& state)
{
    if (!tvbench::benchWindow()) {
        state.SkipWithError("no display");
        return;
    }
    tvbench::registerGameAssets();
    std::mt19937 random(5);
    dzArenaServices::get().random = [&random] { return static_cast<int>(random() & 0x7fffffff); };
    dzTrapCarrierFactory::install();

    size_t drops = 0;
    int32_t bodiesAdded = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto round = std::make_unique<CannonRound>(static_cast<int32_t>(state.range(0)));
        state.ResumeTiming();
        for (int i = 0; i < kSpurtSteps; ++i) {
            round->step();
        }
        state.PauseTiming();
        drops = round->dropLayer->getChildrenCount();
        bodiesAdded = round->world.createdCount - round->createdBefore;
        round.reset();
        engine::PoolManager::getInstance()->getCurrentPool()->clear();
        state.ResumeTiming();
    }
    state.counters["time_per_step"] = benchmark::Counter(
        kSpurtSteps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // What the spurt leaves: the drop layer's nodes (drops and their splash
    // sprites) and the bodies the pool had to make beyond its 400.
    state.counters["drop_layer_nodes"] = static_cast<double>(drops);
    state.counters["bodies_added"] = static_cast<double>(bodiesAdded);
    dzTrapsController::carrierFactory = nullptr;
    dzArenaServices::reset();
}
BENCHMARK(cannonSpurt)->ArgName("nozzle")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void waterSurfaceStep(benchmark::State& state)
{
    std::mt19937 random(9);
    const std::function<int()> draw = [&random] { return static_cast<int>(random() & 0x7fffffff); };
    dzWaterSimulation water;
    water.makeWaveSources(draw);
    water.kickColumn(draw);
    water.simulate();
    water.buildVertices();

    const long long before = tvtest::newCalls.load();
    for (auto _ : state) {
        water.simulate();
        water.buildVertices();
        benchmark::DoNotOptimize(water.vertices.get());
    }
    state.counters["allocations_per_step"]
        = static_cast<double>(tvtest::newCalls.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(waterSurfaceStep)->Unit(benchmark::kMicrosecond);

} // namespace
