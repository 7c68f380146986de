// A story act's steady frame (its update: the subtitles followed, the sound's
// position read and compared; visit and render) with
// its sound playing, whose counter "allocations_per_frame" must stay 0: the
// subtitle text changes only at a cue. Needs a display (run under xvfb-run
// without one).
#include "bench/BenchMenuStage.h"
#include "engine/foundation/io/FileUtils.h"
#include "engine/scenegraph/LWFNode.h"
#include "game/frontend/dzCutScene.h"
#include "platform/fmod/System.h"

#include <benchmark/benchmark.h>

namespace {

void BM_CutSceneFrame(benchmark::State& state)
{
    engine::Scene* stage = tvbench::menuStage(state);
    if (!stage) {
        return;
    }
    dzAudioManager* audio = dzAudioManager::getInstance();
    for (const char* bank : { "media/Master Bank.bank", "media/Cutscenes.bank" }) {
        audio->loadBank(engine::FileUtils::getInstance()->fullPathForFilename(bank));
    }
    audio->getSystem()->advanceTime(10);
    audio->update();
    dzCutScene* act = dzCutScene::create(0);
    if (!act || !act->movie || !act->soundInstance) {
        state.SkipWithError("act one cannot be played");
        return;
    }
    stage->addChild(act);
    // The movie is held on a frame inside a cue, so that the measured frames
    // never run past its end (the movie's own advance has its benchmark). The
    // warm-up builds the render buffers, shows the cue's text and passes the
    // 2 s after which the act opens its input once.
    const int cueFree = 200;
    act->movie->getLWF()->rootMovie->currentFrame = cueFree;
    act->movie->pause();
    const auto frame = tvbench::frameOf(stage);
    tvbench::measureSteadyFrames(state, frame, 130);
    if (act->finished) {
        state.SkipWithError("the act ended during the measurement");
    }
    audio->stopAllLoops();
    stage->removeChild(act);
    tvbench::emptyPool();
}
BENCHMARK(BM_CutSceneFrame)->Iterations(1800)->Unit(benchmark::kMicrosecond);

} // namespace
