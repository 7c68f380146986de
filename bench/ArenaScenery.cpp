// The arenas' scenery at full cost: for each of the three arenas a versus
// round with two players on the platforms of the first level, the stands
// filled (150 spectators in arena one, 110 in arena two, 60 in arena three),
// run through the round runner's normal frame (stepped clock, fixed seed).
// After 30 warm-up frames it times 300 frames (update, visit, render and
// glFinish) and prints one line per arena:
//   arena-scenery: arena N spectators S frames 300 median_ms M p90_ms P draw_calls D
// where draw_calls are those of the last measured frame.
// Needs a display: run under xvfb-run without one.
#include "bench/SpriteStormMeter.h"
#include "engine/director/Director.h"
#include "engine/rendering/Renderer.h"
#include "engine/scenegraph/Scene.h"
#include "game/app/dzGameSetup.h"
#include "game/arena/audience/dzAudience.h"
#include "game/arena/audience/dzAudienceStrip.h"
#include "game/arena/background/dzBackground.h"
#include "game/round/dzGameScene.h"
#include "tests/support/RoundRunner.h"

#include <GL/glew.h>

#include <chrono>
#include <cstdio>
#include <vector>

namespace tvtest {
bool openGLWindow();
void closeGLWindow();
} // namespace tvtest

namespace {

constexpr int kWarmUpFrames = 30;
constexpr int kMeasuredFrames = 300;

bool measureArena(int arena)
{
    tvtest::RoundRunner runner([] { return dzGameScene::createScene(true); });
    runner.setup.set(arena, kDzGameModeVersus, kDzGameSubModeVersusButtons, "ARENA_SCENERY",
        "TVL_level_1.dat", "TVL_progression_69.dat", "TVL_config_versus_buttons_3.dat");
    runner.seed = 11;
    runner.resourcesDir = TOVSHOLT_RESOURCES_DIR;
    if (!runner.start()) {
        std::fprintf(stderr, "arena-scenery: the round in arena %d cannot start\n", arena);
        return false;
    }
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = director->getRunningScene();
    auto* round = scene && !scene->getChildren().empty()
        ? dynamic_cast<dzGameScene*>(scene->getChildren().front())
        : nullptr;
    dzBackground* background = round ? round->getBackground() : nullptr;
    if (!background) {
        std::fprintf(stderr, "arena-scenery: arena %d has no background\n", arena);
        return false;
    }
    background->setAudienceFill(1.0f);
    int spectators = 0;
    for (const dzAudienceStrip* row : background->audience->strips) {
        spectators += row->placed;
    }

    runner.runFrames(kWarmUpFrames);
    std::vector<double> milliseconds;
    milliseconds.reserve(kMeasuredFrames);
    for (int frame = 0; frame < kMeasuredFrames; ++frame) {
        const storm::Clock::time_point start = storm::Clock::now();
        runner.runFrames(1);
        glFinish();
        milliseconds.push_back(
            std::chrono::duration<double, std::milli>(storm::Clock::now() - start).count());
    }
    std::printf("arena-scenery: arena %d spectators %d frames %d median_ms %.3f p90_ms %.3f draw_calls %d\n",
        arena, spectators, kMeasuredFrames, storm::percentile(milliseconds, 0.5),
        storm::percentile(milliseconds, 0.9), director->getRenderer()->getDrawnBatches());
    std::fflush(stdout);
    return true;
}

} // namespace

int main()
{
    if (!tvtest::openGLWindow()) {
        return 1;
    }
    int result = 0;
    for (int arena = 0; arena < 3; ++arena) {
        if (!measureArena(arena)) {
            result = 1;
        }
    }
    tvtest::closeGLWindow();
    return result;
}
