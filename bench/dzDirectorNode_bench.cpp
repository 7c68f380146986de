// The director's conversation: its start after the hub dropped the round's
// sheets (the director's sheet read again, its frames and animations built,
// the bubble, label and first page laid out), the same start with the sheet
// still loaded, and a steady typing frame (update, visit, render), whose
// counter "allocations_per_frame" must stay 0 inside a page. Needs a display
// (run under xvfb-run without one).
#include "bench/BenchMenuStage.h"
#include "engine/rendering/TextureCache.h"
#include "engine/scenegraph/AnimationCache.h"
#include "engine/scenegraph/Scene.h"
#include "engine/scenegraph/SpriteFrameCache.h"
#include "game/frontend/dzCmdLabel.h"
#include "game/frontend/dzDirectorNode.h"

#include <benchmark/benchmark.h>

namespace {

constexpr const char* kConversation = "convo_campaign_1";

// What the hub leaves behind: frames and textures only the caches hold are gone.
void dropUnusedSheets()
{
    engine::AnimationCache::destroyInstance();
    engine::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    engine::Director::getInstance()->getTextureCache()->removeUnusedTextures();
}

void BM_DirectorStartAfterTheHub(benchmark::State& state)
{
    if (!tvbench::menuStage(state)) {
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        dropUnusedSheets();
        state.ResumeTiming();
        dzDirectorNode* node = dzDirectorNode::create(kConversation);
        benchmark::DoNotOptimize(node);
        state.PauseTiming();
        tvbench::emptyPool();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DirectorStartAfterTheHub)->Unit(benchmark::kMillisecond);

void BM_DirectorStartWithTheSheetLoaded(benchmark::State& state)
{
    if (!tvbench::menuStage(state)) {
        return;
    }
    engine::Ref* keep = dzDirectorNode::create(kConversation);
    keep->retain();
    for (auto _ : state) {
        dzDirectorNode* node = dzDirectorNode::create(kConversation);
        benchmark::DoNotOptimize(node);
        state.PauseTiming();
        tvbench::emptyPool();
        state.ResumeTiming();
    }
    keep->release();
}
BENCHMARK(BM_DirectorStartWithTheSheetLoaded)->Unit(benchmark::kMillisecond);

void BM_DirectorTypingFrame(benchmark::State& state)
{
    engine::Scene* stage = tvbench::menuStage(state);
    if (!stage) {
        return;
    }
    // One long page, so that every measured frame types inside it.
    dzDirectorNode* node = dzDirectorNode::create(kConversation);
    dzCmdLabel* label = node->cmdLabel;
    label->setText(std::string(1200, 'a'));
    label->startLine();
    node->setPosition(engine::Vec2(300.0f, 200.0f));
    stage->addChild(node);
    // The first frames build the render buffers.
    tvbench::measureSteadyFrames(state, tvbench::frameOf(stage), 10);
    if (label->lineFinished) {
        state.SkipWithError("the page ran out before the last frame");
    }
    stage->removeChild(node);
    tvbench::emptyPool();
}
BENCHMARK(BM_DirectorTypingFrame)->Iterations(1800)->Unit(benchmark::kMicrosecond);

} // namespace
