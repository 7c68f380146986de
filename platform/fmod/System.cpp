/*
 * Runs the engine behind one mutex that every object's methods share. Callers change state under
 * the lock and wake the engine thread. Each of its rounds loads non-blocking banks, ends one-shots
 * that have played their length, runs queued callbacks with the lock released, and moves released,
 * stopped instances to a spare list for reuse. With the real clock the thread sleeps until work
 * arrives or the next one-shot end is due; with a manual clock each advanceTime requests one round
 * and waits for it. update() turns Starting instances into Playing ones.
 */
#include "platform/fmod/System.h"

#include "platform/fmod/Bank.h"
#include "platform/fmod/BankContents.h"
#include "platform/fmod/BankManifest.h"
#include "platform/fmod/Bus.h"
#include "platform/fmod/EventDescription.h"
#include "platform/fmod/EventInstance.h"

#include <algorithm>
#include <chrono>

namespace FMOD::Studio {

namespace {

int64_t monotonicNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

// Only allocates the object; initialize must come next before other calls succeed.
Result System::create(System** system)
{
    if (!system) {
        return ERR_INVALID_PARAM;
    }
    *system = new System();
    return OK;
}

System::System()
    : _decodedSoundBudget(kMaxAllSoundsDecodedBytes)
{
}

System::~System()
{
    // Voices go back before their buffers and the device are closed.
    for (auto& instance : _instances) {
        _output.releaseSource(instance->_source);
    }
    _instances.clear();
    // Spare instances need no walk here, because destroyFinishedInstances released their voices
    // before moving them.
    for (auto& bank : _banks) {
        for (uint32_t buffer : bank->_buffers) {
            _output.deleteBuffer(buffer);
        }
    }
}

Result System::initialize(int maxChannels, unsigned studioFlags, unsigned, void*)
{
    if (maxChannels <= 0) {
        return ERR_INVALID_PARAM;
    }
    std::lock_guard<std::mutex> lock(_mutex);
    if (_initialized) {
        return ERR_INITIALIZED;
    }
    _manualClock = (studioFlags & INIT_MANUAL_CLOCK) != 0;
    _epochNs = monotonicNs();
    if (!_manualClock) {
        _output.open(maxChannels);
    }
    // The master bus exists from the start, before any bank is loaded.
    _buses.emplace(kMasterBus, std::unique_ptr<Bus>(new Bus(this, kMasterBus)));
    // The engine thread's rounds allocate nothing: their lists get room here,
    // before the thread runs, for a start and an end report of every voice.
    const auto reports = static_cast<std::size_t>(maxChannels) * 2;
    // Example: 32 channels reserve 64 report slots in each list and 32 ending slots.
    _callbacks.reserve(reports);
    _calls.reserve(reports);
    _ending.reserve(static_cast<std::size_t>(maxChannels));
    _initialized = true;
    // The thread's first step is to lock the mutex, which is held until initialize returns, so it
    // never sees a half-built system.
    _engineThread = std::thread(&System::runEngineThread, this);
    return OK;
}

Result System::release()
{
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // _quit is set under the lock so that the engine thread's wait predicates cannot miss it.
        _quit = true;
    }
    _wake.notify_all();
    if (_engineThread.joinable()) {
        _engineThread.join();
    }
    // The object deletes itself after the join, so the caller's pointer dangles once this returns.
    delete this;
    return OK;
}

bool System::hasOutput() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _output.isOpen();
}

void System::setDecodedSoundBudget(std::size_t bytes)
{
    std::lock_guard<std::mutex> lock(_mutex);
    _decodedSoundBudget = bytes;
}

std::size_t System::decodedSoundRoom() const
{
    // Saturates at 0, so a budget lowered below what is already decoded gives 0 instead of
    // wrapping. Example: a budget of 100 with 120 used gives 0.
    return _decodedSoundBudget - std::min(_decodedSoundBudget, _decodedSoundBytes);
}

double System::nowMs() const
{
    if (_manualClock) {
        return static_cast<double>(_manualNowMs);
    }
    // Fractional milliseconds since initialize on the steady clock. Example: 2500000 ns after the
    // epoch gives 2.5.
    return static_cast<double>(monotonicNs() - _epochNs) / 1e6;
}

