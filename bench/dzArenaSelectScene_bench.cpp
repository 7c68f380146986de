// The arena-select hub: its entry (the layer built with its sheet, the map,
// the selector and the five buildings with their second decoded pictures,
// then the entered transition's removal of the sheets a round loaded), and a
// steady frame of the map (scheduler, visit, render) with its draw calls and
// quads as counters, so a texture too many on the map shows as a batch more.
// Sound runs on a manual clock without banks. Needs a display (run under
// xvfb-run without one).
#include "bench/BenchMenuStage.h"
#include "engine/rendering/Renderer.h"
#include "engine/scenegraph/SpriteFrameCache.h"
#include "game/frontend/dzArenaSelectScene.h"

#include <benchmark/benchmark.h>

namespace {

// Loads the sheets a round leaves behind, which the hub's entry removes.
void loadRoundSheets()
{
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile("spritesheets/menu/TVL_menu_card_shuffle.plist");
    cache->addSpriteFramesWithFile("spritesheets/backgrounds/TVL_background_arena_1.plist");
    cache->addSpriteFramesWithFile("spritesheets/director/TVL_gonzo.plist");
}

void BM_HubEntry(benchmark::State& state)
{
    engine::Scene* stage = tvbench::menuStage(state);
    if (!stage) {
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        loadRoundSheets();
        state.ResumeTiming();
        dzArenaSelectScene* hub = dzArenaSelectScene::create(1, 0, false);
        stage->addChild(hub);
        hub->onEnterTransitionDidFinish();
        state.PauseTiming();
        stage->removeChild(hub);
        tvbench::emptyPool();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HubEntry)->Unit(benchmark::kMillisecond);

void BM_HubSteadyFrame(benchmark::State& state)
{
    engine::Scene* stage = tvbench::menuStage(state);
    if (!stage) {
        return;
    }
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    dzArenaSelectScene* hub = dzArenaSelectScene::create(1, 0, false);
    stage->addChild(hub);
    const auto frame = tvbench::frameOf(stage);
    // The selector's glide is over.
    for (int i = 0; i < 30; ++i) {
        frame();
    }
    for (auto _ : state) {
        frame();
    }
    state.counters["draws"] = renderer->getDrawnBatches();
    state.counters["quads"] = renderer->getDrawnVertices() / 6; // six indices a quad
    stage->removeChild(hub);
    tvbench::emptyPool();
}
BENCHMARK(BM_HubSteadyFrame)->Unit(benchmark::kMicrosecond);

} // namespace
