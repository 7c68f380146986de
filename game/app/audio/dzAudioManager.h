#pragma once

#include "platform/fmod/Fmod.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

// A value for a named event parameter, such as {"pitch", 0.5}.
struct dzAudioParameter {
    std::string name;
    float value = 0.0f;

    bool operator==(const dzAudioParameter&) const = default;
};

// One call of the audio manager as its recorder sees it. `name` is the event
// path of the handle or loop (empty for a handle that addresses nothing), the
// cue name for Cue, the loop kept for StopAllLoops (empty: none kept); a
// volume travels as the parameter {"volume", v}. Ended is not a call: a
// one-shot that finished by itself.
struct dzAudioCall {
    enum class Kind : int32_t {
        Play,
        Stop,
        SetParameter,
        SetVolume,
        Cue,
        Ended,
        PauseAll,
        ResumeAll,
        StopAll,
        PlayLoop,
        StopLoop,
        StopAllLoops,
        SetLoopParameter,
        SetLoopVolume,
    };
    Kind kind = Kind::Play;
    std::string name;
    std::vector<dzAudioParameter> parameters;
    float depth = 0.0f;
    int32_t handle = -1;

    bool operator==(const dzAudioCall&) const = default;
};

// The "FMOD error:" text of a result: "FMOD error:" + code + " - " + the
// engine's error string.
std::string fmodErrorText(FMOD::Result result);

// 0 for OK; any other result is returned as its code after logging its text
// with the failed call and what it was about (`subject` may be null).
int checkFmodResult(FMOD::Result result, const char* call, const char* subject = nullptr);

// The game's only way to make sound: one sound system, its banks, fire-and-
// forget events under handles 0 to 63, named loops and the bus mutes.
//
// Main thread only. The sound engine reports the end of an instance on its own
// thread; the report is posted to the director's scheduler and handled during
// the next scheduler update (onEventStopped, onLoopStopped). Every report
// carries the instance's serial, so a report about an instance that is gone
// never touches a later instance that got the same address.
//
// Handles: 64 slots, each free or playing. Events take the oldest free slot
// and give it back (as the newest) when stopped or finished, so a freed slot
// is reused as late as possible. A handle is the slot plus 64 times the slot's
// generation, which grows each time the slot is freed: the first 64 handles
// are 0 to 63, and a stale handle (its event stopped or finished) addresses
// nothing, even after its slot went to another event.
class dzAudioManager {
public:
    static constexpr int kMaxEvents = 64;
    static constexpr int kChannels = 128;
    static constexpr const char* kInterfaceBus = "bus:/Interface";
    static constexpr const char* kSfxBus = "bus:/SFX";
    static constexpr const char* kMusicBus = "bus:/Music";

    // The process-wide manager, made and initialised on first use.
    static dzAudioManager* getInstance();
    // For tests: replaces the manager by a new one whose sound system starts
    // with these studio flags (FMOD::Studio::INIT_MANUAL_CLOCK).
    static dzAudioManager* resetInstance(unsigned studioFlags);
    // For tests: destroys the manager and its sound system.
    static void destroyInstance();

    // Once per frame: advances the sound system, watches the loading banks
    // (firing the banks-loaded callback when none is left) and, otherwise,
    // applies changed mutes.
    void update();

    // Starts loading a bank without blocking (logged with its path, as is
    // every loop that starts, for the run's sound log). A bank that fails, at once or
    // while loading, is dropped with a log line; the others still complete the
    // wait. Returns the bank, or null when it could not even be started.
    FMOD::Studio::Bank* loadBank(const std::string& path);
    // Called by update(), once, when no bank is left loading; replaces any earlier one.
    void setBanksLoadedCallback(std::function<void()> callback);

    // Mutes follow on the frame after a change (and after the banks have loaded).
    void setMusicOn(bool on);
    void setSfxOn(bool on);
    bool isMusicOn() const { return _musicOn; }
    bool isSfxOn() const { return _sfxOn; }

    // Starts a one-shot with the parameters set, placed at (0, 0, depth) when
    // depth is not 0. Returns its handle (0 or more), or -1 when all slots are
    // in use or the event does not exist (then nothing plays and no slot is taken).
    int playEvent(
        const std::string& path, const std::vector<dzAudioParameter>& parameters = {}, float depth = 0.0f);
    int playEventWithParameter(
        const std::string& path, const dzAudioParameter& parameter, float depth = 0.0f);
    // Stops and releases the event and frees its slot; unknown and stale handles (-1 too) are ignored.
    void stopEvent(int handle);
    void setEventParameters(int handle, const std::vector<dzAudioParameter>& parameters);
    void setEventParameter(int handle, const dzAudioParameter& parameter);
    // Sets the volume (0 to 1) only while sound effects are on.
    void setEventVolume(int handle, float volume);
    // Triggers a cue of the event; "keyOff" lets a sustained event finish.
    void triggerCue(int handle, const std::string& cueName);
    // Pause and resume every one-shot; loops keep playing.
    void pauseAllEvents();
    void resumeAllEvents();
    // Stops every one-shot and gives all slots back in ascending order.
    void stopAllEvents();