Result System::update()
{
    std::lock_guard<std::mutex> lock(_mutex);
    if (!_initialized) {
        return ERR_UNINITIALIZED;
    }
    // Every instance started since the last update shares this one start time.
    const double now = nowMs();
    for (auto& instance : _instances) {
        if (instance->_state != PlaybackState::Starting) {
            continue;
        }
        instance->_state = PlaybackState::Playing;
        instance->markPosition(0.0, now);
        const EventDescription* description = instance->_description;
        // A silent event, whose buffer is 0, gets no voice and keeps _source 0; the output calls
        // below are still made with it.
        if (description->_buffer && !instance->_source) {
            instance->_source = _output.acquireSource();
        }
        // Kinds other than one-shot loop their buffer: a sustained event repeats its sound until
        // keyOff, and a loop repeats until it is stopped.
        _output.play(
            instance->_source, description->_buffer, description->kind() != EventKind::OneShot, 0.0, 0.0f);
        applyGain(instance.get());
        // An instance paused before it started begins paused, with its timeline frozen at 0.
        if (instance->_paused) {
            _output.pause(instance->_source);
        }
        // Only queued here; the callback runs in a later engine round, and with a manual clock
        // that is the next advanceTime.
        queueCallback(instance.get(), EventCallbackType::Started);
    }
    return OK;
}

Result System::loadBankFile(const char* path, unsigned flags, Bank** bank)
{
    if (!bank) {
        return ERR_INVALID_PARAM;
    }
    *bank = nullptr;
    if (!path || !*path) {
        return ERR_INVALID_PARAM;
    }
    std::unique_lock<std::mutex> lock(_mutex);
    if (!_initialized) {
        return ERR_UNINITIALIZED;
    }
    // Paths are compared as given, so two spellings of one file count as different banks.
    for (const auto& loaded : _banks) {
        if (loaded->_path == path) {
            return ERR_ALREADY_LOADED;
        }
    }
    _banks.push_back(std::unique_ptr<Bank>(new Bank(this, path)));
    Bank* added = _banks.back().get();
    if (flags & LOAD_BANK_NONBLOCKING) {
        // The bank is left to the engine thread, whose rounds load any Loading bank not yet
        // started; with a manual clock that waits for the next advanceTime.
        _wake.notify_all();
    } else {
        // loadBank releases the lock during the file reads, so other calls can run meanwhile and
        // may already see this bank in the list.
        loadBank(added, lock);
    }
    *bank = added;
    return OK;
}

Result System::getEvent(const char* path, EventDescription** description)
{
    if (!description) {
        return ERR_INVALID_PARAM;
    }
    *description = nullptr;
    if (!path) {
        return ERR_INVALID_PARAM;
    }
    std::lock_guard<std::mutex> lock(_mutex);
    if (!_initialized) {
        return ERR_UNINITIALIZED;
    }
    const auto found = _events.find(path);
    if (found == _events.end()) {
        return ERR_NOT_FOUND;
    }
    *description = found->second.get();
    return OK;
}

Result System::getBus(const char* path, Bus** bus)
{
    if (!bus) {
        return ERR_INVALID_PARAM;
    }
    *bus = nullptr;
    if (!path) {
        return ERR_INVALID_PARAM;
    }
    std::lock_guard<std::mutex> lock(_mutex);
    if (!_initialized) {
        return ERR_UNINITIALIZED;
    }
    *bus = busFor(path);
    return *bus ? OK : ERR_NOT_FOUND;
}

Result System::advanceTime(int milliseconds)
{
    if (milliseconds < 0) {
        return ERR_INVALID_PARAM;
    }
    std::unique_lock<std::mutex> lock(_mutex);
    if (!_initialized) {
        return ERR_UNINITIALIZED;
    }
    if (!_manualClock) {
        return ERR_NOT_MANUAL;
    }
    // Waiting from the engine thread, for instance inside a callback, would wait for its own round
    // forever, so the call is refused.
    if (std::this_thread::get_id() == _engineThread.get_id()) {
        return ERR_INVALID_PARAM;
    }
    _manualNowMs += milliseconds;
    // Each call gets a round number and returns once that many rounds are done, so the ends and
    // callbacks that this advance causes have happened before the caller continues.
    const uint64_t round = ++_roundsRequested;
    _wake.notify_all();
    _roundDone.wait(lock, [&] { return _roundsDone >= round; });
    return OK;
}

void System::runEngineThread()
{
    std::unique_lock<std::mutex> lock(_mutex);
    while (!_quit) {
        if (_manualClock) {
            _wake.wait(lock, [&] { return _quit || _roundsRequested > _roundsDone; });
        } else {
            waitForWork(lock);
        }
        if (_quit) {
            break;
        }
        workRound(lock);
        if (_manualClock) {
            // Counted only after the round, callbacks included, so advanceTime wakes once the
            // round's effects are complete.
            ++_roundsDone;
            _roundDone.notify_all();
        }
    }
}

