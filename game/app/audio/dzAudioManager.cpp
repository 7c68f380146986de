/*
 * Wraps an FMOD Studio system as a lazily created singleton that loads banks and plays one-shot
 * events and named loops. One-shots live in a fixed table of kMaxEvents slots handed out through a
 * ring of free slots; each handle encodes its slot plus a generation, so stale handles miss. Stop
 * callbacks arrive on the sound engine's thread and are posted to the main thread, where
 * onEventStopped or onLoopStopped release the instance after matching it by pointer and serial.
 * update must run every frame: it pumps the system, polls non-blocking bank loads and then applies
 * the music and effects bus mutes. When a recorder is set, play, stop, parameter, cue and pause
 * calls are reported to it as dzAudioCall values.
 */
#include "game/app/audio/dzAudioManager.h"

#include "engine/director/Director.h"
#include "engine/foundation/Log.h"
#include "engine/foundation/Scheduler.h"
#include "game/app/dzToString.h"
#include "platform/fmod/Bank.h"
#include "platform/fmod/Bus.h"
#include "platform/fmod/CueInstance.h"
#include "platform/fmod/EventDescription.h"
#include "platform/fmod/EventInstance.h"
#include "platform/fmod/System.h"

#include <climits>

using FMOD::Studio::Bank;
using FMOD::Studio::EventCallbackType;
using FMOD::Studio::EventDescription;
using FMOD::Studio::EventInstance;
using FMOD::Studio::LoadingState;
using FMOD::Studio::StopMode;

namespace {

// The singleton. It is created on the first getInstance with flags 0, or replaced by
// resetInstance.
dzAudioManager* s_instance = nullptr;

// Runs on the sound engine's thread: only posts to the main thread. The
// posted function holds just the instance and its serial, which fits in the
// function's own storage, so a report allocates nothing.
template <bool Loop> void postEndReport(EventInstance* instance)
{
    // Without a director the report is dropped, and the slot stays occupied until something else
    // stops it.
    engine::Director* director = engine::Director::existingInstance();
    if (!director) {
        return;
    }
    // The serial is read now, on the sound thread, so the main thread can tell whether the pointer
    // still names the same instance when the report arrives.
    const uint64_t serial = instance->getSerial();
    director->getScheduler()->performFunctionInMainThread([instance, serial] {
        if (Loop) {
            dzAudioManager::getInstance()->onLoopStopped(instance, serial);
        } else {
            dzAudioManager::getInstance()->onEventStopped(instance, serial);
        }
    });
}

// Set on one-shot instances by playEvent. Only the Stopped type is acted on; other types return OK
// with no effect.
FMOD::Result oneShotCallback(EventCallbackType type, EventInstance* instance, void*)
{
    if (type == EventCallbackType::Stopped) {
        postEndReport<false>(instance);
    }
    return FMOD::OK;
}

FMOD::Result loopCallback(EventCallbackType type, EventInstance* instance, void*)
{
    if (type == EventCallbackType::Stopped) {
        postEndReport<true>(instance);
    }
    return FMOD::OK;
}

void stopAndRelease(EventInstance* instance)
{
    // Each failure is only logged, so release still runs when stop fails.
    checkFmodResult(instance->stop(StopMode::AllowFadeout), "EventInstance::stop");
    checkFmodResult(instance->release(), "EventInstance::release");
}

} // namespace

std::string fmodErrorText(FMOD::Result result)
{
    // The text is "FMOD error:" followed by dzToString of the code, then " - " and the library's
    // message for it.
    return "FMOD error:" + dzToString(result) + " - " + FMOD::errorString(result);
}

int checkFmodResult(FMOD::Result result, const char* call, const char* subject)
{
    // Returns 0 on OK and the result code otherwise, so callers test against 0 for success.
    // Failures are logged with the call name and, when given, the subject, such as a path.
    if (result == FMOD::OK) {
        return 0;
    }
    if (subject) {
        engine::logMessage("audio: %s '%s': %s", call, subject, fmodErrorText(result).c_str());
    } else {
        engine::logMessage("audio: %s: %s", call, fmodErrorText(result).c_str());
    }
    return result;
}

dzAudioManager* dzAudioManager::getInstance()
{
    // If init fails, an instance is still returned, with a null _system, so play calls on it start
    // nothing.
    if (!s_instance) {
        s_instance = new dzAudioManager();
        s_instance->init(0);
    }
    return s_instance;
}

dzAudioManager* dzAudioManager::resetInstance(unsigned studioFlags)
{
    // The previous instance is deleted first, together with its system, so every handle and
    // instance pointer obtained from it becomes invalid.
    destroyInstance();
    s_instance = new dzAudioManager();
    s_instance->init(studioFlags);
    return s_instance;
}

