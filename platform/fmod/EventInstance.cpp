/*
 * Implements the caller-facing controls of one event instance; most calls take the system lock and
 * hand the engine any work through wakeEngine. start() only marks the instance Starting, and
 * System::update then makes it Playing with a voice. stop() and the keyOff cue end it through
 * System::endInstance, which queues the Stopped callback. The timeline is kept as a mark, a
 * position at a clock time, so the current position is derived on demand rather than advanced on
 * each tick.
 */
#include "platform/fmod/EventInstance.h"

#include "platform/fmod/EventDescription.h"
#include "platform/fmod/System.h"

#include <algorithm>
#include <cmath>

namespace FMOD::Studio {

EventInstance::EventInstance(System* system, EventDescription* description, uint64_t serial)
    : _system(system)
    , _description(description)
    , _serial(serial)
{
}

// Resets every mutable field to its constructor default, so a reused object carries no callback,
// parameters, voice or queued count from its previous life; _keyOff needs no reset because it
// already points at this object.
void EventInstance::renew(EventDescription* description, uint64_t serial)
{
    _description = description;
    _serial = serial;
    _state = PlaybackState::Stopped;
    _paused = false;
    _released = false;
    _volume = 1.0f;
    _parameters.clear();
    _attributes = Attributes3D();
    _callback = nullptr;
    _markPositionMs = 0.0;
    _markNowMs = 0.0;
    _source = 0;
    _callbacksQueued = 0;
}

// While playing and unpaused the position grows with the clock from the mark; otherwise it holds.
// Example: a mark of 200 ms at clock 1000 gives 500 ms at clock 1300.
double EventInstance::positionMs(double nowMs) const
{
    if (_state != PlaybackState::Playing || _paused) {
        return _markPositionMs;
    }
    return _markPositionMs + (nowMs - _markNowMs);
}

void EventInstance::markPosition(double positionMs, double nowMs)
{
    _markPositionMs = positionMs;
    _markNowMs = nowMs;
}

Result EventInstance::start()
{
    std::lock_guard<std::mutex> lock(_system->_mutex);
    // A restart drops the current voice here, and the next update reacquires one and plays from 0;
    // no Stopped callback is queued for the interrupted playback.
    if (_state == PlaybackState::Playing) {
        _system->_output.releaseSource(_source);
        _source = 0;
    }
    _state = PlaybackState::Starting;
    return OK;
}

Result EventInstance::stop(StopMode)
{
    std::lock_guard<std::mutex> lock(_system->_mutex);
    // Only a playing instance goes through endInstance and gets a Stopped callback; a Starting one
    // just falls back to Stopped without any callback.
    if (_state == PlaybackState::Playing) {
        _system->endInstance(this);
    } else {
        _state = PlaybackState::Stopped;
        _system->wakeEngine();
    }
    return OK;
}

Result EventInstance::release()
{
    std::lock_guard<std::mutex> lock(_system->_mutex);
    _released = true;
    // The engine thread destroys the instance only once it is stopped and has no queued callbacks;
    // the wake lets it check now.
    _system->wakeEngine();
    return OK;
}

Result EventInstance::setPaused(bool paused)
{
    std::lock_guard<std::mutex> lock(_system->_mutex);
    if (paused == _paused) {
        return OK;
    }
    // The current position is re-marked at the current clock before _paused flips, so positionMs
    // neither loses nor double-counts the time spent paused.
    const double now = _system->nowMs();
    markPosition(positionMs(now), now);
    _paused = paused;
    if (paused) {
        _system->_output.pause(_source);
    } else {
        _system->_output.resume(_source);
        // The wake lets the engine recompute the next one-shot end, which skips paused instances.
        _system->wakeEngine();
    }
    return OK;
}

Result EventInstance::getPaused(bool* paused) const
{
    if (!paused) {
        return ERR_INVALID_PARAM;
    }
    std::lock_guard<std::mutex> lock(_system->_mutex);
    *paused = _paused;
    return OK;
}

Result EventInstance::setVolume(float volume)
{
    // The negated test rejects NaN along with negative values; values above 1 are accepted.
    if (!(volume >= 0.0f)) {
        return ERR_INVALID_PARAM;
    }
    std::lock_guard<std::mutex> lock(_system->_mutex);
    _volume = volume;
    _system->applyGain(this);
    return OK;
}

Result EventInstance::getVolume(float* volume) const
{
    if (!volume) {
        return ERR_INVALID_PARAM;
    }
    std::lock_guard<std::mutex> lock(_system->_mutex);
    *volume = _volume;
    return OK;
}

Result EventInstance::setParameterValue(const char* name, float value)
{
    if (!name || !*name) {
        return ERR_INVALID_PARAM;
    }
    std::lock_guard<std::mutex> lock(_system->_mutex);
    // Any name creates or overwrites an entry, which getParameterValue returns later.
    _parameters[name] = value;
    return OK;
}

Result EventInstance::getParameterValue(const char* name, float* value) const
{
    if (!name || !value) {
        return ERR_INVALID_PARAM;
    }
    std::lock_guard<std::mutex> lock(_system->_mutex);
    const auto found = _parameters.find(name);
    if (found == _parameters.end()) {
        return ERR_NOT_FOUND;
    }
    *value = found->second;
    return OK;
}

Result EventInstance::set3DAttributes(const Attributes3D* attributes)
{
    if (!attributes) {
        return ERR_INVALID_PARAM;
    }
    std::lock_guard<std::mutex> lock(_system->_mutex);
    _attributes = *attributes;
    return OK;
}

Result EventInstance::get3DAttributes(Attributes3D* attributes) const
{
    if (!attributes) {
        return ERR_INVALID_PARAM;
    }
    std::lock_guard<std::mutex> lock(_system->_mutex);
    *attributes = _attributes;
    return OK;
}

Result EventInstance::getCue(const char* name, CueInstance** cue)
{
    if (!cue) {
        return ERR_INVALID_PARAM;
    }
    *cue = nullptr;
    // No lock is taken because only the description's kind and the address of the embedded cue are
    // read; *cue was cleared first, so a failed lookup leaves it null.
    if (!name || _description->kind() != EventKind::Sustained || std::string(name) != "keyOff") {
        return ERR_NOT_FOUND;
    }
    *cue = &_keyOff;
    return OK;
}

Result EventInstance::getTimelinePosition(int* positionMs) const
{
    if (!positionMs) {
        return ERR_INVALID_PARAM;
    }
    std::lock_guard<std::mutex> lock(_system->_mutex);
    const double length = _description->_definition.lengthMs;
    const double position = this->positionMs(_system->nowMs());
    // Example: with a length of 1000 and an elapsed 2500, a loop reports 500, while a one-shot or
    // sustained event holds at 1000.
    const double onTimeline
        = _description->kind() == EventKind::Loop ? std::fmod(position, length) : std::min(position, length);
    *positionMs = static_cast<int>(onTimeline);
    return OK;
}

Result EventInstance::setTimelinePosition(int positionMs)
{
    if (positionMs < 0) {
        return ERR_INVALID_PARAM;
    }
    std::lock_guard<std::mutex> lock(_system->_mutex);
    // Moving the mark makes positionMs count on from here; the voice is seeked as well, and the
    // engine is woken because a one-shot's end time has changed.
    markPosition(positionMs, _system->nowMs());
    _system->_output.setOffset(_source, positionMs);
    _system->wakeEngine();
    return OK;
}

Result EventInstance::getPlaybackState(PlaybackState* state) const
{
    if (!state) {
        return ERR_INVALID_PARAM;
    }
    std::lock_guard<std::mutex> lock(_system->_mutex);
    *state = _state;
    return OK;
}

Result EventInstance::setCallback(EventCallback callback)
{
    std::lock_guard<std::mutex> lock(_system->_mutex);
    _callback = callback;
    return OK;
}

} // namespace FMOD::Studio