void System::waitForWork(std::unique_lock<std::mutex>& lock)
{
    // Sleeps until a caller hands over work (see wakeEngine) or the next
    // one-shot has played its length.
    while (!_quit && !hasWorkNow()) {
        // -1 means no unpaused one-shot is playing, so the wait has no deadline.
        const double dueMs = nextEndMs();
        if (dueMs < 0.0) {
            _wake.wait(lock);
            continue;
        }
        // Example: with the end due at 1500 and now at 1499.2, the wait is 0.8 ms, which becomes
        // 801 microseconds.
        const double waitMs = dueMs - nowMs();
        if (waitMs <= 0.0) {
            // The end is already due, so returning runs a round that ends the instance.
            return;
        }
        // Rounded up, so the round after the wait finds the instance ended.
        const auto wait = std::chrono::microseconds(static_cast<int64_t>(waitMs * 1000.0) + 1);
        // A notify instead loops back to recheck, because a wake may only have changed the next
        // end time.
        if (_wake.wait_for(lock, wait) == std::cv_status::timeout) {
            return;
        }
    }
}

bool System::hasWorkNow() const
{
    // These checks mirror the tasks of workRound other than ending one-shots, which nextEndMs
    // schedules instead.
    if (!_callbacks.empty()) {
        return true;
    }
    for (const auto& bank : _banks) {
        if (bank->_state == LoadingState::Loading && !bank->_readStarted) {
            return true;
        }
    }
    for (const auto& instance : _instances) {
        if (instance->_released && instance->_state == PlaybackState::Stopped && instance->_callbacksQueued == 0) {
            return true;
        }
    }
    return false;
}

double System::nextEndMs() const
{
    double due = -1.0;
    const double now = nowMs();
    for (const auto& instance : _instances) {
        if (instance->_state != PlaybackState::Playing || instance->_paused
            || instance->_description->kind() != EventKind::OneShot) {
            continue;
        }
        // Example: a length of 1000 with a position of 700 at now 5000 gives an end at 5300; a
        // position past the length gives a time already passed.
        const double end = now + (instance->_description->_definition.lengthMs - instance->positionMs(now));
        if (due < 0.0 || end < due) {
            due = end;
        }
    }
    return due;
}

void System::wakeEngine()
{
    // With a manual clock, work happens only in the rounds that advanceTime requests, so no wake
    // is needed.
    if (!_manualClock) {
        _wake.notify_all();
    }
}

void System::workRound(std::unique_lock<std::mutex>& lock)
{
    for (auto& bank : _banks) {
        if (bank->_state == LoadingState::Loading && !bank->_readStarted) {
            // Loads come first; loadBank unlocks during the reads, so the instance scan below runs
            // on the state as it stands afterwards.
            loadBank(bank.get(), lock);
        }
    }
    // One-shots that ran out by now end in the order their lengths ran out,
    // however late the round comes (the one past its end longest first).
    const double now = nowMs();
    _ending.clear();
    for (auto& instance : _instances) {
        const double overrunMs = instance->positionMs(now) - instance->_description->_definition.lengthMs;
        if (instance->_state == PlaybackState::Playing && instance->_description->kind() == EventKind::OneShot
            && overrunMs >= 0.0) {
            _ending.emplace_back(overrunMs, instance.get());
        }
    }
    // Insertion into the sorted front keeps equal overruns in list order and,
    // unlike std::stable_sort, takes no buffer from the heap.
    const auto longerOverrun = [](const auto& a, const auto& b) { return a.first > b.first; };
    for (auto it = _ending.begin(); it != _ending.end(); ++it) {
        // Each entry is rotated to just after every earlier entry with an overrun at least as
        // large. Example: overruns 5, 20, 5 become 20, 5, 5, with the two 5s in list order.
        std::rotate(std::upper_bound(_ending.begin(), it, *it, longerOverrun), it, std::next(it));
    }
    for (const auto& [overrunMs, instance] : _ending) {
        // Each end queues a Stopped report in this order, so the calls below follow it.
        endInstance(instance);
    }
    // The instances stay alive while their callbacks run: destruction waits
    // for _callbacksQueued to drop to 0, which happens only after the calls.
    _calls.clear();
    for (const QueuedCallback& queued : _callbacks) {
        // The callback is read now, under the lock, so a setCallback made while the calls run
        // affects only later reports.
        _calls.emplace_back(queued, queued.instance->_callback);
    }
    _callbacks.clear();
    // The lock is released so callbacks can call methods that take it.
    lock.unlock();
    for (const auto& [queued, callback] : _calls) {
        if (callback) {
            callback(queued.type, queued.instance, nullptr);
        }
    }
    lock.lock();
    for (const auto& call : _calls) {
        // Reports queued during the calls stay in _callbacks for the next round; only the ones
        // just run are counted off.
        --call.first.instance->_callbacksQueued;
    }
    destroyFinishedInstances();
}