void dzAudioManager::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

dzAudioManager::~dzAudioManager()
{
    // Releasing the system destroys every instance and bank it handed out.
    if (_system) {
        _system->release();
    }
}

void dzAudioManager::init(unsigned studioFlags)
{
    if (checkFmodResult(FMOD::Studio::System::create(&_system), "System::create") == 0) {
        // A failed initialize releases the system and leaves _system null. update and
        // getEventDescription check for that, so play calls then start no instance.
        if (checkFmodResult(_system->initialize(kChannels, studioFlags, 0, nullptr), "System::initialize")
            != 0) {
            _system->release();
            _system = nullptr;
        } else if (!(studioFlags & FMOD::Studio::INIT_MANUAL_CLOCK) && !_system->hasOutput()) {
            engine::logMessage("audio: no sound device opened; playing silently");
        }
    }
    // Slot i starts free with handle i. _freeHandles is a ring of free slots read from _freeHead,
    // holding _freeCount entries; it is set up whether or not the system started.
    for (int32_t slot = 0; slot < kMaxEvents; ++slot) {
        _freeHandles[slot] = slot;
        _handles[slot] = slot;
    }
    _freeHead = 0;
    _freeCount = kMaxEvents;
}

void dzAudioManager::update()
{
    if (!_system) {
        return;
    }
    checkFmodResult(_system->update(), "System::update");
    // Mutes are applied only after every requested bank has finished. A change made meanwhile
    // stays pending in _busMuteDirty, and the interface and sfx buses both follow _sfxOn.
    if (_banksLoading) {
        checkLoadingBanks();
    } else if (_busMuteDirty && _banksLoaded) {
        applyBusMute(kInterfaceBus, !_sfxOn);
        applyBusMute(kSfxBus, !_sfxOn);
        applyBusMute(kMusicBus, !_musicOn);
        _busMuteDirty = false;
    }
}

void dzAudioManager::checkLoadingBanks()
{
    for (auto it = _loadingBanks.begin(); it != _loadingBanks.end();) {
        Bank* bank = *it;
        // Starts as Error, so a failed getLoadingState call counts the bank as finished and logged
        // instead of polling it forever.
        LoadingState state = LoadingState::Error;
        checkFmodResult(bank->getLoadingState(&state), "Bank::getLoadingState");
        if (state == LoadingState::Error) {
            std::string path;
            bank->getPath(&path);
            engine::logMessage("audio: bank '%s' failed to load (%s); going on without it", path.c_str(),
                bank->getLoadingError().c_str());
        }
        // Finished banks, whether loaded or failed, leave the list; the others stay to be polled
        // on the next update.
        if (state == LoadingState::Loaded || state == LoadingState::Error) {
            it = _loadingBanks.erase(it);
        } else {
            ++it;
        }
    }
    if (!_loadingBanks.empty()) {
        return;
    }
    // Once every bank has finished, the dirty flag makes the next update apply all three mutes,
    // even those that did not change.
    _banksLoading = false;
    _banksLoaded = true;
    _busMuteDirty = true;
    if (_banksLoadedCallback) {
        // A copy: the callback may replace itself.
        const std::function<void()> callback = _banksLoadedCallback;
        callback();
    }
}

Bank* dzAudioManager::loadBank(const std::string& path)
{
    // Set even when the load fails at once, so that the banks-loaded callback
    // still comes when every bank of a run failed.
    _banksLoading = true;
    if (!_system) {
        return nullptr;
    }
    engine::logMessage("audio: bank '%s' requested", path.c_str());
    Bank* bank = nullptr;
    if (checkFmodResult(_system->loadBankFile(path.c_str(), FMOD::Studio::LOAD_BANK_NONBLOCKING, &bank),
            "loadBankFile", path.c_str())
            != 0
        || !bank) {
        return nullptr;
    }
    // Tracked before its sample data is requested, so checkLoadingBanks polls it from the next
    // update on.
    _loadingBanks.push_back(bank);
    checkFmodResult(bank->loadSampleData(), "Bank::loadSampleData", path.c_str());
    return bank;
}

void dzAudioManager::setBanksLoadedCallback(std::function<void()> callback)
{
    _banksLoadedCallback = std::move(callback);
}

void dzAudioManager::setMusicOn(bool on)
{
    if (on != _musicOn) {
        _musicOn = on;
        _busMuteDirty = true;
    }
}

