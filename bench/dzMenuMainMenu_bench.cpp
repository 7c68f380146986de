// The main menu: its entry (the purge of what only the caches hold, the
// main-menu sheet, the menu and its background movie built and laid out
// once); the title's switch to it (the main-menu scene made and handed to the
// director inside the 2.0 s fade, as the title's leave event does); and a
// steady frame of the menu over its playing background (scheduler, visit,
// render), whose counter "allocations_per_frame" must stay 0. Sound runs on a
// manual clock without banks. Needs a display (run under xvfb-run without one).
#include "bench/BenchMenuStage.h"
#include "game/frontend/dzTitleScreen.h"
#include "game/ui/dzMainMenuScene.h"

#include <benchmark/benchmark.h>

namespace {

void BM_MainMenuEntry(benchmark::State& state)
{
    if (!tvbench::menuStage(state)) {
        return;
    }
    for (auto _ : state) {
        dzMainMenuScene* host = dzMainMenuScene::create();
        benchmark::DoNotOptimize(host);
        state.PauseTiming();
        tvbench::emptyPool();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MainMenuEntry)->Unit(benchmark::kMillisecond);

void BM_TitleToMainMenuSwitch(benchmark::State& state)
{
    engine::Scene* stage = tvbench::menuStage(state);
    if (!stage) {
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    for (auto _ : state) {
        state.PauseTiming();
        dzTitleScreen* title = dzTitleScreen::create();
        stage->addChild(title);
        state.ResumeTiming();
        title->goToMainMenu();
        state.PauseTiming();
        stage->removeChild(title);
        director->replaceScene(stage);
        tvbench::emptyPool();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TitleToMainMenuSwitch)->Unit(benchmark::kMillisecond);

void BM_MainMenuSteadyFrame(benchmark::State& state)
{
    engine::Scene* stage = tvbench::menuStage(state);
    if (!stage) {
        return;
    }
    dzMainMenuScene* host = dzMainMenuScene::create();
    stage->addChild(host);
    // Once round the background's loop, so that every frame of it has been shown.
    tvbench::measureSteadyFrames(state, tvbench::frameOf(stage), 300);
    stage->removeChild(host);
    tvbench::emptyPool();
}
BENCHMARK(BM_MainMenuSteadyFrame)->Unit(benchmark::kMicrosecond);

} // namespace
