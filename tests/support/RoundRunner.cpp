/*
 * Sets up a scripted round and later takes it back down. start() gives the process a fresh data
 * folder, storefront, settings and stats. It puts a fake view and the stepped clock on the
 * director, resets audio onto a manual clock and loads resources. It then fixes the seed, hooks
 * the fixed-step observer and the event listeners, and runs frame 1. runFrame() then drives one
 * frame at a time, and every recording lambda tags what it stores with _frame. The destructor
 * undoes start() only when start() ran.
 */
#include "tests/support/RoundRunner.h"

#include "engine/director/Director.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/foundation/io/FileUtils.h"
#include "engine/rendering/GLProgramCache.h"
#include "engine/scenegraph/AnimationCache.h"
#include "engine/scenegraph/Scene.h"
#include "engine/scenegraph/SpriteFrameCache.h"
#include "engine/window/GLViewProtocol.h"
#include "game/app/dzRandom.h"
#include "game/app/registry/dzAnimationRegistry.h"
#include "game/app/registry/dzAssetRegistration.h"
#include "game/app/settings/dzSettingsManager.h"
#include "game/app/stats/dzStats.h"
#include "game/arena/dzArenaServices.h"
#include "game/arena/dzFixedStepObserver.h"
#include "game/arena/entities/dzEntityWorld.h"
#include "game/arena/physics/gbxMovableObject.h"
#include "game/arena/player/gbxPlayer.h"
#include "game/traps/dzRailManager.h"
#include "platform/fmod/System.h"
#include "platform/steam/Storefront.h"
#include "tests/support/StateHash.h"

#include <cstdlib>
#include <filesystem>

