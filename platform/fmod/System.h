#pragma once

#include "platform/fmod/AudioOutput.h"
#include "platform/fmod/Fmod.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace FMOD::Studio {

struct BankManifest;
struct SoundData;

// The sound engine: owns the banks, event descriptions, instances and buses
// it hands out (callers never delete them) and one engine thread.
//
// Threads. Calls come from one caller thread (the game's main thread). The
// engine thread loads non-blocking banks, ends one-shot instances when their
// length has played, destroys released instances once they have stopped, and
// runs the event callbacks. Instance changes made by the caller (start, stop,
// pause, volume, timeline, cues, mutes) take effect at once, except start,
// which takes effect at the next update().
//
// Clocks. By default the engine runs on the machine's monotonic clock and its
// thread sleeps until there is work or the next one-shot ends; sound plays through the default OpenAL
// device, or silently with the same timing when none opens. With
// INIT_MANUAL_CLOCK the clock stands still and the engine thread sleeps until
// advanceTime() moves the clock and has it do one round of work; no device is
// opened. Tests use it.
class System {
public:
    // Makes a new, uninitialised system; *system is null on failure.
    static Result create(System** system);

    // Starts the engine. maxChannels (above 0) caps the voices that sound at
    // once (instances beyond it play silently); studioFlags takes
    // INIT_MANUAL_CLOCK; flags and extraDriverData are unused.
    Result initialize(int maxChannels, unsigned studioFlags, unsigned flags, void* extraDriverData);

    // Stops the engine thread and destroys the system with everything it
    // handed out; no callback runs after it returns.
    Result release();

    // Starts the instances whose start() was called since the last update.
    Result update();

    // Loads a bank file (a manifest, see BankManifest.h). With
    // LOAD_BANK_NONBLOCKING the bank comes back at once in the Loading state
    // and the engine thread reads it; otherwise it is read before the call
    // returns. A file that cannot be read or understood puts the bank in the
    // Error state (Bank::getLoadingError says why), and so does one that is
    // not a regular file (a FIFO, a device, also behind a link: never waited
    // on), one larger than 1 MiB (read no further; real banks are a few KiB),
    // one naming a sound file that decodeWav refuses, one whose sounds would
    // pass the decoded sound budget (see setDecodedSoundBudget) and one that
    // memory runs out for (see readBankContents). A path already
    // loaded or loading gives ERR_ALREADY_LOADED and no bank.
    Result loadBankFile(const char* path, unsigned flags, Bank** bank);

    // The description of an event of a loaded bank; ERR_NOT_FOUND otherwise.
    Result getEvent(const char* path, EventDescription** description);

    // A bus of a loaded bank, or the master bus "bus:/"; ERR_NOT_FOUND otherwise.
    Result getBus(const char* path, Bus** bus);

    // Manual clock only: moves the clock on by `milliseconds` (0 or more) and
    // waits while the engine thread does one round of work (bank loads, ends
    // of instances, callbacks). Must not be called from a callback.
    Result advanceTime(int milliseconds);

    // True when sound reaches a device (false on a manual clock or without one).
    bool hasOutput() const;

    // The most bytes of decoded samples all banks together may hold
    // (kMaxAllSoundsDecodedBytes unless set). A bank whose sounds would pass
    // it goes to the Error state, its sounds refused before they are
    // decoded; the banks loaded before it keep theirs. Tests set a small one.
    void setDecodedSoundBudget(std::size_t bytes);

private:
    friend class Bank;
    friend class EventDescription;
    friend class EventInstance;
    friend class CueInstance;
    friend class Bus;

    struct QueuedCallback {
        EventInstance* instance;
        EventCallbackType type;
    };

    System();
    ~System();

    // All private members below are used with _mutex held.
    double nowMs() const;
    std::size_t decodedSoundRoom() const; // what is left of the decoded sound budget
    void runEngineThread();
    void waitForWork(std::unique_lock<std::mutex>& lock);
    bool hasWorkNow() const;
    double nextEndMs() const; // when the next playing one-shot ends, -1 if none
    void wakeEngine(); // after a change that may bring work on or forward
    void workRound(std::unique_lock<std::mutex>& lock);
    void loadBank(Bank* bank, std::unique_lock<std::mutex>& lock);
    void publishBank(
        Bank* bank, const BankManifest& manifest, const std::map<std::string, SoundData>& sounds);
    void endInstance(EventInstance* instance);
    void queueCallback(EventInstance* instance, EventCallbackType type);
    void applyGain(EventInstance* instance);
    void destroyFinishedInstances();
    Bus* busFor(const std::string& path);

    mutable std::mutex _mutex;
    std::condition_variable _wake; // the engine thread waits on it
    std::condition_variable _roundDone; // advanceTime waits on it
    std::thread _engineThread;
    bool _initialized = false;
    bool _manualClock = false;
    bool _quit = false;
    int64_t _manualNowMs = 0;
    uint64_t _roundsRequested = 0;
    uint64_t _roundsDone = 0;
    int64_t _epochNs = 0;

    std::size_t _decodedSoundBudget;
    std::size_t _decodedSoundBytes = 0; // of the loaded banks

    AudioOutput _output;
    std::list<std::unique_ptr<Bank>> _banks;
    std::map<std::string, std::unique_ptr<EventDescription>> _events;
    std::map<std::string, std::unique_ptr<Bus>> _buses;
    std::list<std::unique_ptr<EventInstance>> _instances;
    // Destroyed instances, kept so that a new one allocates nothing.
    std::list<std::unique_ptr<EventInstance>> _spareInstances;
    std::vector<QueuedCallback> _callbacks;
    // The callbacks of one work round with their functions (engine thread only).
    std::vector<std::pair<QueuedCallback, EventCallback>> _calls;
    // The one-shots a work round ends, with how far each ran past its length (engine thread only).
    std::vector<std::pair<double, EventInstance*>> _ending;
};

} // namespace FMOD::Studio
