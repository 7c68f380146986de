// The trap soak: an arcade round of two players, with coins, played for
// 36,000 fixed steps (10 minutes) through the normal frame while the carrier
// kinds take turns on the rails at their highest level: every 1,200 steps the
// traps are dismissed and the next kind comes in on the top rail with the one
// after it on the bottom rail. A kind the factory does not make brings no
// carrier and is skipped. The players are protected and kept in the arena.
// Every 6,000 steps a line tells how the round is doing; the last line sums
// it up:
//
//   trap-soak: steps N kinds-seen N kinds-skipped N step-p50-us N step-p99-us N
//   step-max-us N peak-trap-objects N bodies-beyond-pool N peak-sound-handles N
//   arena-nodes-first N arena-nodes-last N arena-nodes-max N playing-steps N
//
// Step times are those of the fixed step alone (from the end of the frame's
// per-frame updates to the scene's report of the step), wall clock. The arena
// node count (the arena root and everything under it) is sampled at every
// change of kinds, when the rails are busiest with the old ones leaving.
//
// Needs a display (run under xvfb-run without one); takes a few minutes.

#include "bench/SoakSupport.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/foundation/Scheduler.h"
#include "game/app/audio/dzAudioManager.h"
#include "game/app/data/dzTrapType.h"
#include "game/app/dzGameSetup.h"
#include "game/arena/dzFixedStepObserver.h"
#include "game/arena/entities/dzEntityWorld.h"
#include "game/arena/physics/gbxWorld.h"
#include "game/arena/pickups/dzPickup.h"
#include "game/arena/player/gbxPlayer.h"
#include "game/arena/traps/dzTrap.h"
#include "game/round/dzGameScene.h"
#include "platform/steam/Storefront.h"
#include "tests/support/RoundRunner.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int64_t kSteps = 36000;
constexpr int64_t kReportEvery = 6000;
constexpr int64_t kStepsPerKind = 1200;
// The highest level of a cart; a cart with fewer values reads its last one.
constexpr int32_t kHighestLevel = 3;
// Frames a spawn may take before the kind counts as not made.
constexpr int64_t kSpawnWait = 2;
constexpr float kFallGuardY = 64.0f;
const std::array<engine::Vec2, 2> kSafeSpots { engine::Vec2(120.0f, 560.0f), engine::Vec2(840.0f, 560.0f) };

// Every kind the carrier factory knows.
constexpr std::array<int32_t, 26> kCarrierKinds { kDzTrapTypeRocket, kDzTrapTypeBoulder,
    kDzTrapTypeBoulderBouncing, kDzTrapTypeWaterCannon, kDzTrapTypeWaterFiller, kDzTrapTypeSweeper,
    kDzTrapTypeSweeperReverse, kDzTrapTypeGoo, kDzTrapTypeSandWorm, kDzTrapTypeRocketRow,
    kDzTrapTypeRocketRowArenaThree, kDzTrapTypeSun, kDzTrapTypeLightning, kDzTrapTypeNailgun,
    kDzTrapTypeLoopBlocker, kDzTrapTypeLoopBlockerMoving, kDzTrapTypeRocketHeat, kDzTrapTypeGattler,
    kDzTrapTypeBarrelManipulator, kDzTrapTypeObstacleDropper, kDzTrapTypeBeehive, kDzTrapTypeStickySmoke,
    kDzTrapTypeRocketTripod, kDzTrapTypeBirds, kDzTrapTypeBoulderStill, kDzTrapTypeBoulderBouncingStill };

class TrapSoak {
public:
    int run();

private:
    void onStep(dzEntityWorld& world);
    void playBetweenFrames();
    // Sends the next kind in on either rail, skipping kinds that bring no
    // carrier.
    void nextKinds();
    bool carrierOf(int32_t kind) const;
    void report(bool last);

    tvtest::RoundRunner _runner { [] { return dzGameScene::createScene(true); } };
    dzEntityWorld* _world = nullptr;
    int64_t _steps = 0;
    Clock::time_point _stepStart;

    std::vector<float> _stepMicros;
    std::vector<float> _windowMicros;
    std::vector<int> _arenaNodes;
    std::size_t _peakTrapObjects = 0;
    int _peakSoundHandles = 0;
    int _peakBodiesCreated = 0;

    bool _railsStarted = false;
    std::size_t _nextKind = 0;
    int64_t _kindsSentAt = -kStepsPerKind;
    int _kindsSeen = 0;
    int _kindsSkipped = 0;
    int64_t _playingSteps = 0;
};

void TrapSoak::onStep(dzEntityWorld& world)
{
    const float micros = std::chrono::duration<float, std::micro>(Clock::now() - _stepStart).count();
    _world = &world;
    ++_steps;
    _stepMicros.push_back(micros);
    _windowMicros.push_back(micros);
    _peakTrapObjects = std::max(_peakTrapObjects,
        world.trapsController.liveObjects.size() + world.trapsController.pendingObjects.size());
    if (world.world) {
        _peakBodiesCreated = std::max(_peakBodiesCreated, static_cast<int>(world.world->createdCount));
    }
    if (dzAudioManager* audio = dzAudioManager::getInstance()) {
        _peakSoundHandles = std::max(_peakSoundHandles, audio->playingEventCount());
    }
    if (const auto* scene = dynamic_cast<const dzGameScene*>(world.scene)) {
        _playingSteps += scene->getState() == kDzSceneStatePlaying ? 1 : 0;
    }
    _stepStart = Clock::now();
}

