// The round soak: the arcade round of the round runner played for 108,000
// fixed steps (30 minutes) through the normal frame, each drawn frame
// finished on the GPU as a real window's swap would. The player grabs one
// barrel after another and never dies; now and then another player's death
// leaves six gibs. Every 6,000 steps a line tells how the round is doing; then
// the ten slowest steps by thread CPU time are named, each with what happened
// in it (events, nodes that joined or left the arena layer and the types of
// those that joined, entity lists, textures loaded, sounds started,
// allocations); the last line sums it up:
//
//   round-soak: steps 108000 nodes-start N nodes-end N sched-updates-start N
//   sched-updates-end N rss-growth-kb N step-p99-us N step-max-us N
//   allocs-per-quiet-step N
//
// `round_soak --steps N` plays N steps instead (at least 12,000, so that
// there is growth to measure after step 6,000).
//
// "start" is step 6,000; step times and allocations are those of the fixed
// step alone (from the end of the frame's per-frame updates to the scene's
// report of the step), from step 6,000 on; wall-clock times for the last
// line, and the thread's CPU time as well in the lines before it, which a busy
// machine disturbs less. A quiet step spawns, kills and
// grabs nothing: no node joins or leaves the arena layer, no entity list
// changes, no death and no barrel.
//
// Needs a display (run under xvfb-run without one); takes a few minutes.

#include "tests/support/CountingNew.h"

#include "bench/SoakSupport.h"
#include "engine/director/Director.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/foundation/Scheduler.h"
#include "engine/rendering/TextureCache.h"
#include "engine/scenegraph/NodeHeap.h"
#include "engine/scenegraph/Scene.h"
#include "game/app/data/dzTrapType.h"
#include "game/app/dzGameSetup.h"
#include "game/app/input/dzInputDispatcher.h"
#include "game/arena/dzFixedStepObserver.h"
#include "game/arena/entities/dzEntityWorld.h"
#include "game/arena/gore/dzPlayerGibs.h"
#include "game/arena/physics/gbxMovableObject.h"
#include "game/arena/pickups/dzPickup.h"
#include "game/arena/player/gbxPlayer.h"
#include "game/round/dzGameScene.h"
#include "platform/steam/Storefront.h"
#include "tests/support/RoundRunner.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cxxabi.h>
#include <fstream>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using soak::largest;
using soak::nodesOnStage;
using soak::place;
using soak::quantile;
using Clock = std::chrono::steady_clock;

constexpr int64_t kFullSteps = 108000;
constexpr int64_t kReportEvery = 6000;
constexpr int64_t kFirstMeasuredStep = 6000;
constexpr int64_t kShortestRun = 2 * kFirstMeasuredStep;
constexpr std::size_t kSlowestNamed = 10;
// Types of nodes that joined the arena layer, named per slow step.
constexpr std::size_t kJoinedNamed = 3;
// A death every 50 s: six gibs on the ground most of the time (they live 48 s).
constexpr int64_t kDeathEvery = 3000;
// Steps the player stays where it landed before it goes for the next barrel.
constexpr int64_t kGrabPause = 40;
// Below this height the player is put back up before it could fall out.
constexpr float kFallGuardY = 64.0f;
// Frames between restart presses after a death.
constexpr int64_t kRestartWait = 150;
const engine::Vec2 kSafeSpot(480.0f, 600.0f);

long long allocations()
{
    return tvtest::newCalls.load(std::memory_order_relaxed)
        + static_cast<long long>(engine::nodeheap::blocksHandedOut());
}

// CPU time of the calling thread, in microseconds.
double threadCpuMicros()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1.0e6 + static_cast<double>(now.tv_nsec) * 1.0e-3;
}

long long rssKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stoll(line.substr(6));
        }
    }
    return -1;
}

std::size_t textures()
{
    return engine::Director::getInstance()->getTextureCache()->getTextureCount();
}

std::size_t schedulerUpdates()
{
    return engine::Director::getInstance()->getScheduler()->getPerFrameUpdateCount();
}

