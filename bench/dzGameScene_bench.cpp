#include "BenchWindow.h"

#include "engine/foundation/io/FileUtils.h"
#include "engine/scenegraph/Scene.h"
#include "engine/scenegraph/SpriteFrameCache.h"
#include "game/app/dzGameSetup.h"
#include "game/app/dzRandom.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/entities/dzSpriteEntity.h"
#include "game/arena/physics/gbxMovableObject.h"
#include "game/arena/pickups/dzCoin.h"
#include "game/arena/scene/dzGameModeTable.h"
#include "game/arena/scene/dzGameScene.h"
#include "game/modes/dzGmBaseManager.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

class BenchManager : public dzGmBaseManager {
public:
    BenchManager() = default;
};

// A limb-sized falling body, as a gib is.
class BenchGib : public dzSpriteEntity {
public:
    BenchGib() = default;
};

dzSpriteEntity* makeGib(gbxWorld* world, float x, float y)
{
    auto* gib = new BenchGib();
    gib->initWithFrameName("TVL_limb_missing.png", world);
    gib->autorelease();
    gbxMovableObject* body = world->acquireBody();
    body->reset(8.0f, 8.0f, 1.0f);
    gib->setBody(body);
    gib->setPosition(x, y);
    body->velocity = engine::Vec2(60.0f * ((static_cast<int>(x) % 5) - 2), 300.0f);
    return gib;
}

// One frame that owes 25 steps (a stall) of a versus round in the first
// arena: two players, 50 coins that never expire and 12 gibs bouncing on the
// platforms. The counter "step" is the time per fixed step.
void catchUpFrame(benchmark::State& state)
{
    if (!tvbench::benchWindow()) {
        state.SkipWithError("no GL window");
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    director->setWinSizeInPoints(engine::Size(960, 640));
    const std::string resources = std::string(TOVSHOLT_RESOURCES_DIR) + "/";
    engine::FileUtils::getInstance()->setSearchPaths({ resources, resources + "balancing/" });
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("spritesheets/ingame/TVL_ingame.plist");
    dzGameModeTable::set({ { kDzGameModeVersus, dzGameModeTable::kAnySubMode, [] { return new BenchManager(); },
        [](dzGmBaseManager& manager, gbxWorld* world, dzEntityWorld* entities, std::vector<gbxPlayer*>* players,
            const std::string&) { return manager.init(world, entities, players); } } });
    dzRandom::setFixedRoundSeed(25);
    dzGameSetup setup;
    setup.set(0, kDzGameModeVersus, kDzGameSubModeVersusButtons, "BENCH", "TVL_level_1.dat", "TVL_progression_69.dat",
        "TVL_config_versus_buttons_3.dat");
    setup.makeCurrent();

    engine::Scene* scene = dzGameScene::createScene(true);
    if (!scene) {
        state.SkipWithError("the round cannot be built");
        return;
    }
    scene->retain();
    auto* round = static_cast<dzGameScene*>(scene->getChildren().front());
    for (int index = 0; index < 50; ++index) {
        const engine::Vec2 position(40.0f + 17.0f * index, 560.0f - 4.0f * (index % 10));
        const engine::Vec2 velocity(static_cast<float>(index % 7 - 3) * 40.0f, 200.0f);
        if (dzCoin* coin = dzCoin::create(&round->world, "bronze", position, velocity, 0.5f)) {
            coin->lifetime = 1.0e9f;
            round->entityWorld.pickupsController.spawnAfterDelay(coin, -1.0f, nullptr);
        }
    }
    for (int index = 0; index < 12; ++index) {
        dzSpriteEntity* gib = makeGib(&round->world, 300.0f + 30.0f * index, 500.0f);
        round->entityWorld.addEntity(gib, 43);
    }
    scene->onEnter();
    round->unscheduleAllCallbacks();

    const float frame = dzGameScene::kMaxStepsPerFrame * dzGameScene::kStep;
    for (auto _ : state) {
        round->stepAccumulator = 0.0f;
        round->fixedUpdate(frame + dzGameScene::kStep * 0.5f);
        benchmark::DoNotOptimize(round->getStepCount());
    }
    state.counters["step"] = benchmark::Counter(static_cast<double>(state.iterations()) * dzGameScene::kMaxStepsPerFrame,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);

    scene->onExitTransitionDidStart();
    scene->onExit();
    scene->release();
    dzGameModeTable::reset();
    dzRandom::clearFixedRoundSeed();
    dzArenaServices::reset();
}
BENCHMARK(catchUpFrame)->Unit(benchmark::kMicrosecond);

} // namespace
