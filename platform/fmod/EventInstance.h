#pragma once

#include "platform/fmod/CueInstance.h"
#include "platform/fmod/Fmod.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace FMOD::Studio {

// One playing (or playable) copy of an event, owned by the System. After
// release() the caller must not use the pointer again: the engine destroys the
// instance once it has stopped and its callbacks have run, and a later
// instance may get the same address (the serial tells them apart).
//
// A one-shot ends by itself when its length has played, a sustained event at
// its "keyOff" cue, a loop never; any of them ends at stop(). Pausing freezes
// the timeline, so a paused one-shot does not end.
class EventInstance {
public:
    // Plays from the start, from the next System::update on.
    Result start();
    // Ends playback now; both modes stop at once (there are no fades).
    Result stop(StopMode mode);
    // Lets the engine destroy the instance once it has stopped.
    Result release();

    Result setPaused(bool paused);
    Result getPaused(bool* paused) const;
    // 0 silent, 1 as recorded.
    Result setVolume(float volume);
    Result getVolume(float* volume) const;
    // Any parameter name is accepted and kept.
    Result setParameterValue(const char* name, float value);
    Result getParameterValue(const char* name, float* value) const;
    Result set3DAttributes(const Attributes3D* attributes);
    Result get3DAttributes(Attributes3D* attributes) const;
    // The cue "keyOff" of a sustained event; ERR_NOT_FOUND for any other.
    Result getCue(const char* name, CueInstance** cue);
    // Milliseconds into the timeline: loops wrap, the others hold at their length.
    Result getTimelinePosition(int* positionMs) const;
    Result setTimelinePosition(int positionMs);
    Result getPlaybackState(PlaybackState* state) const;
    // Replaces the callback (null removes it).
    Result setCallback(EventCallback callback);

    // Unique among all instances made in the process, never reused.
    uint64_t getSerial() const { return _serial; }

private:
    friend class System;
    friend struct std::default_delete<EventInstance>;
    friend class EventDescription;
    friend class CueInstance;
    friend class Bus;
    EventInstance(System* system, EventDescription* description, uint64_t serial);
    ~EventInstance() = default;
    // Makes a destroyed instance's storage a fresh instance of `description`
    // (the engine keeps finished instances for reuse).
    void renew(EventDescription* description, uint64_t serial);

    double positionMs(double nowMs) const;
    void markPosition(double positionMs, double nowMs);

    System* _system;
    EventDescription* _description;
    uint64_t _serial;
    CueInstance _keyOff { this };
    PlaybackState _state = PlaybackState::Stopped;
    bool _paused = false;
    bool _released = false;
    float _volume = 1.0f;
    std::map<std::string, float> _parameters;
    Attributes3D _attributes;
    EventCallback _callback = nullptr;
    // The timeline position was _markPositionMs at clock time _markNowMs.
    double _markPositionMs = 0.0;
    double _markNowMs = 0.0;
    uint32_t _source = 0; // output voice while playing; 0: silent
    int _callbacksQueued = 0;
};

} // namespace FMOD::Studio