bool TrapSoak::carrierOf(int32_t kind) const
{
    const dzTrapsController& traps = _world->trapsController;
    for (const std::vector<dzTrap*>* list : { &traps.liveObjects, &traps.pendingObjects }) {
        for (const dzTrap* trap : *list) {
            if (trap->kind == kDzEntityKindTrapCarrier && trap->getTag() == kind && !trap->removed) {
                return true;
            }
        }
    }
    return false;
}

void TrapSoak::nextKinds()
{
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        "event_dimiss_all_cards", nullptr);
    if (_world->layer) {
        _arenaNodes.push_back(soak::countNodes(_world->layer));
    }
    // At most one pass over the kinds looking for one the factory makes.
    for (std::size_t tries = 0; tries < kCarrierKinds.size(); ++tries) {
        const int32_t top = kCarrierKinds[_nextKind % kCarrierKinds.size()];
        const int32_t bottom = kCarrierKinds[(_nextKind + 1) % kCarrierKinds.size()];
        ++_nextKind;
        _runner.spawnTrap(false, top, kHighestLevel);
        _runner.spawnTrap(true, bottom, kHighestLevel);
        _runner.runFrames(kSpawnWait);
        if (carrierOf(top)) {
            ++_kindsSeen;
            return;
        }
        ++_kindsSkipped;
    }
}

void TrapSoak::playBetweenFrames()
{
    if (!_world) {
        return;
    }
    // The soak observes the steps in the runner's place: the players come
    // from the arena layer.
    std::vector<gbxPlayer*> players;
    for (engine::Node* child :
        _world->layer ? _world->layer->getChildren() : engine::Vector<engine::Node*>()) {
        if (auto* player = dynamic_cast<gbxPlayer*>(child)) {
            players.push_back(player);
        }
    }
    for (std::size_t i = 0; i < players.size(); ++i) {
        gbxPlayer* player = players[i];
        player->isProtected = true;
        if (player->getPositionY() < kFallGuardY) {
            soak::place(player, kSafeSpots[i % kSafeSpots.size()]);
        }
    }
    if (!_railsStarted) {
        // The first barrel starts the rails, which the dismissals need.
        const std::vector<dzPickup*> barrels = _world->pickupsController.getBarrels();
        if (!barrels.empty() && !players.empty()) {
            soak::place(players.front(), barrels.front()->getPosition());
            _railsStarted = true;
        }
        return;
    }
    if (_steps - _kindsSentAt >= kStepsPerKind) {
        _kindsSentAt = _steps;
        nextKinds();
    }
}

void TrapSoak::report(bool last)
{
    std::printf("trap-soak: %s %lld kinds-seen %d kinds-skipped %d step-p50-us %.0f step-p99-us %.0f "
                "step-max-us %.0f peak-trap-objects %zu bodies-beyond-pool %d peak-sound-handles %d "
                "arena-nodes-first %d arena-nodes-last %d arena-nodes-max %d playing-steps %lld\n",
        last ? "steps" : "step", static_cast<long long>(_steps), _kindsSeen, _kindsSkipped,
        soak::quantile(last ? _stepMicros : _windowMicros, 0.5),
        soak::quantile(last ? _stepMicros : _windowMicros, 0.99),
        soak::largest(last ? _stepMicros : _windowMicros), _peakTrapObjects,
        std::max(0, _peakBodiesCreated - gbxWorld::kInitialBodies), _peakSoundHandles,
        _arenaNodes.empty() ? 0 : _arenaNodes.front(), _arenaNodes.empty() ? 0 : _arenaNodes.back(),
        _arenaNodes.empty() ? 0 : *std::max_element(_arenaNodes.begin(), _arenaNodes.end()),
        static_cast<long long>(_playingSteps));
    std::fflush(stdout);
    _windowMicros.clear();
}

int TrapSoak::run()
{
    _runner.setup.set(0, kDzGameModeArcade, kDzGameSubModeUnknown, "ARCADE_ARENA_ONE", "TVL_level_1.dat",
        "TVL_progression_69.dat", "TVL_config_coin_6.dat");
    _runner.setup.setNumberOfPlayers(2);
    _runner.seed = 59;
    _runner.resourcesDir = TOVSHOLT_RESOURCES_DIR;
    _stepMicros.reserve(static_cast<std::size_t>(kSteps) + 64);
    _windowMicros.reserve(static_cast<std::size_t>(kReportEvery) + 64);
    if (!_runner.start()) {
        std::fprintf(stderr, "trap-soak: the arcade round cannot start\n");
        return 1;
    }
    if (steam::Storefront* storefront = steam::Storefront::get()) {
        storefront->userStats().setRecording(false);
    }
    dzFixedStepObserver::set([this](dzEntityWorld& world, int64_t) { onStep(world); });
    // The step's clock starts once every per-frame update of the frame has run.
    static int marker = 0;
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    scheduler->schedulePerFrame([this](float) { _stepStart = Clock::now(); }, &marker, INT_MAX, false);

    while (_steps < kSteps) {
        const int64_t before = _steps;
        playBetweenFrames();
        _runner.runFrames(1);
        if (_steps / kReportEvery != before / kReportEvery) {
            report(false);
            _runner.clearRecord();
        }
    }
    report(true);

    scheduler->unscheduleUpdate(&marker);
    dzFixedStepObserver::set(nullptr);
    return 0;
}

} // namespace

int main()
{
    return soak::runInWindow<TrapSoak>();
}