void System::loadBank(Bank* bank, std::unique_lock<std::mutex>& lock)
{
    // Marked before unlocking, so no later round starts the same bank again while it is being
    // read.
    bank->_readStarted = true;
    const std::string path = bank->_path;
    // The room is taken before unlocking and checked again after the read.
    const std::size_t roomBytes = decodedSoundRoom();
    lock.unlock();
    BankContents contents = readBankContents(path, roomBytes);
    lock.lock();
    // A bank loaded meanwhile (a blocking load beside the engine thread's)
    // may have taken the room.
    if (contents.error.empty() && contents.decodedBytes > decodedSoundRoom()) {
        contents.error = "its sounds decode to " + std::to_string(contents.decodedBytes)
            + " bytes, more than is left of the budget for the decoded sound of all banks";
    }
    if (contents.error.empty()) {
        for (const EventDefinition& event : contents.manifest.events) {
            if (_events.count(event.path)) {
                contents.error = "event '" + event.path + "' is already loaded from another bank";
                break;
            }
        }
    }
    if (!contents.error.empty()) {
        // A failed bank publishes nothing, and its decoded bytes are not counted.
        bank->_state = LoadingState::Error;
        bank->_error = contents.error;
        return;
    }
    publishBank(bank, contents.manifest, contents.sounds);
    _decodedSoundBytes += contents.decodedBytes;
    bank->_state = LoadingState::Loaded;
}

void System::publishBank(
    Bank* bank, const BankManifest& manifest, const std::map<std::string, SoundData>& sounds)
{
    for (const std::string& path : manifest.buses) {
        if (!_buses.count(path)) {
            _buses.emplace(path, std::unique_ptr<Bus>(new Bus(this, path)));
        }
    }
    std::map<std::string, uint32_t> buffers;
    for (const auto& [file, sound] : sounds) {
        // Only nonzero buffers are kept for deletion when the system is destroyed.
        const uint32_t buffer = _output.createBuffer(sound);
        buffers[file] = buffer;
        if (buffer) {
            bank->_buffers.push_back(buffer);
        }
    }
    for (const EventDefinition& event : manifest.events) {
        // An event whose sound file is absent from the map, such as an empty name, gets buffer 0
        // and plays silently.
        const auto buffer = buffers.find(event.soundFile);
        _events.emplace(event.path,
            std::unique_ptr<EventDescription>(new EventDescription(
                this, event, busFor(event.bus), buffer == buffers.end() ? 0 : buffer->second)));
    }
}

void System::endInstance(EventInstance* instance)
{
    const double now = nowMs();
    // The position is frozen at the moment of the end, so getTimelinePosition afterwards shows
    // where playback stopped.
    instance->markPosition(instance->positionMs(now), now);
    instance->_state = PlaybackState::Stopped;
    _output.releaseSource(instance->_source);
    instance->_source = 0;
    queueCallback(instance, EventCallbackType::Stopped);
}

void System::queueCallback(EventInstance* instance, EventCallbackType type)
{
    // The count keeps the instance from destruction until its report has been delivered.
    ++instance->_callbacksQueued;
    _callbacks.push_back({ instance, type });
    wakeEngine();
}

void System::applyGain(EventInstance* instance)
{
    const Bus* bus = instance->_description->_bus;
    const bool muted = bus && bus->_muted;
    // Muting sets gain 0 but keeps _volume, so unmuting restores the instance's own volume; a null
    // bus counts as unmuted.
    _output.setGain(instance->_source, muted ? 0.0f : instance->_volume);
}

void System::destroyFinishedInstances()
{
    // Finished instances move to the spare list whole, node and all.
    for (auto it = _instances.begin(); it != _instances.end();) {
        const auto next = std::next(it);
        EventInstance* instance = it->get();
        // Released, stopped and without pending reports: all three must hold, because a callback
        // still owed needs the instance alive.
        if (instance->_released && instance->_state == PlaybackState::Stopped && instance->_callbacksQueued == 0) {
            _output.releaseSource(instance->_source);
            instance->_source = 0;
            // splice moves the node without allocating, and createInstance reuses the front of the
            // spare list.
            _spareInstances.splice(_spareInstances.end(), _instances, it);
        }
        it = next;
    }
}

Bus* System::busFor(const std::string& path)
{
    const auto found = _buses.find(path);
    // Returns null for an unknown path, and getBus maps that to ERR_NOT_FOUND.
    return found == _buses.end() ? nullptr : found->second.get();
}

} // namespace FMOD::Studio
