#pragma once

#include "game/app/data/dzTrapExclusions.h"
#include "game/app/data/dzTrapProgression.h"

#include <cstdint>
#include <string>
#include <utility>

// A round's (top, bottom) picks; either may be null. They point into the
// plan's rounds and stay valid until the next load.
using dzTrapPick = std::pair<const dzTrapPlanEntry*, const dzTrapPlanEntry*>;

// The trap progression of a round's scene and the exclusions: chooses the top
// and bottom trap of each round. Random draws come from the arena's random
// source, so a seeded round picks the same traps again. Owned by value by the
// rail manager.
class dzTrapPlan {
public:
    // Empties the rounds (name "", id -1) and the exclusions, reads both data
    // files (a missing or bad one is logged by its parser and leaves its part
    // empty) and forgets the last picks. Always true.
    bool load(const std::string& progressionPath, const std::string& exclusionsPath);

    // Round index clamped to the rounds (past the last repeats the last). The
    // first rail is drawn unless forced (then side true means top first); its
    // pick starts at a random entry and wraps, refusing a repeat of the rail's
    // last pick unless the round allows duplicates. With no pick the other
    // rail is tried once; when that fails too both last picks become none. The
    // partner shares a flag bit with the first pick, is no repeat, and a
    // partner without flags must not be excluded under the first pick's type.
    // Every pick that returns sets both last picks (none for a null side).
    dzTrapPick pickTraps(int32_t roundIndex, bool forced, bool side);

    dzTrapProgression progression;
    dzTrapExclusions exclusions;
    int32_t lastTop = kDzTrapTypeNone;
    int32_t lastBottom = kDzTrapTypeNone;
};