namespace tvtest {

namespace {

// One frame of the stepped clock, given to the stats store each frame so its timers advance at the
// same pace as the director.
constexpr float kFrameSeconds = 1.0f / 60.0f;

// The round's own events, recorded unless a test replaces the list.
const char* const kRoundEvents[] = { "event_new_round", "event_dimiss_all_cards", "event_player_died",
    "event_player_idle", "event_barrel_grabbed", "event_grid_cell_destroyed", "event_flash_grid_lights",
    "event_cart_object_arrived", "event_cart_object_removed", "event_game_did_pause",
    "event_game_did_unpause" };

// Sound-clock milliseconds of frame n (from 1): the whole milliseconds that
// n frames of 1/60 s have reached, less those of n - 1 frames.
int64_t soundMsOfFrame(int64_t frame)
{
    // Integer division keeps the total exact with no drift: frame 1 gives 16 - 0 = 16, frame 2
    // gives 33 - 16 = 17 and frame 3 gives 50 - 33 = 17, so three frames make exactly 50 ms.
    return frame * 1000 / 60 - (frame - 1) * 1000 / 60;
}

} // namespace

// watchedEvents starts with every round event; a test may replace it before start(), which is when
// the listeners are made.
RoundRunner::RoundRunner(SceneFactory makeScene)
    : watchedEvents(std::begin(kRoundEvents), std::end(kRoundEvents))
    , _makeScene(std::move(makeScene))
{
}

RoundRunner::~RoundRunner()
{
    // A runner that never started has touched no process-wide state, so there is nothing to put
    // back.
    if (!_started) {
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    // The listeners and the observer capture this, so they are taken out before the runner goes
    // away.
    for (engine::EventListenerCustom* listener : _eventListeners) {
        director->getEventDispatcher()->removeEventListener(listener);
    }
    purgeDirector();
    dzFixedStepObserver::set(nullptr);
    dzRandom::clearFixedRoundSeed();
    dzArenaServices::reset();
    dzAudioManager::destroyInstance();
    steam::Storefront::shutdown();
    dzSettingsManager::resetInstance();
    dzStats::resetInstance(false);
    dzAnimationRegistry::destroyInstance();
    engine::GLProgramCache::destroyInstance();
    engine::SpriteFrameCache::destroyInstance();
    engine::AnimationCache::destroyInstance();
    engine::FileUtils::getInstance()->setSearchPaths({});
    // Last, TOVSHOLT_DATA_DIR gets back the value it had before start(), or is unset again.
    restoreDataDir();
}

bool RoundRunner::start()
{
    // This is set first, so that even when start() returns false below, the destructor still
    // undoes what was already changed.
    _started = true;
    // The old value is copied into a string before setenv, because setenv may invalidate the
    // pointer that getenv returned.
    if (const char* previous = std::getenv("TOVSHOLT_DATA_DIR")) {
        _hadDataDir = true;
        _previousDataDir = previous;
    }
    setenv("TOVSHOLT_DATA_DIR", _dataDir.str().c_str(), 1);
    // Recording is turned on only when the storefront came up over the fresh folder; otherwise the
    // storefront part of the record stays empty.
    if (steam::Storefront::init(_dataDir.str())) {
        steam::Storefront::get()->userStats().setRecording(true);
    }
    // Fresh settings files and stats store over that storefront, as at start-up.
    dzSettingsManager::resetInstance();
    dzSettingsManager::getInstance()->addFile("save.sav", nullptr, true);
    dzSettingsManager::getInstance()->addFile("defaults.sav", nullptr, false);
    dzStats::resetInstance(true);

    purgeDirector();
    engine::Director* director = engine::Director::getInstance();
    director->setFrameClock(&_clock);
    // The game's window: 960 x 640 design points on a stage 1138 points wide.
    auto* view = new FakeView(nullptr, true);
    view->setFrameSize(960, 640);
    director->setOpenGLView(view);
    view->release();
    view->setDesignResolutionSize(960, 640, engine::ResolutionPolicy::SHOW_ALL);
    director->setProjection(engine::Director::Projection::_2D);

    // On the manual clock, sound time moves only when runFrame() advances it, so sound timing
    // follows frames and not wall time.
    dzAudioManager* audio = dzAudioManager::resetInstance(FMOD::Studio::INIT_MANUAL_CLOCK);
    loadResources();
    // The recorder goes in after the banks load; sounds played while the scene is built are tagged
    // frame 0.
    audio->setRecorder([this](const dzAudioCall& call) { _record.sounds.push_back({ _frame, call }); });
    // The game's services, as its loading scene installs them: sound and the
    // registered animations, so the round's effects take their real time.
    dzArenaServices::installGameServices();

    setup.makeCurrent();
    // The seed is fixed before the factory runs, so the scene's init picks it up.
    dzRandom::setFixedRoundSeed(seed);
    // The observer keeps the world of the latest step for players() and entityWorld(); the step
    // number is ignored.
    dzFixedStepObserver::set([this](dzEntityWorld& world, int64_t) {
        _world = &world;
        _record.stepHashes.push_back(hashRoundState(world));
    });
    // Each name gets its own listener, which captures the name by value so the record keeps the
    // exact event name.
    for (const std::string& name : watchedEvents) {
        auto* listener = engine::EventListenerCustom::create(
            name, [this, name](engine::EventCustom*) { _record.events.push_back({ _frame, name }); });
        // Ahead of every game listener, so the order is that of dispatch.
        director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, -100000);
        _eventListeners.push_back(listener);
    }

    // An empty factory counts as a null scene.
    engine::Scene* scene = _makeScene ? _makeScene() : nullptr;
    if (!scene) {
        return false;
    }
    director->runWithScene(scene);
    director->startAnimation();
    // The pass after a start has no time step and is skipped whole.
    director->mainLoop();
    // After this call _frame is 1; anything recorded before it carries frame 0.
    runFrame();
    return true;
}

void RoundRunner::loadResources()
{
    // With no folder there are no search paths, sheets, animations, shaders or banks.
    if (resourcesDir.empty()) {
        return;
    }
    // Appending an empty part adds a trailing separator, so "out/Resources" becomes
    // "out/Resources/" and the string joins below form "out/Resources/media".
    const std::string root = (std::filesystem::path(resourcesDir) / "").string();
    // The game looks up its data files under "balancing/" as well.
    engine::FileUtils::getInstance()->setSearchPaths({ root, root + "balancing/" });
    registerShaderPrograms();
    loadSpriteSheets();
    registerGameAnimations();

    dzAudioManager* audio = dzAudioManager::getInstance();
    std::error_code error;
    // The error_code overload means a missing media folder simply loads no banks instead of
    // throwing.
    for (const auto& entry : std::filesystem::directory_iterator(root + "media", error)) {
        if (entry.path().extension() == ".bank") {
            audio->loadBank(entry.path().string());
        }
    }
    // The engine thread reads the banks in one round of work.
    audio->getSystem()->advanceTime(0);
    audio->update();
}

void RoundRunner::runFrame()
{
    ++_frame;
    // The whole script is scanned every frame, and entries sharing a frame are dispatched in
    // script order; an entry whose frame is below 1 never fires.
    for (const ScriptedControl& entry : script) {
        if (entry.frame == _frame) {
            dzInputDispatcher::dispatchControl(entry.control, entry.pressed, entry.player);
        }
    }
    dzAudioManager* audio = dzAudioManager::getInstance();
    // The sound clock moves before the main loop, so sounds started this frame begin at this
    // frame's time.
    audio->getSystem()->advanceTime(static_cast<int>(soundMsOfFrame(_frame)));
    _clock.advance();
    engine::Director::getInstance()->mainLoop();
    audio->update();
    // Pumps the storefront's callbacks and saves what changed.
    dzStats::getInstance()->update(kFrameSeconds);
    if (steam::Storefront* storefront = steam::Storefront::get()) {
        const auto& records = storefront->userStats().records();
        // The storefront's list is copied whole, and only when its length differs from the copy
        // held.
        if (records.size() != _record.storefront.size()) {
            _record.storefront = records;
        }
    }
}

void RoundRunner::runFrames(int64_t count)
{
    for (int64_t i = 0; i < count; ++i) {
        runFrame();
    }
}

bool RoundRunner::runUntil(const std::function<bool()>& condition, int64_t frameLimit)
{
    // The condition is checked only after a frame, so a limit of 0 runs nothing and returns false,
    // and a condition that already holds still costs one frame.
    for (int64_t i = 0; i < frameLimit; ++i) {
        runFrame();
        if (condition()) {
            return true;
        }
    }
    return false;
}

std::vector<gbxPlayer*> RoundRunner::players() const
{
    std::vector<gbxPlayer*> found;
    // This is empty before the first reported step or while the world has no layer.
    if (_world && _world->layer) {
        for (engine::Node* child : _world->layer->getChildren()) {
            if (auto* player = dynamic_cast<gbxPlayer*>(child)) {
                found.push_back(player);
            }
        }
    }
    return found;
}

bool RoundRunner::placePlayer(int32_t playerIndex, const engine::Vec2& position)
{
    for (gbxPlayer* player : players()) {
        // Only the first player with that index is moved.
        if (player->playerIndex == playerIndex) {
            player->setPosition(position);
            // Velocity and force are zeroed so the body does not carry old motion from the new
            // spot.
            if (player->body) {
                player->body->velocity = engine::Vec2::ZERO;
                player->body->force = engine::Vec2::ZERO;
            }
            return true;
        }
    }
    return false;
}

void RoundRunner::spawnTrap(bool bottom, int32_t trapType, int32_t level)
{
    // The first field is 1 for the bottom carrier and 0 for the top.
    dzSpawnTrapRequest request { bottom ? 1 : 0, trapType, level };
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("event_spawn_trap", &request);
}

RoundRecord RoundRunner::play(const SceneFactory& makeScene, const dzGameSetup& setup, uint32_t seed,
    const std::vector<ScriptedControl>& script, int64_t frames, const std::string& resourcesDir)
{
    // A local runner, so the destructor undoes everything when play() returns; the record is
    // returned as a copy.
    RoundRunner runner(makeScene);
    runner.setup = setup;
    runner.seed = seed;
    runner.script = script;
    runner.resourcesDir = resourcesDir;
    if (!runner.start()) {
        return {};
    }
    runner.runFrames(frames);
    return runner.record();
}

void RoundRunner::restoreDataDir()
{
    if (_hadDataDir) {
        setenv("TOVSHOLT_DATA_DIR", _previousDataDir.c_str(), 1);
    } else {
        unsetenv("TOVSHOLT_DATA_DIR");
    }
}

} // namespace tvtest
