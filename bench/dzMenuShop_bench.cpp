// The card shop: its entry (the card-shuffle sheet loaded afresh, the board,
// the masked row of fourteen cards with their tiers, the wallet, the buttons,
// the drop-in, pushed on a screen stack), and its scrolling: one selection
// further along the row, then the frames of its move (scheduler, visit,
// render), with the counters "allocations_per_frame" (the frames, which must
// stay 0) and "allocations_per_selection" (the call that starts the moves).
// Needs a display (run under xvfb-run without one).
#include "bench/BenchMenuStage.h"
#include "engine/director/Director.h"
#include "engine/rendering/TextureCache.h"
#include "engine/scenegraph/SpriteFrameCache.h"
#include "game/frontend/dzMenuShop.h"
#include "game/ui/dzMenuSceneController.h"

#include <benchmark/benchmark.h>

namespace {

using tvbench::emptyPool;

void BM_ShopEntry(benchmark::State& state)
{
    engine::Scene* stage = tvbench::menuStage(state);
    if (!stage) {
        return;
    }
    dzMenuSceneController controller;
    controller.init(stage, 999);
    for (auto _ : state) {
        state.PauseTiming();
        engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(dzMenuShop::kSheet);
        engine::Director::getInstance()->getTextureCache()->removeUnusedTextures();
        state.ResumeTiming();
        controller.push(dzMenuShop::create(0));
        state.PauseTiming();
        controller.clear();
        emptyPool();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShopEntry)->Unit(benchmark::kMicrosecond);

void BM_ShopScroll(benchmark::State& state)
{
    engine::Scene* stage = tvbench::menuStage(state);
    if (!stage) {
        return;
    }
    // Long enough for the card's raise, pause and settle and the row's scroll.
    constexpr int kFramesPerSelection = 20;
    dzMenuSceneController controller;
    controller.init(stage, 999);
    auto* shop = dzMenuShop::create(0);
    controller.push(shop);
    const std::function<void()> frame = tvbench::frameOf(stage);
    for (int i = 0; i < 60; ++i) {
        frame();
    }
    // One walk along the row and back first, so every card's moves have run once.
    for (int index : { 13, 0 }) {
        while (shop->currentIndex != index) {
            shop->selectCard(shop->currentIndex + (index > shop->currentIndex ? 1 : -1));
            for (int i = 0; i < kFramesPerSelection; ++i) {
                frame();
            }
        }
    }
    long long frameAllocations = 0;
    long long selectionAllocations = 0;
    long long selections = 0;
    int step = 1;
    for (auto _ : state) {
        if (shop->currentIndex + step < 0 || shop->currentIndex + step >= static_cast<int>(shop->slots.size())) {
            step = -step;
        }
        long long before = tvbench::allocations();
        shop->selectCard(shop->currentIndex + step);
        selectionAllocations += tvbench::allocations() - before;
        ++selections;
        before = tvbench::allocations();
        for (int i = 0; i < kFramesPerSelection; ++i) {
            frame();
        }
        frameAllocations += tvbench::allocations() - before;
    }
    const double count = static_cast<double>(selections > 0 ? selections : 1);
    state.counters["allocations_per_frame"] = static_cast<double>(frameAllocations) / (count * kFramesPerSelection);
    state.counters["allocations_per_selection"] = static_cast<double>(selectionAllocations) / count;
    controller.clear();
    emptyPool();
}
BENCHMARK(BM_ShopScroll)->Unit(benchmark::kMicrosecond);

} // namespace
