#pragma once

// The stage of the front end's benchmarks: the game's window (1138 x 640
// points) with its assets and screens, sound on a manual clock without banks,
// and a running scene the director can replace. Needs a display.
#include "bench/BenchAssets.h"
#include "bench/BenchWindow.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/scenegraph/Scene.h"
#include "game/app/audio/dzAudioManager.h"
#include "game/frontend/dzFrontEndBoards.h"
#include "platform/fmod/Fmod.h"

#include <benchmark/benchmark.h>

namespace tvbench {

inline void emptyPool()
{
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
}

// The stage, made once per run; null (the benchmark skipped) without a display.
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