double mean(long long total, long long count)
{
    return count ? static_cast<double>(total) / static_cast<double>(count) : 0.0;
}

// What the arena holds, to tell a quiet step from one that spawned or removed something.
struct ArenaShape {
    std::size_t layerChildren = 0;
    std::size_t extras = 0;
    std::size_t pickups = 0;
    std::size_t traps = 0;
    bool operator==(const ArenaShape&) const = default;
};

ArenaShape shapeOf(const dzEntityWorld* world)
{
    if (!world || !world->layer) {
        return {};
    }
    return { world->layer->getChildren().size(), world->extraEntities.size(),
        world->pickupsController.pickups.size(),
        world->trapsController.liveObjects.size() + world->trapsController.pendingObjects.size() };
}

// What a step did besides its work, for the naming of the slowest.
enum StepEvent : unsigned {
    kBarrelGrabbed = 1u << 0,
    kPlayerDied = 1u << 1,
    kNewRound = 1u << 2,
    kTrapSpawned = 1u << 3,
    kGibsSpawned = 1u << 4,
    kWorldChanged = 1u << 5,
};

struct StepNote {
    int64_t step = 0;
    float cpuMicros = 0.0f;
    float micros = 0.0f;
    long long allocations = 0;
    unsigned events = 0;
    // Changes of the arena against the step's start.
    long long layerChildren = 0;
    long long extras = 0;
    long long pickups = 0;
    long long traps = 0;
    long long textures = 0;
    std::size_t sounds = 0;
    // The last sound started in the step, cut to fit.
    char lastSound[64] = {};
    // Mangled type names of nodes that joined the arena layer.
    std::array<const char*, kJoinedNamed> joined {};
};

std::string demangled(const char* mangled)
{
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    return status == 0 && name ? name.get() : mangled;
}

std::string describe(const StepNote& note)
{
    std::string text;
    auto add = [&text](const std::string& part) { text += (text.empty() ? "" : " ") + part; };
    static const std::pair<unsigned, const char*> kEvents[] = { { kBarrelGrabbed, "barrel-grabbed" },
        { kPlayerDied, "player-died" }, { kNewRound, "new-round" }, { kTrapSpawned, "trap-spawned" },
        { kGibsSpawned, "gibs-spawned" }, { kWorldChanged, "world-changed" } };
    for (const auto& event : kEvents) {
        if (note.events & event.first) {
            add(event.second);
        }
    }
    auto change = [&add](const char* name, long long delta) {
        if (delta != 0) {
            add(std::string(name) + (delta > 0 ? " +" : " ") + std::to_string(delta));
        }
    };
    change("layer-nodes", note.layerChildren);
    change("extras", note.extras);
    change("pickups", note.pickups);
    change("traps", note.traps);
    change("textures", note.textures);
    std::string joined;
    for (const char* type : note.joined) {
        if (type) {
            joined += (joined.empty() ? "" : ",") + demangled(type);
        }
    }
    if (!joined.empty()) {
        add("joined " + joined);
    }
    if (note.sounds > 0) {
        add("sounds " + std::to_string(note.sounds) + " last " + note.lastSound);
    }
    return text.empty() ? "quiet" : text;
}

gbxPlayer* firstPlayer(const dzEntityWorld* world)
{
    if (!world || !world->layer) {
        return nullptr;
    }
    for (engine::Node* child : world->layer->getChildren()) {
        if (auto* player = dynamic_cast<gbxPlayer*>(child)) {
            return player;
        }
    }
    return nullptr;
}

class Soak {
public:
    explicit Soak(int64_t steps)
        : _totalSteps(steps)
    {
    }
    int run();

private:
    void markStepStart();
    void onStep(dzEntityWorld& world, int64_t step);
    void noteStep(const dzEntityWorld& world, float cpuMicros, float micros, long long allocated);
    void playBetweenFrames();
    void report();
    void reportSlowest() const;

    const int64_t _totalSteps;
    tvtest::RoundRunner _runner { [] { return dzGameScene::createScene(true); } };
    dzEntityWorld* _world = nullptr;
    int64_t _steps = 0;

