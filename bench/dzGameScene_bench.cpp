/*
 * Times a catch-up frame of a real versus round. The game-mode table is pointed at a bare manager
 * subclass, and a round with coins and gibs is built and entered. Each iteration then calls
 * fixedUpdate with a frame long enough to reach the step cap. startRound retains the scene and
 * endRound exits and releases it, so each call must pair with the other; the round is rebuilt
 * outside the timing every 60 frames. The mode table, the fixed seed and the arena services are
 * global state, reset after the loop.
 */
#include "BenchAssets.h"
#include "BenchWindow.h"

#include "engine/scenegraph/Scene.h"
#include "game/app/dzGameSetup.h"
#include "game/app/dzRandom.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/gore/dzPlayerGibs.h"
#include "game/arena/pickups/dzCoin.h"
#include "game/modes/dzGmBaseManager.h"
#include "game/round/dzGameModeTable.h"
#include "game/round/dzGameScene.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Concrete manager with no overrides; the mode table below makes one for every versus sub-mode.
class BenchManager : public dzGmBaseManager {
public:
    BenchManager() = default;
};

// The round on stage: a versus round in the first arena with two players,
// 50 coins that never expire and the 12 gibs of two dead players; null when
// it cannot be built. The caller ends it with endRound.
engine::Scene* startRound()
{
    dzGameSetup setup;
    setup.set(0, kDzGameModeVersus, kDzGameSubModeVersusButtons, "BENCH", "TVL_level_1.dat", "TVL_progression_69.dat",
        "TVL_config_versus_buttons_3.dat");
    setup.makeCurrent();
    engine::Scene* scene = dzGameScene::createScene(true);
    if (!scene) {
        return nullptr;
    }
    // Balanced by the release in endRound.
    scene->retain();
    auto* round = static_cast<dzGameScene*>(scene->getChildren().front());
    for (int index = 0; index < 50; ++index) {
        // Coin positions spread x from 40 to 873 and step y by 4 between 524 and 560; their x
        // speeds run from -120 to 120 in steps of 40.
        const engine::Vec2 position(40.0f + 17.0f * index, 560.0f - 4.0f * (index % 10));
        const engine::Vec2 velocity(static_cast<float>(index % 7 - 3) * 40.0f, 200.0f);
        if (dzCoin* coin = dzCoin::create(&round->world, "bronze", position, velocity, 0.5f)) {
            coin->lifetime = 1.0e9f;
            round->entityWorld.pickupsController.spawnAfterDelay(coin, -1.0f, nullptr);
        }
    }
    for (float x : { 300.0f, 600.0f }) {
        spawnPlayerGibs(0, kDzCharacterWilly, &round->world, &round->entityWorld, round->arenaRoot,
            engine::Vec2(x, 500.0f));
    }
    scene->onEnter();
    // Stops the round's own scheduled callbacks, so its steps come only from the fixedUpdate calls
    // in catchUpFrame.
    round->unscheduleAllCallbacks();
    return scene;
}

void endRound(engine::Scene* scene)
{
    scene->onExitTransitionDidStart();
    scene->onExit();
    scene->release();
}

// One frame that owes 25 steps (a stall) of that round. The round starts
// afresh every 60 frames (25 s of play), before its gibs fade. The counter
// "step" is the time per fixed step.
void catchUpFrame(benchmark::State& state)
{
    if (!tvbench::benchWindow()) {
        state.SkipWithError("no GL window");
        return;
    }
    engine::Director::getInstance()->setWinSizeInPoints(engine::Size(960, 640));
    tvbench::registerGameAssets();
    dzGameModeTable::set({ { kDzGameModeVersus, dzGameModeTable::kAnySubMode, [] { return new BenchManager(); },
        [](dzGmBaseManager& manager, gbxWorld* world, dzEntityWorld* entities, std::vector<gbxPlayer*>* players,
            const std::string&) { return manager.init(world, entities, players); } } });
    dzRandom::setFixedRoundSeed(25);

    engine::Scene* scene = startRound();
    // Half a step beyond the cap, so that even after float rounding the frame still owes at least
    // kMaxStepsPerFrame steps and the cap sets the work.
    const float frame = dzGameScene::kMaxStepsPerFrame * dzGameScene::kStep + dzGameScene::kStep * 0.5f;
    int framesOfRound = 0;
    for (auto _ : state) {
        if (!scene) {
            state.SkipWithError("the round cannot be built");
            break;
        }
        // The restarting frame counts as frame 1 of the new round.
        if (++framesOfRound > 60) {
            state.PauseTiming();
            endRound(scene);
            scene = startRound();
            framesOfRound = 1;
            state.ResumeTiming();
        }
        auto* round = static_cast<dzGameScene*>(scene->getChildren().front());
        // Drops any remainder carried from the previous frame, so every frame starts from the same
        // debt.
        round->stepAccumulator = 0.0f;
        round->fixedUpdate(frame);
        benchmark::DoNotOptimize(round->getStepCount());
    }
    // Counts steps per second; kInvert turns that into seconds per step.
    state.counters["step"] = benchmark::Counter(static_cast<double>(state.iterations()) * dzGameScene::kMaxStepsPerFrame,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);

    if (scene) {
        endRound(scene);
    }
    dzGameModeTable::reset();
    dzRandom::clearFixedRoundSeed();
    dzArenaServices::reset();
}
BENCHMARK(catchUpFrame)->Unit(benchmark::kMicrosecond);

} // namespace