void dzAudioManager::setSfxOn(bool on)
{
    if (on != _sfxOn) {
        _sfxOn = on;
        _busMuteDirty = true;
    }
}

void dzAudioManager::applyBusMute(const char* path, bool mute)
{
    FMOD::Studio::Bus* bus = nullptr;
    if (checkFmodResult(_system->getBus(path, &bus), "System::getBus", path) == 0) {
        checkFmodResult(bus->setMute(mute), "Bus::setMute", path);
    }
}

EventDescription* dzAudioManager::getEventDescription(const std::string& path)
{
    // Found descriptions are cached. A miss is cached as null only when no banks are loading, so
    // later requests for that path skip the lookup.
    const auto cached = _eventDescriptions.find(path);
    if (cached != _eventDescriptions.end()) {
        return cached->second;
    }
    EventDescription* description = nullptr;
    if (_system
        && checkFmodResult(_system->getEvent(path.c_str(), &description), "getEvent", path.c_str()) == 0) {
        checkFmodResult(description->loadSampleData(), "EventDescription::loadSampleData", path.c_str());
    }
    // While banks load, the event may still come: ask again next time.
    if (description || !_banksLoading) {
        _eventDescriptions.emplace(path, description);
    }
    return description;
}

EventInstance* dzAudioManager::startInstance(const std::string& path,
    const std::vector<dzAudioParameter>* parameters, float depth, FMOD::Studio::EventCallback callback)
{
    EventDescription* description = getEventDescription(path);
    if (!description) {
        return nullptr;
    }
    EventInstance* instance = nullptr;
    if (checkFmodResult(description->createInstance(&instance), "createInstance", path.c_str()) != 0) {
        return nullptr;
    }
    if (parameters) {
        setParameters(instance, *parameters);
    }
    // A non-zero depth places the instance along z; 0 keeps the default attributes.
    if (depth != 0.0f) {
        FMOD::Studio::Attributes3D attributes;
        attributes.position.z = depth;
        checkFmodResult(instance->set3DAttributes(&attributes), "set3DAttributes", path.c_str());
    }
    checkFmodResult(instance->start(), "EventInstance::start", path.c_str());
    checkFmodResult(instance->setCallback(callback), "EventInstance::setCallback", path.c_str());
    return instance;
}

int dzAudioManager::playEvent(
    const std::string& path, const std::vector<dzAudioParameter>& parameters, float depth)
{
    // With all kMaxEvents slots in use, no instance is started and -1 is returned, though the call
    // is still recorded.
    EventInstance* instance
        = _freeCount == 0 ? nullptr : startInstance(path, &parameters, depth, oneShotCallback);
    int handle = -1;
    if (instance) {
        // Takes the slot at the head of the free ring. The returned handle is that slot's current
        // generation.
        const int slot = _freeHandles[_freeHead];
        _freeHead = (_freeHead + 1) % kMaxEvents;
        --_freeCount;
        _instances[slot] = instance;
        handle = _handles[slot];
        if (_recorder) {
            // Paths are kept only while a recorder is set, since only the record calls read them
            // through slotPath.
            _paths[slot] = path;
        }
    }
    record(dzAudioCall::Kind::Play, path, handle, parameters, depth);
    return handle;
}

int dzAudioManager::playEventWithParameter(
    const std::string& path, const dzAudioParameter& parameter, float depth)
{
    return playEvent(path, std::vector<dzAudioParameter> { parameter }, depth);
}

int dzAudioManager::slotOf(int handle) const
{
    if (handle < 0) {
        return -1;
    }
    // Handles are the slot plus a multiple of kMaxEvents, so the remainder recovers the slot. A
    // handle from an earlier generation, or one naming a free slot, gives -1.
    const int slot = handle % kMaxEvents;
    return _instances[slot] && _handles[slot] == handle ? slot : -1;
}

EventInstance* dzAudioManager::getEventInstance(int handle) const
{
    const int slot = slotOf(handle);
    return slot < 0 ? nullptr : _instances[slot];
}

void dzAudioManager::stopSlot(int slot)
{
    // Releases the instance and advances the handle by kMaxEvents, so slot 3 hands out 3, then 3 +
    // kMaxEvents, and the old handle stops matching in slotOf.
    stopAndRelease(_instances[slot]);
    _instances[slot] = nullptr;
    // The next generation, back to the first before the handle would overflow.
    _handles[slot] = _handles[slot] <= INT32_MAX - kMaxEvents ? _handles[slot] + kMaxEvents : slot;
    // The freed slot is appended at the ring's tail, so slots are reused in the order they were
    // freed.
    _freeHandles[(_freeHead + _freeCount) % kMaxEvents] = slot;
    ++_freeCount;
}