    // The step being measured.
    Clock::time_point _stepStart;
    double _stepCpuStart = 0.0;
    long long _allocationsAtStart = 0;
    ArenaShape _shapeAtStart;
    std::size_t _texturesAtStart = 0;
    std::size_t _soundsAtStart = 0;
    bool _eventful = false;
    unsigned _stepEvents = 0;
    // The slowest steps by thread CPU time from step 6,000 on, in no order.
    std::array<StepNote, kSlowestNamed> _slowest {};

    // From step 6,000 on.
    std::vector<float> _stepMicros;
    std::vector<float> _stepCpuMicros;
    long long _quietAllocations = 0;
    long long _quietSteps = 0;
    // The current report window.
    std::vector<float> _windowMicros;
    std::vector<float> _windowCpuMicros;
    long long _windowQuietAllocations = 0;
    long long _windowQuietSteps = 0;

    int _nodesStart = 0;
    std::size_t _updatesStart = 0;
    long long _rssStart = 0;

    int64_t _lastGrabStep = 0;
    int _barrels = 0;
    int _rounds = 0;
    int _gibDeaths = 0;
    int _playerDeaths = 0;
    int64_t _lastDeathStep = 0;
    // The frame the player died in; 0 while it lives.
    int64_t _deathFrame = 0;
};

void Soak::markStepStart()
{
    _shapeAtStart = shapeOf(_world);
    _texturesAtStart = textures();
    _soundsAtStart = _runner.record().sounds.size();
    _allocationsAtStart = allocations();
    _stepCpuStart = threadCpuMicros();
    _stepStart = Clock::now();
}

void Soak::onStep(dzEntityWorld& world, int64_t)
{
    const Clock::time_point end = Clock::now();
    const auto cpuMicros = static_cast<float>(threadCpuMicros() - _stepCpuStart);
    const long long allocated = allocations() - _allocationsAtStart;
    const float micros = std::chrono::duration<float, std::micro>(end - _stepStart).count();
    const bool quiet = !_eventful && &world == _world && shapeOf(&world) == _shapeAtStart;
    if (&world != _world) {
        _deathFrame = 0;
        _stepEvents |= kWorldChanged;
    }
    _world = &world;
    ++_steps;
    if (_steps >= kFirstMeasuredStep) {
        _stepMicros.push_back(micros);
        _windowMicros.push_back(micros);
        _stepCpuMicros.push_back(cpuMicros);
        _windowCpuMicros.push_back(cpuMicros);
        if (quiet) {
            _quietAllocations += allocated;
            ++_quietSteps;
            _windowQuietAllocations += allocated;
            ++_windowQuietSteps;
        }
        noteStep(world, cpuMicros, micros, allocated);
    }
    _eventful = false;
    _stepEvents = 0;
    // A second step in one frame is measured from the end of this one.
    markStepStart();
}

// Keeps the step when it is among the slowest so far; allocates nothing.
void Soak::noteStep(const dzEntityWorld& world, float cpuMicros, float micros, long long allocated)
{
    StepNote* fastest = &_slowest[0];
    for (StepNote& note : _slowest) {
        if (note.cpuMicros < fastest->cpuMicros) {
            fastest = &note;
        }
    }
    if (cpuMicros <= fastest->cpuMicros) {
        return;
    }
    StepNote note;
    note.step = _steps;
    note.cpuMicros = cpuMicros;
    note.micros = micros;
    note.allocations = allocated;
    note.events = _stepEvents;
    const ArenaShape shape = shapeOf(&world);
    auto delta = [](std::size_t now, std::size_t before) {
        return static_cast<long long>(now) - static_cast<long long>(before);
    };
    note.layerChildren = delta(shape.layerChildren, _shapeAtStart.layerChildren);
    note.extras = delta(shape.extras, _shapeAtStart.extras);
    note.pickups = delta(shape.pickups, _shapeAtStart.pickups);
    note.traps = delta(shape.traps, _shapeAtStart.traps);
    note.textures = delta(textures(), _texturesAtStart);
    const auto& sounds = _runner.record().sounds;
    note.sounds = sounds.size() > _soundsAtStart ? sounds.size() - _soundsAtStart : 0;
    if (note.sounds > 0) {
        std::strncpy(note.lastSound, sounds.back().call.name.c_str(), sizeof note.lastSound - 1);
    }
    // Children joined at the end of the layer's list; a new world counts none.
    if (note.layerChildren > 0 && !(_stepEvents & kWorldChanged) && world.layer) {
        const auto& children = world.layer->getChildren();
        const std::size_t joined = std::min(static_cast<std::size_t>(note.layerChildren), kJoinedNamed);
        for (std::size_t i = 0; i < joined; ++i) {
            const engine::Node* child = children.at(children.size() - 1 - i);
            note.joined[i] = typeid(*child).name();
        }
    }
    *fastest = note;
}

