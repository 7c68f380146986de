#pragma once

// The front end's stage for the benchmarks of menus and boards: the game's
// window of 1138 x 640 points with its assets, the front end's screens, sound
// on a manual clock without banks, and a running scene. Needs a display.

#include "bench/BenchAssets.h"
#include "bench/BenchWindow.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/scenegraph/NodeHeap.h"
#include "engine/scenegraph/Scene.h"
#include "game/app/audio/dzAudioManager.h"
#include "game/frontend/dzFrontEndBoards.h"
#include "platform/fmod/Fmod.h"
#include "tests/support/NewCalls.h"

#include <benchmark/benchmark.h>

namespace tvbench {

inline long long allocations()
{
    // Nodes come from the node heap, which global operator new does not see.
    return tvtest::newCalls.load() + static_cast<long long>(engine::nodeheap::blocksHandedOut());
}

inline void emptyPool()
{
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
}

// The stage, set up once per run; null (the benchmark skipped) without a display.
inline engine::Scene* frontEndStage(benchmark::State& state)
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

} // namespace tvbench
