// A full-screen movie of the game, fitted to the 960 x 640 window as the front
// end fits it: the movie's update (clock, events, lay-out of its layers) and
// its draw through the renderer, with the draw calls and allocations of a
// steady frame. Needs a display (run under xvfb-run without one).
#include "bench/BenchWindow.h"
#include "engine/foundation/AutoreleasePool.h"
#include "engine/foundation/io/FileUtils.h"
#include "engine/scenegraph/LWFNode.h"
#include "engine/scenegraph/NodeHeap.h"
#include "engine/scenegraph/SpriteFrameCache.h"
#include "tests/support/NewCalls.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace engine;

// The main-menu background loops for ever; an act is sent back to its start
// when it has played, so every measured frame moves.
void BM_FullScreenMovieFrame(benchmark::State& state, const std::string& name)
{
    if (!tvbench::benchWindow()) {
        state.SkipWithError("no GL window");
        return;
    }
    Renderer* renderer = tvbench::benchRenderer();
    Director::getInstance()->setWinSizeInPoints(Size(960, 640));
    FileUtils::getInstance()->setSearchPaths({ std::string(TOVSHOLT_RESOURCES_DIR) + "/" });
    LWFNode* node = LWFNode::create("cutscenes/" + name + ".lwfdata/" + name + ".lwf");
    if (!node) {
        state.SkipWithError("the movie does not load (build the resources target)");
        return;
    }
    node->retain();
    LWF::LWF* lwf = node->getLWF();
    lwf->rendererFactory->fitForHeight(960, 640);
    node->onEnter();

    const auto frame = [&] {
        node->update(1.0f / 60.0f);
        if (!lwf->rootMovie->playing) {
            lwf->gotoAndPlayMovie("_root", 1);
        }
        node->visit(renderer, Mat4::IDENTITY, 0);
        renderer->render();
    };
    for (int i = 0; i < 30; ++i) {
        frame();
    }
    glFinish();

    // Nodes come from the node heap, which global operator new does not see.
    const auto allocations = [] {
        return tvtest::newCalls.load() + static_cast<long long>(nodeheap::blocksHandedOut());
    };
    const long long before = allocations();
    for (auto _ : state) {
        frame();
        // The GPU's own time is not the movie's: finish it outside the timing.
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    state.counters["allocations_per_frame"] = benchmark::Counter(
        static_cast<double>(allocations() - before) / static_cast<double>(state.iterations()));
    state.counters["draws"] = renderer->getDrawnBatches();
    state.counters["layers"] = static_cast<double>(lwf->data().layers.size());

    node->onExit();
    node->release();
    SpriteFrameCache::destroyInstance();
    PoolManager::getInstance()->getCurrentPool()->clear();
}
BENCHMARK_CAPTURE(BM_FullScreenMovieFrame, menu_background, std::string("TVL_menu_main"))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FullScreenMovieFrame, act_four, std::string("TVL_cutscenes_act_four"))
    ->Unit(benchmark::kMicrosecond);

} // namespace