void dzAudioManager::stopEvent(int handle)
{
    // Recorded before the slot is freed, because slotPath needs the live slot; an unknown handle
    // records an empty path.
    record(dzAudioCall::Kind::Stop, slotPath(handle), handle);
    const int slot = slotOf(handle);
    if (slot >= 0) {
        stopSlot(slot);
    }
}

void dzAudioManager::setRecorder(std::function<void(const dzAudioCall&)> recorder)
{
    _recorder = std::move(recorder);
}

void dzAudioManager::record(dzAudioCall::Kind kind, const std::string& name, int32_t handle,
    const std::vector<dzAudioParameter>& parameters, float depth)
{
    if (_recorder) {
        deliverRecord(kind, name, handle, parameters.data(), parameters.size(), depth);
    }
}

void dzAudioManager::deliverRecord(dzAudioCall::Kind kind, const std::string& name, int32_t handle,
    const dzAudioParameter* parameters, std::size_t parameterCount, float depth)
{
    // A call made from inside the recorder gets its own dzAudioCall, because the outer recorder
    // call still holds _recorded.
    if (_recording) {
        _recorder(dzAudioCall { kind, name,
            std::vector<dzAudioParameter>(parameters, parameters + parameterCount), depth, handle });
        return;
    }
    // Otherwise the member is refilled in place, reusing its string and vector storage. The guard
    // below marks the recorder as running until it returns or throws.
    _recorded.kind = kind;
    _recorded.name.assign(name);
    _recorded.parameters.assign(parameters, parameters + parameterCount);
    _recorded.depth = depth;
    _recorded.handle = handle;
    struct Recording {
        bool& on;
        explicit Recording(bool& flag)
            : on(flag)
        {
            on = true;
        }
        ~Recording() { on = false; }
    } recording(_recording);
    _recorder(_recorded);
}

void dzAudioManager::recordParameter(
    dzAudioCall::Kind kind, const std::string& name, int32_t handle, const dzAudioParameter& parameter)
{
    if (_recorder) {
        deliverRecord(kind, name, handle, &parameter, 1, 0.0f);
    }
}

const std::string& dzAudioManager::slotPath(int handle) const
{
    // Unknown or stale handles yield this shared empty string.
    static const std::string none;
    const int slot = slotOf(handle);
    return slot < 0 ? none : _paths[slot];
}

void dzAudioManager::setParameter(EventInstance* instance, const dzAudioParameter& parameter)
{
    checkFmodResult(instance->setParameterValue(parameter.name.c_str(), parameter.value), "setParameterValue",
        parameter.name.c_str());
}

void dzAudioManager::setParameters(EventInstance* instance, const std::vector<dzAudioParameter>& parameters)
{
    for (const dzAudioParameter& parameter : parameters) {
        setParameter(instance, parameter);
    }
}

void dzAudioManager::setEventParameters(int handle, const std::vector<dzAudioParameter>& parameters)
{
    record(dzAudioCall::Kind::SetParameter, slotPath(handle), handle, parameters);
    if (EventInstance* instance = getEventInstance(handle)) {
        setParameters(instance, parameters);
    }
}

void dzAudioManager::setEventParameter(int handle, const dzAudioParameter& parameter)
{
    recordParameter(dzAudioCall::Kind::SetParameter, slotPath(handle), handle, parameter);
    if (EventInstance* instance = getEventInstance(handle)) {
        setParameter(instance, parameter);
    }
}

void dzAudioManager::setEventVolume(int handle, float volume)
{
    recordParameter(dzAudioCall::Kind::SetVolume, slotPath(handle), handle, { "volume", volume });
    EventInstance* instance = getEventInstance(handle);
    // The volume is applied only while sound effects are on; otherwise it is recorded but dropped,
    // not kept for later.
    if (instance && _sfxOn) {
        checkFmodResult(instance->setVolume(volume), "EventInstance::setVolume");
    }
}

void dzAudioManager::triggerCue(int handle, const std::string& cueName)
{
    record(dzAudioCall::Kind::Cue, cueName, handle);
    EventInstance* instance = getEventInstance(handle);
    if (!instance) {
        return;
    }
    FMOD::Studio::CueInstance* cue = nullptr;
    checkFmodResult(instance->getCue(cueName.c_str(), &cue), "EventInstance::getCue", cueName.c_str());
    // A failed getCue is logged and leaves cue null, so nothing is triggered.
    if (cue) {
        cue->trigger();
    }
}

