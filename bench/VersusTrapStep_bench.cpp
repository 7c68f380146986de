// One fixed step of a versus round under fire: two players, a 20-tube rocket
// row's volley (4 tubes empty), a heat-seeking launcher with two of its
// rockets in flight (about 20 trap objects), 50 coins and the gibs of two
// deaths: the body world's step and the entity world's update, as the round's
// scene runs them. Needs a display for the sheet and the smoke trails (run
// under xvfb-run without one).
#include "bench/BenchArena.h"
#include "bench/BenchAssets.h"
#include "bench/BenchWindow.h"
#include "engine/foundation/AutoreleasePool.h"
#include "game/app/data/dzCartDefinition.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/entities/dzEntityWorld.h"
#include "game/arena/gore/dzPlayerGibs.h"
#include "game/arena/physics/gbxGrid.h"
#include "game/arena/physics/gbxWorld.h"
#include "game/arena/pickups/dzCoin.h"
#include "game/arena/player/gbxPlayer.h"
#include "game/traps/dzTrapCarrierFactory.h"
#include "game/traps/rockets/dzTrapCarrierRocketRow.h"
#include "game/traps/rockets/dzTrapPojectileRocket.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

// Builds a crowded versus arena and times 30 fixed steps of it per benchmark iteration. Each
// iteration builds a fresh VersusRound with timing paused and records how many trap objects, extra
// entities and pickups it starts with. It then runs the steps timed, and destroys the round and
// drains the autorelease pool untimed. The arena services' random source and game mode, and the
// carrier factory, are installed before the loop and reset after it. The round's code draws from
// the same seeded generator that places the coins.
constexpr int kStepsPerRound = 30;

// Cells are read as 20 rows of 30 columns at row * 30 + col. Row 2 is filled across. Rows 8 and 14
// are filled only where col % 10 is below 6, so columns 6 to 9, 16 to 19 and 26 to 29 stay open.
std::vector<int32_t> versusCells()
{
    std::vector<int32_t> cells(600, 0);
    for (int32_t col = 0; col < 30; ++col) {
        cells[static_cast<size_t>(2 * 30 + col)] = 3;
        if (col % 10 < 6) {
            cells[static_cast<size_t>(8 * 30 + col)] = 3;
            cells[static_cast<size_t>(14 * 30 + col)] = 3;
        }
    }
    return cells;
}

// The round's pieces, built fresh for every measured run of steps.
struct VersusRound : tvbench::BenchArena {
    VersusRound(std::mt19937& random)
        : BenchArena(versusCells(), { engine::Vec2(300.0f, 120.0f), engine::Vec2(660.0f, 120.0f) })
    {
        const dzCarrierSpawnInfo rowInfo { &rowCart, 0, 0 };
        // Needs the factory that versusFixedStep installs before building a round. The cast
        // assumes the rocket-row cart yields a dzTrapCarrierRocketRow.
        auto* row = static_cast<dzTrapCarrierRocketRow*>(entityWorld.trapsController.spawnCarrier(&rowInfo));
        // Active, at y 640, in its attack phase and with its held object released, so the volley
        // is already under way when the timed steps begin.
        row->moveState = kDzCarrierActive;
        row->setPositionY(640.0f);
        row->phase = kDzCarrierAttack;
        row->releaseHeldObject();
        const dzCarrierSpawnInfo heatInfo { &heatCart, 0, 1 };
        entityWorld.trapsController.spawnCarrier(&heatInfo);
        // Rockets at (200, 40) and (700, 40), heading straight up, each added, activated and
        // tracked like the carriers' own.
        for (int i = 0; i < 2; ++i) {
            dzTrapPojectileRocket* rocket = dzTrapPojectileRocket::create(
                engine::Vec2(200.0f + 500.0f * i, 40.0f), engine::Vec2(0, 1), &world, 230.0f, 4.0f);
            rocket->setHeatSeeking(true);
            entityWorld.trapsController.addTrapObject(rocket, dzTrapPojectileRocket::kRocketZ);
            rocket->setActive(true);
            entityWorld.trapsController.trackTrapObject(rocket);
        }

        // Coin x falls in 20 to 940 and sideways speed in -150 to 150, always with 200 upward. i %
        // 3 puts the coins at y 100, 260 or 420.
        std::uniform_real_distribution<float> x(20.0f, 940.0f);
        std::uniform_real_distribution<float> speed(-150.0f, 150.0f);
        for (int i = 0; i < 50; ++i) {
            dzCoin* coin
                = dzCoin::create(&world, "bronze", engine::Vec2(x(random), 100.0f + 160.0f * (i % 3)),
                    engine::Vec2(speed(random), 200.0f), 0.9f);
            entityWorld.pickupsController.spawnAfterDelay(coin, -1.0f, nullptr);
        }
        // Gibs of characters 0 and 1 at x 250 and 650.
        for (int i = 0; i < 2; ++i) {
            spawnPlayerGibs(0, static_cast<kDzCharacter>(i), &world, &entityWorld, layer,
                engine::Vec2(250.0f + 400.0f * i, 300.0f));
        }
    }

