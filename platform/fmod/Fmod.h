#pragma once

// Shared types of the sound-engine stand-in: result codes, states, flags and
// the event callback. The stand-in is our own small engine with the objects the
// game drives (system, banks, event descriptions and instances, cues, buses);
// see System.h for its threads and clocks and BankManifest.h for the bank files.

namespace FMOD {

// Every call returns one of these; OK is 0.
enum Result : int {
    OK = 0,
    ERR_INVALID_PARAM = 1, // null or empty argument, or a value out of range
    ERR_UNINITIALIZED = 2, // the system has not been initialised
    ERR_INITIALIZED = 3, // initialize() called twice
    ERR_NOT_FOUND = 4, // no loaded event, bus or cue of that name
    ERR_ALREADY_LOADED = 5, // a bank with the same path is loaded or loading
    ERR_NOT_MANUAL = 6, // advanceTime() on a system that runs on the real clock
    ERR_INVALID_HANDLE = 7, // the object has been released
};

// A short English text for a result code (never null).
const char* errorString(Result result);

namespace Studio {

class System;
class Bank;
class EventDescription;
class EventInstance;
class CueInstance;
class Bus;

// Flags of System::initialize's studio flags.
// The system's clock stands still until the caller moves it with
// System::advanceTime, which also runs the engine thread's work; no audio
// device is opened.
constexpr unsigned INIT_MANUAL_CLOCK = 0x1;

// Flags of System::loadBankFile.
constexpr unsigned LOAD_BANK_NORMAL = 0x0; // loads before the call returns
constexpr unsigned LOAD_BANK_NONBLOCKING = 0x1; // loads on the engine thread

// A bank's loading state; Loaded is 3.
enum class LoadingState : int {
    Unloading = 0,
    Unloaded = 1,
    Loading = 2,
    Loaded = 3,
    Error = 4,
};

enum class StopMode : int {
    AllowFadeout = 0,
    Immediate = 1,
};

enum class PlaybackState : int {
    Playing = 0, // started and not yet stopped (paused instances too)
    Starting = 1, // start() called; playback begins at the next System::update
    Stopped = 2, // never started, or ended
};

enum class EventCallbackType : unsigned {
    Started = 0, // playback began
    Stopped = 1, // playback ended: by itself, at the keyOff cue or by stop()
};

// Called on the engine thread, never on the caller's thread and never with the
// system's lock held. `instance` stays valid during the call, even when it has
// been released meanwhile. `parameters` is null for both types. The return
// value is ignored.
using EventCallback = Result (*)(EventCallbackType type, EventInstance* instance, void* parameters);

struct Vector {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// Position and orientation of an instance in 3-D space.
struct Attributes3D {
    Vector position;
    Vector velocity;
    Vector forward;
    Vector up;
};

} // namespace Studio
} // namespace FMOD