void dzAudioManager::pauseAllEvents()
{
    record(dzAudioCall::Kind::PauseAll, {}, -1);
    for (EventInstance* instance : _instances) {
        if (instance) {
            checkFmodResult(instance->setPaused(true), "EventInstance::setPaused");
        }
    }
}

void dzAudioManager::resumeAllEvents()
{
    record(dzAudioCall::Kind::ResumeAll, {}, -1);
    for (EventInstance* instance : _instances) {
        if (instance) {
            checkFmodResult(instance->setPaused(false), "EventInstance::setPaused");
        }
    }
}

void dzAudioManager::stopAllEvents()
{
    record(dzAudioCall::Kind::StopAll, {}, -1);
    // Loops by index, because stopSlot needs the slot number to return it to the free ring.
    for (int slot = 0; slot < kMaxEvents; ++slot) {
        if (_instances[slot]) {
            stopSlot(slot);
        }
    }
}

void dzAudioManager::onEventStopped(EventInstance* instance, uint64_t serial)
{
    // A linear search over every slot. The serial check rejects a report whose pointer now belongs
    // to a newer instance in some slot.
    for (int slot = 0; slot < kMaxEvents; ++slot) {
        // Only stored instances are alive, so the pointer is compared first.
        if (_instances[slot] == instance && instance->getSerial() == serial) {
            record(dzAudioCall::Kind::Ended, _paths[slot], _handles[slot]);
            stopSlot(slot);
            return;
        }
    }
}

void dzAudioManager::playLoop(const std::string& path, float depth)
{
    record(dzAudioCall::Kind::PlayLoop, path, -1, {}, depth);
    // Loops are keyed by path, so a second playLoop of a path already playing only records the
    // call.
    if (_loops.count(path)) {
        return;
    }
    if (EventInstance* instance = startInstance(path, nullptr, depth, loopCallback)) {
        _loops.emplace(path, instance);
        engine::logMessage("audio: loop '%s' started", path.c_str());
    }
}

void dzAudioManager::stopLoop(const std::string& name)
{
    record(dzAudioCall::Kind::StopLoop, name, -1);
    const auto found = _loops.find(name);
    if (found != _loops.end()) {
        stopAndRelease(found->second);
        _loops.erase(found);
    }
}

void dzAudioManager::stopAllLoops()
{
    record(dzAudioCall::Kind::StopAllLoops, {}, -1);
    for (const auto& [name, instance] : _loops) {
        stopAndRelease(instance);
    }
    _loops.clear();
}

void dzAudioManager::stopAllLoopsExcept(const std::string& name)
{
    // Recorded as StopAllLoops carrying the kept name, whereas stopAllLoops records an empty name.
    record(dzAudioCall::Kind::StopAllLoops, name, -1);
    for (auto it = _loops.begin(); it != _loops.end();) {
        if (it->first != name) {
            stopAndRelease(it->second);
            it = _loops.erase(it);
        } else {
            ++it;
        }
    }
}

bool dzAudioManager::isLoopPlaying(const std::string& name) const
{
    return _loops.count(name) != 0;
}

EventInstance* dzAudioManager::getLoop(const std::string& name) const
{
    const auto found = _loops.find(name);
    return found == _loops.end() ? nullptr : found->second;
}

void dzAudioManager::setLoopVolume(const std::string& name, float volume)
{
    recordParameter(dzAudioCall::Kind::SetLoopVolume, name, -1, { "volume", volume });
    if (EventInstance* instance = getLoop(name)) {
        checkFmodResult(instance->setVolume(volume), "EventInstance::setVolume", name.c_str());
    }
}

void dzAudioManager::setLoopParameters(
    const std::string& name, const std::vector<dzAudioParameter>& parameters)
{
    record(dzAudioCall::Kind::SetLoopParameter, name, -1, parameters);
    if (EventInstance* instance = getLoop(name)) {
        setParameters(instance, parameters);
    }
}

void dzAudioManager::setLoopParameter(const std::string& name, const dzAudioParameter& parameter)
{
    recordParameter(dzAudioCall::Kind::SetLoopParameter, name, -1, parameter);
    if (EventInstance* instance = getLoop(name)) {
        setParameter(instance, parameter);
    }
}

void dzAudioManager::onLoopStopped(EventInstance* instance, uint64_t serial)
{
    for (auto it = _loops.begin(); it != _loops.end(); ++it) {
        // Matched by pointer and serial as for one-shots. A loop already removed by stopLoop is no
        // longer in the map, so its late report finds nothing.
        if (it->second == instance && instance->getSerial() == serial) {
            stopAndRelease(instance);
            _loops.erase(it);
            return;
        }
    }
}
