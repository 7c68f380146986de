// The arcade leaderboard screen mid-flip: ten rows of a page counting up
// their scores on 70 flip cards (a barrel card and six digit cards each),
// one steady frame per iteration (scheduler, visit, render). Every 60 frames
// the page is shown again, outside the timing and the count, so the cards
// keep counting; the counter "allocations_per_frame" of the counting frames
// must stay 0. Needs a display (run under xvfb-run without one).
#include "bench/BenchMenuStage.h"
#include "game/frontend/dzMenuArcadeLeaderboards.h"
#include "game/ui/dzMenuSceneController.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using tvbench::emptyPool;

// A page of ten entries scoring 999999, so every digit card counts to 9.
class FullPageView : public dzLeaderboard {
public:
    FullPageView()
    {
        _title = "Top";
        for (int i = 0; i < 10; ++i) {
            Entry entry;
            entry.name = "Player " + std::to_string(i + 1);
            entry.score = 999999;
            entry.globalRank = i + 1;
            entry.index = i;
            _entries.push_back(entry);
        }
    }
};

void BM_LeaderboardsMidFlipFrame(benchmark::State& state)
{
    engine::Scene* stage = tvbench::menuStage(state);
    if (!stage) {
        return;
    }
    auto* view = new FullPageView();
    dzMenuSceneController controller;
    controller.init(stage, 999);
    dzMenuArcadeLeaderboards* screen = dzMenuArcadeLeaderboards::create(nullptr, { view });
    controller.push(screen);
    const auto frame = tvbench::frameOf(stage);
    // Past the drop-in.
    for (int i = 0; i < 40; ++i) {
        frame();
    }
    long long frames = 0;
    long long reflipAllocations = 0;
    const long long before = tvbench::allocations();
    for (auto _ : state) {
        if (frames % 60 == 0) {
            state.PauseTiming();
            const long long start = tvbench::allocations();
            screen->fillPage(screen->pageStart);
            // The first step of every count, which starts its sequence.
            frame();
            reflipAllocations += tvbench::allocations() - start;
            state.ResumeTiming();
        }
        frame();
        ++frames;
    }
    state.counters["allocations_per_frame"] = static_cast<double>(tvbench::allocations() - before - reflipAllocations)
        / static_cast<double>(frames > 0 ? frames : 1);
    controller.clear();
    emptyPool();
    view->release();
}
BENCHMARK(BM_LeaderboardsMidFlipFrame)->Unit(benchmark::kMicrosecond);

} // namespace
