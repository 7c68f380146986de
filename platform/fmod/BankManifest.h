#pragma once

#include <string>
#include <vector>

namespace FMOD::Studio {

// A bank file is a JSON manifest of our own format (UTF-8):
//
//   {
//     "buses": ["bus:/Interface", "bus:/SFX", "bus:/Music"],
//     "events": [
//       { "path": "event:/Interface/click", "kind": "oneshot", "length": 250,
//         "sound": "sounds/click.wav", "bus": "bus:/Interface" }
//     ]
//   }
//
// "buses" (optional): bus paths ("bus:/" followed by a name) the bank defines.
// "events" (optional): each event has
//   "path"   event path beginning "event:/", unique among all loaded banks;
//   "kind"   "oneshot": ends by itself when its length has played;
//            "sustained": plays (its sound repeating) until its cue "keyOff"
//            is triggered or it is stopped; its timeline holds at its length;
//            "loop": plays until stopped, its sound and timeline repeating;
//   "length" the timeline length in milliseconds, an integer above 0;
//   "sound"  (optional) a WAV file, relative to the bank file's folder; an
//            event without one plays silently with the same timing;
//   "bus"    (optional) the bus that mutes it, default the master bus "bus:/";
//            a bus named here exists as if listed in "buses".
// Members not listed here are ignored. Any other mistake makes the bank fail.
enum class EventKind { OneShot, Sustained, Loop };

struct EventDefinition {
    std::string path;
    EventKind kind = EventKind::OneShot;
    int lengthMs = 0;
    std::string soundFile; // resolved against the bank's folder; empty: silent
    std::string bus;
};

struct BankManifest {
    std::vector<std::string> buses; // every bus the bank defines or its events name, no repeats
    std::vector<EventDefinition> events;
};

constexpr const char* kMasterBus = "bus:/";

// Parses a manifest; `folder` (ending in '/' or empty) resolves relative sound
// paths. On failure returns false with *error naming the faulty member.
bool parseBankManifest(
    const std::string& text, const std::string& folder, BankManifest* manifest, std::string* error);

} // namespace FMOD::Studio