void Soak::playBetweenFrames()
{
    if (_deathFrame > 0) {
        // Only a fall out of the arena gets past the protection: a new round
        // once the game-over board is up.
        if ((_runner.frame() - _deathFrame) % kRestartWait == 0) {
            dzInputDispatcher::dispatchControl(kDzControlRestart, true, 0);
            dzInputDispatcher::dispatchControl(kDzControlRestart, false, 0);
        }
        return;
    }
    gbxPlayer* player = firstPlayer(_world);
    if (!player) {
        return;
    }
    player->isProtected = true;
    if (player->getPositionY() < kFallGuardY) {
        place(player, kSafeSpot);
    }
    const std::vector<dzPickup*> barrels = _world->pickupsController.getBarrels();
    if (!barrels.empty() && _steps - _lastGrabStep >= kGrabPause) {
        place(player, barrels.front()->getPosition());
        _lastGrabStep = _steps;
    }
    if (_steps > 0 && _steps % kDeathEvery == 0 && _lastDeathStep != _steps) {
        _lastDeathStep = _steps;
        spawnPlayerGibs(kDzTrapTypeRocket, kDzCharacterNajib, _world->world, _world, _world->layer,
            player->getPosition() + engine::Vec2(0.0f, 40.0f));
        ++_gibDeaths;
        _eventful = true;
        _stepEvents |= kGibsSpawned;
    }
}

void Soak::reportSlowest() const
{
    std::array<StepNote, kSlowestNamed> slowest = _slowest;
    std::sort(slowest.begin(), slowest.end(),
        [](const StepNote& a, const StepNote& b) { return a.cpuMicros > b.cpuMicros; });
    for (const StepNote& note : slowest) {
        if (note.step == 0) {
            continue;
        }
        std::printf("round-soak: slow step %lld cpu-us %.0f wall-us %.0f allocs %lld: %s\n",
            static_cast<long long>(note.step), note.cpuMicros, note.micros, note.allocations,
            describe(note).c_str());
    }
}

void Soak::report()
{
    std::printf("round-soak: step %lld nodes %d sched-updates %zu rss-kb %lld step-p50-us %.0f "
                "step-p99-us %.0f step-max-us %.0f step-cpu-p99-us %.0f step-cpu-max-us %.0f "
                "allocs-per-quiet-step %.1f barrels %d rounds %d gib-deaths %d player-deaths %d\n",
        static_cast<long long>(_steps), nodesOnStage(), schedulerUpdates(), rssKb(),
        quantile(_windowMicros, 0.5), quantile(_windowMicros, 0.99), largest(_windowMicros),
        quantile(_windowCpuMicros, 0.99), largest(_windowCpuMicros),
        mean(_windowQuietAllocations, _windowQuietSteps), _barrels, _rounds, _gibDeaths, _playerDeaths);
    std::fflush(stdout);
    _windowMicros.clear();
    _windowCpuMicros.clear();
    _windowQuietAllocations = 0;
    _windowQuietSteps = 0;
}