    dzCartDefinition rowCart = tvbench::cartOf(kDzTrapTypeRocketRow,
        { { "carrierAmount", 20.0f }, { "carrierHolesAmount", 4.0f }, { "objectMoveSpeed", 360.0f },
            { "carrierAttackInterval", 4.0f } });
    dzCartDefinition heatCart = tvbench::cartOf(kDzTrapTypeRocketHeat,
        { { "carrierMoveSpeed", 80.0f }, { "carrierAttackInterval", 4.0f }, { "objectMoveSpeed", 260.0f },
            { "objectLifeDuration", 4.0f } });
};

void versusFixedStep(benchmark::State& state)
{
    if (!tvbench::benchWindow()) {
        state.SkipWithError("no display");
        return;
    }
    tvbench::registerGameAssets();
    std::mt19937 random(11);
    // The mask keeps the int non-negative.
    dzArenaServices::get().random = [&random] { return static_cast<int>(random() & 0x7fffffff); };
    dzArenaServices::get().gameMode = [] { return 2; };
    dzTrapCarrierFactory::install();

    size_t trapObjects = 0;
    size_t extraEntities = 0;
    size_t pickups = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto round = std::make_unique<VersusRound>(random);
        const dzTrapsController& traps = round->entityWorld.trapsController;
        trapObjects = traps.liveObjects.size() + traps.pendingObjects.size();
        extraEntities = round->entityWorld.extraEntities.size();
        // Coins are handed to spawnAfterDelay, so they may sit in any of the three lists; all are
        // summed.
        pickups = round->entityWorld.pickupsController.pickups.size()
            + round->entityWorld.pickupsController.newPickups.size()
            + round->entityWorld.pickupsController.pendingSpawns.size();
        state.ResumeTiming();
        for (int i = 0; i < kStepsPerRound; ++i) {
            round->step();
        }
        state.PauseTiming();
        round.reset();
        // Autoreleased objects from the round are freed here, outside the timed part.
        engine::PoolManager::getInstance()->getCurrentPool()->clear();
        state.ResumeTiming();
    }
    // A rate of 30 per iteration, inverted, reads as time per step. For example, 600 µs per
    // iteration shows as 20 µs.
    state.counters["time_per_step"] = benchmark::Counter(
        kStepsPerRound, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // The workload at the start of a run, to see it is the one described.
    state.counters["trap_objects"] = static_cast<double>(trapObjects);
    state.counters["gibs_and_markers"] = static_cast<double>(extraEntities);
    state.counters["coins"] = static_cast<double>(pickups);
    // Cleared so later benchmarks in the process start without this factory and these services.
    dzTrapsController::carrierFactory = nullptr;
    dzArenaServices::reset();
}
BENCHMARK(versusFixedStep)->Unit(benchmark::kMicrosecond);

} // namespace
