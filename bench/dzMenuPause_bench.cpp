// The pause board and the settings: the board's entry (backdrop, board, title,
// four label buttons, the drop-in and its sound, pushed on a round's screen
// stack); a steady frame of the settled board (scheduler, visit, render),
// whose counter "allocations_per_frame" must stay 0; and one language switch
// of the main menu's settings page (the language file loaded and every text
// of the page written once). Sound runs on a manual clock without banks.
// Needs a display (run under xvfb-run without one).
#include "bench/BenchMenuStage.h"
#include "engine/foundation/Scheduler.h"
#include "game/app/localisation/dzLocalization.h"
#include "game/frontend/dzMenuPause.h"
#include "game/frontend/dzMenuSettings.h"
#include "game/ui/dzLabelSelector.h"
#include "game/ui/dzMenuSceneController.h"

#include <benchmark/benchmark.h>

namespace {

using tvbench::emptyPool;

void BM_PauseBoardEntry(benchmark::State& state)
{
    engine::Scene* stage = tvbench::menuStage(state);
    if (!stage) {
        return;
    }
    dzMenuSceneController controller;
    controller.init(stage, 999);
    for (auto _ : state) {
        dzMenuPause* pause = dzMenuPause::create();
        controller.push(pause);
        state.PauseTiming();
        controller.clear();
        emptyPool();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PauseBoardEntry)->Unit(benchmark::kMicrosecond);

void BM_PauseBoardSteadyFrame(benchmark::State& state)
{
    engine::Scene* stage = tvbench::menuStage(state);
    if (!stage) {
        return;
    }
    dzMenuSceneController controller;
    controller.init(stage, 999);
    controller.push(dzMenuPause::create());
    // Past the drop-in and its delay.
    tvbench::measureSteadyFrames(state, tvbench::frameOf(stage), 60);
    controller.clear();
    emptyPool();
}
BENCHMARK(BM_PauseBoardSteadyFrame)->Unit(benchmark::kMicrosecond);

void BM_SettingsLanguageSwitch(benchmark::State& state)
{
    engine::Scene* stage = tvbench::menuStage(state);
    if (!stage) {
        return;
    }
    dzLocalization::getInstance()->setLanguage("en");
    auto* page = static_cast<dzMenuSettings*>(dzMenuSettings::createForMainMenu());
    stage->addChild(page);
    bool forward = true;
    for (auto _ : state) {
        if (forward) {
            page->onNextLanguage(page->languageSelector);
        } else {
            page->onPreviousLanguage(page->languageSelector);
        }
        forward = !forward;
    }
    stage->removeChild(page);
    dzLocalization::getInstance()->setLanguage("en");
    emptyPool();
}
BENCHMARK(BM_SettingsLanguageSwitch)->Unit(benchmark::kMicrosecond);

} // namespace