int Soak::run()
{
    _runner.setup.set(0, kDzGameModeArcade, kDzGameSubModeUnknown, "ARCADE_ARENA_ONE", "TVL_level_1.dat",
        "TVL_progression_69.dat", "TVL_config_coin_6.dat");
    _runner.seed = 53;
    _runner.resourcesDir = TOVSHOLT_RESOURCES_DIR;
    // Filled once, so that the samples' pages count before the first figure, not in the growth.
    for (std::vector<float>* samples : { &_stepMicros, &_stepCpuMicros, &_windowMicros, &_windowCpuMicros }) {
        samples->resize(static_cast<std::size_t>(_totalSteps));
        samples->clear();
    }
    if (!_runner.start()) {
        std::fprintf(stderr, "round-soak: the arcade round cannot start\n");
        return 1;
    }
    if (steam::Storefront* storefront = steam::Storefront::get()) {
        storefront->userStats().setRecording(false);
    }
    dzFixedStepObserver::set([this](dzEntityWorld& world, int64_t step) { onStep(world, step); });

    engine::Director* director = engine::Director::getInstance();
    engine::EventDispatcher* dispatcher = director->getEventDispatcher();
    std::vector<engine::EventListenerCustom*> listeners;
    auto listen = [&](const char* name, unsigned event, std::function<void()> heard) {
        auto* listener = engine::EventListenerCustom::create(name, [this, event, heard](engine::EventCustom*) {
            _eventful = true;
            _stepEvents |= event;
            if (heard) {
                heard();
            }
        });
        dispatcher->addEventListenerWithFixedPriority(listener, 7);
        listeners.push_back(listener);
    };
    listen("event_barrel_grabbed", kBarrelGrabbed, [this] { ++_barrels; });
    listen("event_player_died", kPlayerDied, [this] {
        ++_playerDeaths;
        _deathFrame = _runner.frame();
    });
    listen("event_new_round", kNewRound, [this] { ++_rounds; });
    listen("event_spawn_trap", kTrapSpawned, nullptr);

    // The step's clock starts once every per-frame update of the frame has run.
    static int marker = 0;
    director->getScheduler()->schedulePerFrame([this](float) { markStepStart(); }, &marker, INT_MAX, false);

    while (_steps < _totalSteps) {
        const int64_t before = _steps;
        playBetweenFrames();
        _runner.runFrames(1);
        if (_steps / kReportEvery != before / kReportEvery) {
            if (_steps >= kFirstMeasuredStep && _nodesStart == 0) {
                _nodesStart = nodesOnStage();
                _updatesStart = schedulerUpdates();
                _rssStart = rssKb();
            }
            report();
            _runner.clearRecord();
        }
    }

    // Taken before the figures below, whose copies of the samples would count as growth.
    const long long rssGrowth = rssKb() - _rssStart;
    reportSlowest();
    std::printf("round-soak: cpu step-p99-us %.0f step-max-us %.0f\n", quantile(_stepCpuMicros, 0.99),
        largest(_stepCpuMicros));
    std::printf(
        "round-soak: steps %lld nodes-start %d nodes-end %d sched-updates-start %zu sched-updates-end %zu "
        "rss-growth-kb %lld step-p99-us %.0f step-max-us %.0f allocs-per-quiet-step %.1f\n",
        static_cast<long long>(_steps), _nodesStart, nodesOnStage(), _updatesStart, schedulerUpdates(),
        rssGrowth, quantile(_stepMicros, 0.99), largest(_stepMicros), mean(_quietAllocations, _quietSteps));
    std::fflush(stdout);

    for (engine::EventListenerCustom* listener : listeners) {
        dispatcher->removeEventListener(listener);
    }
    director->getScheduler()->unscheduleUpdate(&marker);
    dzFixedStepObserver::set(nullptr);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    int64_t steps = kFullSteps;
    if (argc == 3 && std::strcmp(argv[1], "--steps") == 0) {
        char* end = nullptr;
        steps = std::strtoll(argv[2], &end, 10);
        if (*end != '\0' || steps < kShortestRun) {
            steps = 0;
        }
    } else if (argc != 1) {
        steps = 0;
    }
    if (steps == 0) {
        std::fprintf(stderr, "usage: round_soak [--steps N], N at least %lld\n", static_cast<long long>(kShortestRun));
        return 2;
    }
    return soak::runInWindow<Soak>(steps);
}
