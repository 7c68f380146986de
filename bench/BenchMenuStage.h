#pragma once

// What the menu benchmarks share: the game's window of 1138 x 640 points with
// its assets, screens and silent sound, a running scene, the allocation count
// and one steady frame.
#include "bench/BenchAssets.h"
#include "bench/BenchWindow.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/Scheduler.h"
#include "engine/scenegraph/NodeHeap.h"
#include "engine/scenegraph/Scene.h"
#include "game/app/audio/dzAudioManager.h"
#include "game/frontend/dzFrontEndBoards.h"
#include "platform/fmod/Fmod.h"
#include "tests/support/NewCalls.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace tvbench {

inline constexpr float kMenuFrame = 1.0f / 60.0f;

inline long long allocations()
{
    // Nodes come from the node heap, which global operator new does not see.
    return tvtest::newCalls.load() + static_cast<long long>(engine::nodeheap::blocksHandedOut());
}

inline void emptyPool()
{
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
}

// The running scene of the menus, made once; null (the benchmark skipped) without a display.
inline engine::Scene* menuStage(benchmark::State& state)
{
    if (!benchWindow()) {
        state.SkipWithError("no GL window");
        return nullptr;
    }
    static engine::Scene* stage = [] {
        engine::Director* director = engine::Director::getInstance();
        director->setWinSizeInPoints(engine::Size(1138, 640));
        benchRenderer();
        registerGameAssets();
        dzAudioManager::resetInstance(FMOD::Studio::INIT_MANUAL_CLOCK);
        dzFrontEndBoards::install();
        engine::Scene* scene = engine::Scene::create();
        scene->retain();
        director->runWithScene(scene);
        scene->onEnter();
        emptyPool();
        return scene;
    }();
    return stage;
}

// One frame of the stage: scheduler, visit, render, pool emptied.
inline std::function<void()> frameOf(engine::Scene* stage)
{
    return [stage] {
        engine::Director* director = engine::Director::getInstance();
        director->getScheduler()->update(kMenuFrame);
        stage->visit(director->getRenderer(), engine::Mat4::IDENTITY, 0);
        director->getRenderer()->render();
        emptyPool();
    };
}

// The steady frame: `warmUp` frames first, then one per iteration, with the
// counter "allocations_per_frame" (0 for a frame that allocates nothing).
inline void measureSteadyFrames(benchmark::State& state, const std::function<void()>& frame, int warmUp)
{
    for (int i = 0; i < warmUp; ++i) {
        frame();
    }
    long long frames = 0;
    const long long before = allocations();
    for (auto _ : state) {
        frame();
        ++frames;
    }
    state.counters["allocations_per_frame"]
        = static_cast<double>(allocations() - before) / static_cast<double>(frames > 0 ? frames : 1);
}

} // namespace tvbench