    // Loops are named by their event path; at most one per name.
    // Starts the loop unless it already plays; a missing event starts nothing.
    void playLoop(const std::string& path, float depth = 0.0f);
    void stopLoop(const std::string& name);
    void stopAllLoops();
    void stopAllLoopsExcept(const std::string& name);
    bool isLoopPlaying(const std::string& name) const;
    // One-shot handles in use (playing events), 0 to kMaxEvents.
    int playingEventCount() const { return kMaxEvents - _freeCount; }
    // The loop's instance (owned by the manager), or null.
    FMOD::Studio::EventInstance* getLoop(const std::string& name) const;
    void setLoopVolume(const std::string& name, float volume);
    void setLoopParameters(const std::string& name, const std::vector<dzAudioParameter>& parameters);
    void setLoopParameter(const std::string& name, const dzAudioParameter& parameter);

    // The cached description of an event, null when it does not exist. A miss
    // is remembered once no bank is loading.
    FMOD::Studio::EventDescription* getEventDescription(const std::string& path);

    // End reports from the sound engine, on the main thread: the instance with
    // that address and serial is stopped, released and forgotten; nothing when
    // it was stopped already.
    void onEventStopped(FMOD::Studio::EventInstance* instance, uint64_t serial);
    void onLoopStopped(FMOD::Studio::EventInstance* instance, uint64_t serial);

    // The one-shot's instance (owned by the manager), or null for an unknown or stale handle.
    FMOD::Studio::EventInstance* getEventInstance(int handle) const;
    // Slots not in use.
    int getFreeHandleCount() const { return _freeCount; }

    // For tests: every call (and every one-shot's own end) is passed to the
    // recorder while one is set; an empty function removes it.
    void setRecorder(std::function<void(const dzAudioCall&)> recorder);
    FMOD::Studio::System* getSystem() const { return _system; }

private:
    dzAudioManager() = default;
    ~dzAudioManager();
    void init(unsigned studioFlags);

    // A started instance with `callback`, or null.
    FMOD::Studio::EventInstance* startInstance(const std::string& path,
        const std::vector<dzAudioParameter>* parameters, float depth, FMOD::Studio::EventCallback callback);
    void setParameter(FMOD::Studio::EventInstance* instance, const dzAudioParameter& parameter);
    void setParameters(
        FMOD::Studio::EventInstance* instance, const std::vector<dzAudioParameter>& parameters);
    // The slot of a live handle, or -1.
    int slotOf(int handle) const;
    // Stops the slot's event and frees the slot under a new generation.
    void stopSlot(int slot);
    void record(dzAudioCall::Kind kind, const std::string& name, int32_t handle,
        const std::vector<dzAudioParameter>& parameters = {}, float depth = 0.0f);
    // Hands the recorder a call built in `_recorded` (its buffers kept from
    // call to call), or a call of its own when a recorder's call records again.
    void deliverRecord(dzAudioCall::Kind kind, const std::string& name, int32_t handle,
        const dzAudioParameter* parameters, std::size_t parameterCount, float depth);
    // record() with one parameter; builds nothing without a recorder.
    void recordParameter(
        dzAudioCall::Kind kind, const std::string& name, int32_t handle, const dzAudioParameter& parameter);
    const std::string& slotPath(int handle) const;
    void applyBusMute(const char* path, bool mute);
    void checkLoadingBanks();

    std::map<std::string, FMOD::Studio::EventDescription*> _eventDescriptions;
    // Playing one-shots by slot; null where the slot is free.
    std::array<FMOD::Studio::EventInstance*, kMaxEvents> _instances {};
    // The handle each slot gives out next (or has given out while playing).
    std::array<int32_t, kMaxEvents> _handles {};
    // Event paths by slot, kept only while a recorder is set.
    std::array<std::string, kMaxEvents> _paths;
    std::function<void(const dzAudioCall&)> _recorder;
    dzAudioCall _recorded;
    bool _recording = false;
    // Free slots, oldest first, as a ring.
    std::array<int32_t, kMaxEvents> _freeHandles {};
    int _freeHead = 0;
    int _freeCount = 0;
    std::map<std::string, FMOD::Studio::EventInstance*> _loops;
    std::vector<FMOD::Studio::Bank*> _loadingBanks;
    FMOD::Studio::System* _system = nullptr;
    std::function<void()> _banksLoadedCallback;
    bool _banksLoading = false;
    // Set once a run of bank loads has ended: the buses exist from then on.
    bool _banksLoaded = false;
    bool _busMuteDirty = false;
    bool _musicOn = true;
    bool _sfxOn = true;
};
