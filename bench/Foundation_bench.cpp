/*
 * Benchmarks two per-frame costs of the engine's foundation: a scheduler update over a busy frame,
 * and the autorelease pool's clear. Each benchmark builds its load before the timed loop, or with
 * timing paused, so only the update or the clear is measured.
 */
#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Ref.h"
#include "engine/foundation/Scheduler.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

class BenchObject : public engine::Ref {
public:
    BenchObject() = default;
};

// One frame of a busy scene: 200 per-frame updates spread over the three
// priority lists and 100 targets with a timer firing every frame.
void BM_SchedulerUpdate(benchmark::State& state)
{
    constexpr int kPerFrameTargets = 200;
    constexpr int kTimerTargets = 100;
    engine::Scheduler scheduler;
    // Only the addresses of these ints are used, as distinct scheduling targets; the vector is
    // never resized, so they stay valid.
    std::vector<int> targets(kPerFrameTargets + kTimerTargets);
    long calls = 0;
    for (int i = 0; i < kPerFrameTargets; ++i) {
        // Priorities cycle -1, 0, 1: i = 0 gives -1, i = 1 gives 0, i = 2 gives 1.
        scheduler.schedulePerFrame([&calls](float) { ++calls; }, &targets[i], i % 3 - 1, false);
    }
    for (int i = 0; i < kTimerTargets; ++i) {
        scheduler.schedule([&calls](float) { ++calls; }, &targets[kPerFrameTargets + i], 0.0f, false, "tick");
    }
    scheduler.update(1.0f / 60.0f);

    for (auto _ : state) {
        scheduler.update(1.0f / 60.0f);
        benchmark::DoNotOptimize(calls);
    }
    // 300 callbacks per frame: 200 per-frame updates plus 100 timers.
    state.SetItemsProcessed(state.iterations() * (kPerFrameTargets + kTimerTargets));
}
BENCHMARK(BM_SchedulerUpdate);

// The end-of-frame pool clear with 10,000 objects nobody retained.
void BM_AutoreleasePoolClear(benchmark::State& state)
{
    constexpr int kObjects = 10000;
    engine::AutoreleasePool* pool = engine::PoolManager::getInstance()->getCurrentPool();
    // Empties the pool first, so the first timed clear holds only this benchmark's objects.
    pool->clear();
    for (auto _ : state) {
        // Creating and autoreleasing the objects is left untimed.
        state.PauseTiming();
        for (int i = 0; i < kObjects; ++i) {
            (new BenchObject())->autorelease();
        }
        state.ResumeTiming();
        pool->clear();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_AutoreleasePoolClear);

} // namespace
