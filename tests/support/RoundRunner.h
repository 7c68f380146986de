#pragma once

#include "engine/foundation/math/Vec2.h"
#include "game/app/audio/dzAudioManager.h"
#include "game/app/dzGameSetup.h"
#include "game/app/input/dzInputDispatcher.h"
#include "platform/steam/UserStats.h"
#include "tests/engine/director/DirectorTestSupport.h"
#include "tests/support/TempDir.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class EventListenerCustom;
class Scene;
} // namespace engine

class dzEntityWorld;
class gbxPlayer;

namespace tvtest {

// A control the script sends as "DZ_EVENT_CONTROL" before the main loop of
// frame `frame` (frames count from 1, see RoundRunner).
struct ScriptedControl {
    int64_t frame = 0;
    kDzControl control = kDzControlNone;
    bool pressed = false;
    int32_t player = -1;
};

struct RecordedSound {
    int64_t frame = 0;
    dzAudioCall call;
    bool operator==(const RecordedSound&) const = default;
};

struct RecordedEvent {
    int64_t frame = 0;
    std::string name;
    bool operator==(const RecordedEvent&) const = default;
};

// What a round left behind; two runs replayed exactly when these are equal.
struct RoundRecord {
    // hashRoundState after every fixed step the scene reported, in order.
    std::vector<uint64_t> stepHashes;
    std::vector<RecordedSound> sounds;
    // The watched custom events, in dispatch order.
    std::vector<RecordedEvent> events;
    // Stat changes, achievements and score uploads the storefront received.
    std::vector<steam::UserStats::Record> storefront;
    bool operator==(const RoundRecord&) const = default;
};

// Runs a round's scene frame by frame with nothing from outside: a stepped
// clock gives the director exactly 1.0f / 60 per frame, the game's random
// source takes the runner's seed (dzRandom::setFixedRoundSeed, which the
// scene's init applies through dzRandom::seedForRound), controls come from
// the script, sounds go to the sound engine on its manual clock (one-shots end
// after their length, sustained ones at "keyOff") and are recorded, the
// round's services are the game's (sound and the registered animations, so
// effects take their real time), and the
// storefront runs over a fresh TOVSHOLT_DATA_DIR (with fresh "save.sav",
// "defaults.sav" and stats store) and records what it is told.
// The scene reports each fixed step through dzFixedStepObserver::notify; the
// runner hashes the state then.
//
// Usage, in a *_gltest.cpp (the shared GL test window must exist):
//     RoundRunner runner(&TestRoundScene::create);   // or the game's scene
//     runner.setup = mySetup; runner.seed = 7; runner.script = {{30, kDzControlJump, true, 0}};
//     ASSERT_TRUE(runner.start());
//     runner.runFrames(120);
//     const RoundRecord& record = runner.record();
//
// Frames: start() runs the start pass (delta 0, skipped whole) and frame 1,
// in which the scene enters; frame N's scripted controls are dispatched just
// before its main loop, so its listeners see them while frame() == N. In each
// frame: controls, sound clock (16 or 17 ms, exact over 3 frames), director
// main loop, audio update, stats update (storefront callbacks, saves).
//
// One runner at a time; the destructor ends the director and puts back every
// process-wide thing it changed (audio manager, storefront, settings files,
// stats store, observer, fixed seed, arena services, caches, search paths,
// TOVSHOLT_DATA_DIR).
class RoundRunner {
public:
    // Makes the scene, autoreleased (null fails start()); called inside
    // start() once setup, seed, services and resources are in place.
    using SceneFactory = std::function<engine::Scene*()>;

    explicit RoundRunner(SceneFactory makeScene);
    ~RoundRunner();
    RoundRunner(const RoundRunner&) = delete;
    RoundRunner& operator=(const RoundRunner&) = delete;

    // Set before start().
    dzGameSetup setup;
    uint32_t seed = 1;
    std::vector<ScriptedControl> script;
    // Custom events to record; starts with the round's usual ones.
    std::vector<std::string> watchedEvents;
    // The generated Resources folder: its sheets, animations, shaders and
    // sound banks are loaded. Empty: none (sounds of unknown events play
    // nothing but are still recorded).
    std::string resourcesDir;

    // Sets everything up and runs frame 1; false when the scene factory gave
    // null.
    bool start();
    void runFrames(int64_t count);
    // Runs frames until the condition holds (checked after each frame) or
    // frameLimit frames have run; true when it held.
    bool runUntil(const std::function<bool()>& condition, int64_t frameLimit);

    // The last frame run (1 after start()).
    int64_t frame() const { return _frame; }
    const RoundRecord& record() const { return _record; }
    // Forgets what was recorded so far; a long run calls it now and then to
    // keep its memory flat.
    void clearRecord()
    {
        _record.stepHashes.clear();
        _record.sounds.clear();
        _record.events.clear();
    }
    // The entity world of the last reported step, or null before the first.
    dzEntityWorld* entityWorld() const { return _world; }
    // The players in the entity world's arena layer, in child order.
    std::vector<gbxPlayer*> players() const;
    // Moves the player of that index (sprite and body) to the point, at rest;
    // false when there is no such player yet.
    bool placePlayer(int32_t playerIndex, const engine::Vec2& position);
    // Dispatches "event_spawn_trap" for a carrier of that kDzTrapType and level.
    void spawnTrap(bool bottom, int32_t trapType, int32_t level);

    // A whole round in one call: start, runFrames(frames), the record (empty
    // when start failed).
    static RoundRecord play(const SceneFactory& makeScene, const dzGameSetup& setup, uint32_t seed,
        const std::vector<ScriptedControl>& script, int64_t frames, const std::string& resourcesDir = {});

private:
    void runFrame();
    void loadResources();
    void restoreDataDir();

    SceneFactory _makeScene;
    SteppedClock _clock { 60 };
    TempDir _dataDir;
    std::string _previousDataDir;
    bool _hadDataDir = false;
    bool _started = false;
    int64_t _frame = 0;
    int64_t _soundMs = 0;
    RoundRecord _record;
    dzEntityWorld* _world = nullptr;
    std::vector<engine::EventListenerCustom*> _eventListeners;
};

} // namespace tvtest
